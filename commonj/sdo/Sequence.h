#ifndef COMMONJ_SDO_SEQUENCE_H
#define COMMONJ_SDO_SEQUENCE_H

#include <cstdint>

#include "commonj/sdo/RefCountingObject.h"
#include "commonj/sdo/RefCountingPointer.h"
#include "commonj/sdo/SDODate.h"
#include "commonj/sdo/SDOValue.h"
#include "commonj/sdo/Type.h"

namespace commonj::sdo {

class Property;

// The order in which a sequenced data object's values were set, mixed with free text items.
// Held through SequencePtr; the data object keeps its own sequence and updates it as values
// are set, lists grow and properties are unset.
//
// Entry indexes are 0-based; an index at or beyond size() throws SDOIndexOutOfRangeException
// "Index out of range:<index>". The order of the operations is the vtable layout: keep it.
class Sequence : public RefCountingObject {
 public:
  ~Sequence() override = default;

  // Number of entries (settings and text items).
  virtual unsigned int size() = 0;

  // The property of a setting; throws SDOUnsupportedOperationException for a text item.
  virtual const Property& getProperty(unsigned int index) = 0;

  // The data object the sequence belongs to (null once that object is gone).
  virtual DataObjectPtr getDataObject() = 0;

  // Position of a setting within its many-valued property's list. Throws
  // SDOUnsupportedOperationException for a text item or a single-valued property.
  virtual unsigned int getListIndex(unsigned int index) = 0;

  // The type enum of the entry's property; TextType for a text item.
  virtual Type::Types getTypeEnum(unsigned int index) = 0;

  // Index of the first setting of that property (and list position, for many-valued ones).
  // Throws SDOIndexOutOfRangeException when there is none.
  virtual unsigned int getIndex(const char* propertyName, unsigned int listIndex = 0) = 0;
  virtual unsigned int getIndex(const Property& property, unsigned int listIndex = 0) = 0;

  // The entry's value converted to the kind by the value conversion rules: a text item's text,
  // or the owner's value of the property (list element listIndex for a many-valued one). A
  // refused conversion, and so a null or unset value, throws SDOInvalidConversionException.
  // Texts stay valid until the next read of the value.
  virtual const char* getCStringValue(unsigned int index) = 0;
  virtual bool getBooleanValue(unsigned int index) = 0;
  virtual char getByteValue(unsigned int index) = 0;
  virtual wchar_t getCharacterValue(unsigned int index) = 0;
  virtual unsigned int getStringValue(unsigned int index, wchar_t* buf, unsigned int max) = 0;
  virtual unsigned int getBytesValue(unsigned int index, char* buf, unsigned int max) = 0;
  virtual short getShortValue(unsigned int index) = 0;
  virtual long getIntegerValue(unsigned int index) = 0;
  virtual int64_t getLongValue(unsigned int index) = 0;
  virtual float getFloatValue(unsigned int index) = 0;
  virtual long double getDoubleValue(unsigned int index) = 0;
  virtual const SDODate getDateValue(unsigned int index) = 0;

  // The object of the entry's property (null for a text item).
  virtual DataObjectPtr getDataObjectValue(unsigned int index) = 0;

  // The entry's value unconverted; owned by the model, valid until the value changes.
  virtual const SDOValue& getSDOValue(unsigned int index) = 0;

  // Text or byte length of a String or Bytes setting; 0 for every other entry.
  virtual unsigned int getLength(unsigned int index) = 0;

  // Hand the value to the owner's setter of the same kind for the entry's property (the
  // owner's failures apply, e.g. for a many-valued property). On a text item only
  // setCStringValue acts: it replaces the text (a null text changes nothing).
  virtual void setCStringValue(unsigned int index, const char* value) = 0;
  virtual void setBooleanValue(unsigned int index, bool value) = 0;
  virtual void setByteValue(unsigned int index, char value) = 0;
  virtual void setCharacterValue(unsigned int index, wchar_t value) = 0;
  virtual void setStringValue(unsigned int index, const wchar_t* value, unsigned int length) = 0;
  virtual void setBytesValue(unsigned int index, const char* value, unsigned int length) = 0;
  virtual void setShortValue(unsigned int index, short value) = 0;
  virtual void setIntegerValue(unsigned int index, long value) = 0;
  virtual void setLongValue(unsigned int index, int64_t value) = 0;
  virtual void setFloatValue(unsigned int index, float value) = 0;
  virtual void setDoubleValue(unsigned int index, long double value) = 0;
  virtual void setDateValue(unsigned int index, const SDODate value) = 0;
  virtual void setDataObjectValue(unsigned int index, DataObjectPtr value) = 0;

  // Set the owner's property and record the setting: add at the end, insert before entry
  // index (at the end when index >= size()). A many-valued property gets one more list
  // element; a single-valued one that already has a setting throws
  // SDOUnsupportedOperationException. A name not defined on an open owner defines an open
  // property; otherwise it throws SDOPropertyNotFoundException.
  virtual void insertCString(unsigned int index, const Property& property, const char* value) = 0;
  virtual void insertCString(unsigned int index, unsigned int propertyIndex, const char* value) = 0;
  virtual void insertCString(unsigned int index, const char* propertyName, const char* value) = 0;
  virtual void addCString(const Property& property, const char* value) = 0;
  virtual void addCString(unsigned int propertyIndex, const char* value) = 0;
  virtual void addCString(const char* propertyName, const char* value) = 0;

  virtual void insertBoolean(unsigned int index, const Property& property, bool value) = 0;
  virtual void insertBoolean(unsigned int index, unsigned int propertyIndex, bool value) = 0;
  virtual void insertBoolean(unsigned int index, const char* propertyName, bool value) = 0;
  virtual void addBoolean(const Property& property, bool value) = 0;
  virtual void addBoolean(unsigned int propertyIndex, bool value) = 0;
  virtual void addBoolean(const char* propertyName, bool value) = 0;

  virtual void insertByte(unsigned int index, const Property& property, char value) = 0;
  virtual void insertByte(unsigned int index, unsigned int propertyIndex, char value) = 0;
  virtual void insertByte(unsigned int index, const char* propertyName, char value) = 0;
  virtual void addByte(const Property& property, char value) = 0;
  virtual void addByte(unsigned int propertyIndex, char value) = 0;
  virtual void addByte(const char* propertyName, char value) = 0;

  virtual void insertCharacter(unsigned int index, const Property& property, wchar_t value) = 0;
  virtual void insertCharacter(unsigned int index, unsigned int propertyIndex, wchar_t value) = 0;
  virtual void insertCharacter(unsigned int index, const char* propertyName, wchar_t value) = 0;
  virtual void addCharacter(const Property& property, wchar_t value) = 0;
  virtual void addCharacter(unsigned int propertyIndex, wchar_t value) = 0;
  virtual void addCharacter(const char* propertyName, wchar_t value) = 0;

  virtual void insertString(unsigned int index, const Property& property, const wchar_t* value,
                            unsigned int length) = 0;
  virtual void insertString(unsigned int index, unsigned int propertyIndex, const wchar_t* value,
                            unsigned int length) = 0;
  virtual void insertString(unsigned int index, const char* propertyName, const wchar_t* value,
                            unsigned int length) = 0;
  virtual void addString(const Property& property, const wchar_t* value, unsigned int length) = 0;
  virtual void addString(unsigned int propertyIndex, const wchar_t* value, unsigned int length) = 0;
  virtual void addString(const char* propertyName, const wchar_t* value, unsigned int length) = 0;

  virtual void insertBytes(unsigned int index, const Property& property, const char* value,
                           unsigned int length) = 0;
  virtual void insertBytes(unsigned int index, unsigned int propertyIndex, const char* value,
                           unsigned int length) = 0;
  virtual void insertBytes(unsigned int index, const char* propertyName, const char* value,
                           unsigned int length) = 0;
  virtual void addBytes(const Property& property, const char* value, unsigned int length) = 0;
  virtual void addBytes(unsigned int propertyIndex, const char* value, unsigned int length) = 0;
  virtual void addBytes(const char* propertyName, const char* value, unsigned int length) = 0;

  virtual void insertShort(unsigned int index, const Property& property, short value) = 0;
  virtual void insertShort(unsigned int index, unsigned int propertyIndex, short value) = 0;
  virtual void insertShort(unsigned int index, const char* propertyName, short value) = 0;
  virtual void addShort(const Property& property, short value) = 0;
  virtual void addShort(unsigned int propertyIndex, short value) = 0;
  virtual void addShort(const char* propertyName, short value) = 0;

  virtual void insertInteger(unsigned int index, const Property& property, long value) = 0;
  virtual void insertInteger(unsigned int index, unsigned int propertyIndex, long value) = 0;
  virtual void insertInteger(unsigned int index, const char* propertyName, long value) = 0;
  virtual void addInteger(const Property& property, long value) = 0;
  virtual void addInteger(unsigned int propertyIndex, long value) = 0;
  virtual void addInteger(const char* propertyName, long value) = 0;

  virtual void insertLong(unsigned int index, const Property& property, int64_t value) = 0;
  virtual void insertLong(unsigned int index, unsigned int propertyIndex, int64_t value) = 0;
  virtual void insertLong(unsigned int index, const char* propertyName, int64_t value) = 0;
  virtual void addLong(const Property& property, int64_t value) = 0;
  virtual void addLong(unsigned int propertyIndex, int64_t value) = 0;
  virtual void addLong(const char* propertyName, int64_t value) = 0;

  virtual void insertFloat(unsigned int index, const Property& property, float value) = 0;
  virtual void insertFloat(unsigned int index, unsigned int propertyIndex, float value) = 0;
  virtual void insertFloat(unsigned int index, const char* propertyName, float value) = 0;
  virtual void addFloat(const Property& property, float value) = 0;
  virtual void addFloat(unsigned int propertyIndex, float value) = 0;
  virtual void addFloat(const char* propertyName, float value) = 0;

  virtual void insertDouble(unsigned int index, const Property& property, long double value) = 0;
  virtual void insertDouble(unsigned int index, unsigned int propertyIndex, long double value) = 0;
  virtual void insertDouble(unsigned int index, const char* propertyName, long double value) = 0;
  virtual void addDouble(const Property& property, long double value) = 0;
  virtual void addDouble(unsigned int propertyIndex, long double value) = 0;
  virtual void addDouble(const char* propertyName, long double value) = 0;

  virtual void insertDate(unsigned int index, const Property& property, const SDODate value) = 0;
  virtual void insertDate(unsigned int index, unsigned int propertyIndex, const SDODate value) = 0;
  virtual void insertDate(unsigned int index, const char* propertyName, const SDODate value) = 0;
  virtual void addDate(const Property& property, const SDODate value) = 0;
  virtual void addDate(unsigned int propertyIndex, const SDODate value) = 0;
  virtual void addDate(const char* propertyName, const SDODate value) = 0;

  virtual void insertDataObject(unsigned int index, const Property& property,
                                DataObjectPtr value) = 0;
  virtual void insertDataObject(unsigned int index, unsigned int propertyIndex,
                                DataObjectPtr value) = 0;
  virtual void insertDataObject(unsigned int index, const char* propertyName,
                                DataObjectPtr value) = 0;
  virtual void addDataObject(const Property& property, DataObjectPtr value) = 0;
  virtual void addDataObject(unsigned int propertyIndex, DataObjectPtr value) = 0;
  virtual void addDataObject(const char* propertyName, DataObjectPtr value) = 0;

  virtual void insertSDOValue(unsigned int index, const Property& property,
                              const SDOValue& value) = 0;
  virtual void insertSDOValue(unsigned int index, unsigned int propertyIndex,
                              const SDOValue& value) = 0;
  virtual void insertSDOValue(unsigned int index, const char* propertyName,
                              const SDOValue& value) = 0;
  virtual void addSDOValue(const Property& property, const SDOValue& value) = 0;
  virtual void addSDOValue(unsigned int propertyIndex, const SDOValue& value) = 0;
  virtual void addSDOValue(const char* propertyName, const SDOValue& value) = 0;

  // Removes entry index; the property value stays.
  virtual void remove(unsigned int index) = 0;

  // Removes every setting of a property of that name.
  virtual void removeAll(const Property& property) = 0;

  // Moves entry fromIndex so that it becomes entry toIndex (the last entry when toIndex is
  // beyond the end). Only fromIndex is checked.
  virtual void move(unsigned int toIndex, unsigned int fromIndex) = 0;

  // Inserts a copy of text as a text item before entry index (appends when index >=
  // size()), or appends it. A null text adds nothing and returns false.
  virtual bool addText(unsigned int index, const char* text) = 0;
  virtual bool addText(const char* text) = 0;

  // Replaces the text of text item index; false (nothing changed) for a setting, an index
  // out of range or a null text.
  virtual bool setText(unsigned int index, const char* text) = 0;

  // True for a text item; false for a setting and for an index out of range.
  virtual bool isText(unsigned int index) = 0;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_SEQUENCE_H

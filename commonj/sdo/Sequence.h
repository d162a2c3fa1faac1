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

#define SDO_SEQUENCE_UNPAREN(...) __VA_ARGS__

// The value kinds of the typed insert and add families, in slot order:
// X(Kind, PARAMS, ARGS, EXTRA) with the value parameters and the matching arguments.
#define SDO_SEQUENCE_VALUE_KINDS(X, EXTRA)                                       \
  X(CString, (const char* value), (value), EXTRA)                                \
  X(Boolean, (bool value), (value), EXTRA)                                       \
  X(Byte, (char value), (value), EXTRA)                                          \
  X(Character, (wchar_t value), (value), EXTRA)                                  \
  X(String, (const wchar_t* value, unsigned int length), (value, length), EXTRA) \
  X(Bytes, (const char* value, unsigned int length), (value, length), EXTRA)     \
  X(Short, (short value), (value), EXTRA)                                        \
  X(Integer, (long value), (value), EXTRA)                                       \
  X(Long, (int64_t value), (value), EXTRA)                                       \
  X(Float, (float value), (value), EXTRA)                                        \
  X(Double, (long double value), (value), EXTRA)                                 \
  X(Date, (const SDODate value), (value), EXTRA)

// The setter of one kind by entry index.
#define SDO_SEQUENCE_SETTER(Kind, PARAMS, ARGS, TAIL) \
  virtual void set##Kind##Value(unsigned int index, SDO_SEQUENCE_UNPAREN PARAMS) TAIL;

// The six forms of one insert/add family: insert before entry index by property, property
// index and property name, then add at the end in the same three forms.
#define SDO_SEQUENCE_FAMILY(Kind, PARAMS, ARGS, TAIL)                                   \
  virtual void insert##Kind(unsigned int index, const Property& property,               \
                            SDO_SEQUENCE_UNPAREN PARAMS) TAIL;                          \
  virtual void insert##Kind(unsigned int index, unsigned int propertyIndex,             \
                            SDO_SEQUENCE_UNPAREN PARAMS) TAIL;                          \
  virtual void insert##Kind(unsigned int index, const char* propertyName,               \
                            SDO_SEQUENCE_UNPAREN PARAMS) TAIL;                          \
  virtual void add##Kind(const Property& property, SDO_SEQUENCE_UNPAREN PARAMS) TAIL;   \
  virtual void add##Kind(unsigned int propertyIndex, SDO_SEQUENCE_UNPAREN PARAMS) TAIL; \
  virtual void add##Kind(const char* propertyName, SDO_SEQUENCE_UNPAREN PARAMS) TAIL;

// The interface of a sequence in vtable order after the four counting slots. Entry indexes are
// 0-based; an index at or beyond size() throws SDOIndexOutOfRangeException
// "Index out of range:<index>". TAIL is `= 0` for the interface, `override` for the
// implementation.
#define SDO_SEQUENCE_INTERFACE(TAIL)                                                             \
  /* Number of entries (settings and text items). */                                             \
  virtual unsigned int size() TAIL;                                                              \
  /* The property of a setting; throws SDOUnsupportedOperationException for a text item. */      \
  virtual const Property& getProperty(unsigned int index) TAIL;                                  \
  /* The data object the sequence belongs to (null once that object is gone). */                 \
  virtual DataObjectPtr getDataObject() TAIL;                                                    \
  /* Position of a setting within its many-valued property's list. Throws */                     \
  /* SDOUnsupportedOperationException for a text item or a single-valued property. */            \
  virtual unsigned int getListIndex(unsigned int index) TAIL;                                    \
  /* The type enum of the entry's property; TextType for a text item. */                         \
  virtual Type::Types getTypeEnum(unsigned int index) TAIL;                                      \
  /* Index of the first setting of that property (and list position, for many-valued ones). */   \
  /* Throws SDOIndexOutOfRangeException when there is none. */                                   \
  virtual unsigned int getIndex(const char* propertyName, unsigned int listIndex = 0) TAIL;      \
  virtual unsigned int getIndex(const Property& property, unsigned int listIndex = 0) TAIL;      \
  /* The entry's value converted to the kind: a text item's text, or the owner's value of the */ \
  /* property (list element listIndex for a many-valued one). Null values read as zero, */       \
  /* unset ones as the property default; conversions may throw */                                \
  /* SDOInvalidConversionException. Texts stay valid until the next read of the value. */        \
  virtual const char* getCStringValue(unsigned int index) TAIL;                                  \
  virtual bool getBooleanValue(unsigned int index) TAIL;                                         \
  virtual char getByteValue(unsigned int index) TAIL;                                            \
  virtual wchar_t getCharacterValue(unsigned int index) TAIL;                                    \
  virtual unsigned int getStringValue(unsigned int index, wchar_t* buf, unsigned int max) TAIL;  \
  virtual unsigned int getBytesValue(unsigned int index, char* buf, unsigned int max) TAIL;      \
  virtual short getShortValue(unsigned int index) TAIL;                                          \
  virtual long getIntegerValue(unsigned int index) TAIL;                                         \
  virtual int64_t getLongValue(unsigned int index) TAIL;                                         \
  virtual float getFloatValue(unsigned int index) TAIL;                                          \
  virtual long double getDoubleValue(unsigned int index) TAIL;                                   \
  virtual const SDODate getDateValue(unsigned int index) TAIL;                                   \
  /* The object of the entry's property (null for a text item). */                               \
  virtual DataObjectPtr getDataObjectValue(unsigned int index) TAIL;                             \
  /* The entry's value unconverted; owned by the model, valid until the value changes. */        \
  virtual const SDOValue& getSDOValue(unsigned int index) TAIL;                                  \
  /* Text or byte length of a String or Bytes setting; 0 for every other entry. */               \
  virtual unsigned int getLength(unsigned int index) TAIL;                                       \
  /* Hand the value to the owner's setter of the same kind for the entry's property (the */      \
  /* owner's failures apply, e.g. for a many-valued property). On a text item only */            \
  /* setCStringValue acts: it replaces the text (a null text changes nothing). */                \
  SDO_SEQUENCE_VALUE_KINDS(SDO_SEQUENCE_SETTER, TAIL)                                            \
  SDO_SEQUENCE_SETTER(DataObject, (DataObjectPtr value), (value), TAIL)                          \
  /* Set the owner's property and record the setting: add at the end, insert before entry */     \
  /* index (at the end when index >= size()). A many-valued property gets one more list */       \
  /* element; a single-valued one that already has a setting throws */                           \
  /* SDOUnsupportedOperationException. A name not defined on an open owner defines an open */    \
  /* property; otherwise it throws SDOPropertyNotFoundException. */                              \
  SDO_SEQUENCE_VALUE_KINDS(SDO_SEQUENCE_FAMILY, TAIL)                                            \
  SDO_SEQUENCE_FAMILY(DataObject, (DataObjectPtr value), (value), TAIL)                          \
  SDO_SEQUENCE_FAMILY(SDOValue, (const SDOValue& value), (value), TAIL)                          \
  /* Removes entry index; the property value stays. */                                           \
  virtual void remove(unsigned int index) TAIL;                                                  \
  /* Removes every setting of a property of that name. */                                        \
  virtual void removeAll(const Property& property) TAIL;                                         \
  /* Moves entry fromIndex so that it becomes entry toIndex (the last entry when toIndex is */   \
  /* beyond the end). Only fromIndex is checked. */                                              \
  virtual void move(unsigned int toIndex, unsigned int fromIndex) TAIL;                          \
  /* Inserts a copy of text as a text item before entry index (appends when index >= */          \
  /* size()), or appends it. A null text adds nothing and returns false. */                      \
  virtual bool addText(unsigned int index, const char* text) TAIL;                               \
  virtual bool addText(const char* text) TAIL;                                                   \
  /* Replaces the text of text item index; false (nothing changed) for a setting, an index */    \
  /* out of range or a null text. */                                                             \
  virtual bool setText(unsigned int index, const char* text) TAIL;                               \
  /* True for a text item; false for a setting and for an index out of range. */                 \
  virtual bool isText(unsigned int index) TAIL;

// The order in which a sequenced data object's values were set, mixed with free text items.
// Held through SequencePtr; the data object keeps its own sequence and updates it as values
// are set, lists grow and properties are unset.
class Sequence : public RefCountingObject {
 public:
  ~Sequence() override = default;

  SDO_SEQUENCE_INTERFACE(= 0)
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_SEQUENCE_H

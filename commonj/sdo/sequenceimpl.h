#ifndef COMMONJ_SDO_SEQUENCEIMPL_H
#define COMMONJ_SDO_SEQUENCEIMPL_H

#include <cstdint>
#include <list>

#include "commonj/sdo/RefCountingObject.h"
#include "commonj/sdo/SDOValue.h"
#include "commonj/sdo/Sequence.h"
#include "commonj/sdo/sequenceforms.h"

namespace commonj::sdo {

class DataObjectImpl;
class DataObjectList;
class PropertyImpl;

// One entry of a sequence: a setting (a property of the owner, and for a many-valued
// property the position of its list element) or a text item (property null, owned text).
struct SequenceEntry {
  const Property* property = nullptr;
  uint32_t listIndex = 0;
  // The text of a text item (narrow text); unset for a setting.
  SDOValue text;
};

// The one implementation of Sequence. Created by a sequenced data object for itself; the
// object holds one count on it and detaches it (releaseOwner) when it goes away, so that a
// sequence still held by a client never reaches a deleted owner.
class SequenceImpl final : public SequenceForms {
 public:
  using Entries = std::list<SequenceEntry>;

  // A sequence of owner (not counted: the owner holds the sequence).
  explicit SequenceImpl(DataObjectImpl* owner);
  // Copies the entries; the copy has no owner (its settings read as unset values).
  SequenceImpl(const SequenceImpl& other);
  SequenceImpl& operator=(const SequenceImpl&) = delete;
  ~SequenceImpl() override;

  // The main forms of the sequence's operations; SequenceForms forwards the others here.
  unsigned int size() override;

  const Property& getProperty(unsigned int index) override;

  DataObjectPtr getDataObject() override;

  unsigned int getListIndex(unsigned int index) override;

  Type::Types getTypeEnum(unsigned int index) override;

  unsigned int getIndex(const char* propertyName, unsigned int listIndex = 0) override;
  unsigned int getIndex(const Property& property, unsigned int listIndex = 0) override;

  const char* getCStringValue(unsigned int index) override;
  bool getBooleanValue(unsigned int index) override;
  char getByteValue(unsigned int index) override;
  wchar_t getCharacterValue(unsigned int index) override;
  unsigned int getStringValue(unsigned int index, wchar_t* buf, unsigned int max) override;
  unsigned int getBytesValue(unsigned int index, char* buf, unsigned int max) override;
  short getShortValue(unsigned int index) override;
  long getIntegerValue(unsigned int index) override;
  int64_t getLongValue(unsigned int index) override;
  float getFloatValue(unsigned int index) override;
  long double getDoubleValue(unsigned int index) override;
  const SDODate getDateValue(unsigned int index) override;
  DataObjectPtr getDataObjectValue(unsigned int index) override;
  const SDOValue& getSDOValue(unsigned int index) override;

  unsigned int getLength(unsigned int index) override;

  void setCStringValue(unsigned int index, const char* value) override;
  void setBooleanValue(unsigned int index, bool value) override;
  void setByteValue(unsigned int index, char value) override;
  void setCharacterValue(unsigned int index, wchar_t value) override;
  void setStringValue(unsigned int index, const wchar_t* value, unsigned int length) override;
  void setBytesValue(unsigned int index, const char* value, unsigned int length) override;
  void setShortValue(unsigned int index, short value) override;
  void setIntegerValue(unsigned int index, long value) override;
  void setLongValue(unsigned int index, int64_t value) override;
  void setFloatValue(unsigned int index, float value) override;
  void setDoubleValue(unsigned int index, long double value) override;
  void setDateValue(unsigned int index, const SDODate value) override;
  void setDataObjectValue(unsigned int index, DataObjectPtr value) override;

  void insertCString(unsigned int index, const Property& property, const char* value) override;
  void addCString(const Property& property, const char* value) override;
  void insertBoolean(unsigned int index, const Property& property, bool value) override;
  void addBoolean(const Property& property, bool value) override;
  void insertByte(unsigned int index, const Property& property, char value) override;
  void addByte(const Property& property, char value) override;
  void insertCharacter(unsigned int index, const Property& property, wchar_t value) override;
  void addCharacter(const Property& property, wchar_t value) override;
  void insertString(unsigned int index, const Property& property, const wchar_t* value,
                    unsigned int length) override;
  void addString(const Property& property, const wchar_t* value, unsigned int length) override;
  void insertBytes(unsigned int index, const Property& property, const char* value,
                   unsigned int length) override;
  void addBytes(const Property& property, const char* value, unsigned int length) override;
  void insertShort(unsigned int index, const Property& property, short value) override;
  void addShort(const Property& property, short value) override;
  void insertInteger(unsigned int index, const Property& property, long value) override;
  void addInteger(const Property& property, long value) override;
  void insertLong(unsigned int index, const Property& property, int64_t value) override;
  void addLong(const Property& property, int64_t value) override;
  void insertFloat(unsigned int index, const Property& property, float value) override;
  void addFloat(const Property& property, float value) override;
  void insertDouble(unsigned int index, const Property& property, long double value) override;
  void addDouble(const Property& property, long double value) override;
  void insertDate(unsigned int index, const Property& property, const SDODate value) override;
  void addDate(const Property& property, const SDODate value) override;
  void insertDataObject(unsigned int index, const Property& property, DataObjectPtr value) override;
  void addDataObject(const Property& property, DataObjectPtr value) override;
  void insertSDOValue(unsigned int index, const Property& property, const SDOValue& value) override;
  void addSDOValue(const Property& property, const SDOValue& value) override;

  void remove(unsigned int index) override;

  void removeAll(const Property& property) override;

  void move(unsigned int toIndex, unsigned int fromIndex) override;

  bool addText(unsigned int index, const char* text) override;
  bool addText(const char* text) override;

  bool setText(unsigned int index, const char* text) override;

  bool isText(unsigned int index) override;

  // The forwarding forms stay visible beside the main forms of the same name.
  using SequenceForms::addBoolean;
  using SequenceForms::addByte;
  using SequenceForms::addBytes;
  using SequenceForms::addCharacter;
  using SequenceForms::addCString;
  using SequenceForms::addDataObject;
  using SequenceForms::addDate;
  using SequenceForms::addDouble;
  using SequenceForms::addFloat;
  using SequenceForms::addInteger;
  using SequenceForms::addLong;
  using SequenceForms::addSDOValue;
  using SequenceForms::addShort;
  using SequenceForms::addString;
  using SequenceForms::insertBoolean;
  using SequenceForms::insertByte;
  using SequenceForms::insertBytes;
  using SequenceForms::insertCharacter;
  using SequenceForms::insertCString;
  using SequenceForms::insertDataObject;
  using SequenceForms::insertDate;
  using SequenceForms::insertDouble;
  using SequenceForms::insertFloat;
  using SequenceForms::insertInteger;
  using SequenceForms::insertLong;
  using SequenceForms::insertSDOValue;
  using SequenceForms::insertShort;
  using SequenceForms::insertString;

  const Property& ownerProperty(unsigned int propertyIndex, const char* function) override;
  const Property& namedProperty(const char* name, const char* function,
                                const Definer& define) override;

  // Appends a setting of property (used by the owner and its lists).
  virtual void push(const Property& property, unsigned int listIndex);
  // Sets entry to entry index. Throws SDOIndexOutOfRangeException "Index out of range:<index>"
  // (function "Sequence API") when index >= size().
  virtual void locate(unsigned int index, Entries::iterator& entry);

  // Forgets the owner and every entry; called by the owner's destructor.
  void releaseOwner();
  // Makes the settings of property `from` settings of `to` (a copy that outlives `from`).
  void replaceProperty(const Property* from, const Property* to);

 private:
  // The entry at index, or the index error with the given function text.
  Entries::iterator checkedEntry(unsigned int index, const char* function);
  // The owner; throws SDOUnsupportedOperationException when the sequence has none.
  DataObjectImpl& owner(const char* function);
  // The unconverted value of entry index: a text item's text, the owner's value of the
  // property, or for a many-valued property the value of its list element (unset when there is
  // none, or no owner).
  const SDOValue& entryValue(unsigned int index);
  // The list element of a many-valued setting, or null when the list has no such element.
  DataObjectImpl* listElement(const SequenceEntry& entry);
  bool hasSetting(const Property& property) const;
  // The body of every setter by entry: K supplies the owner's setter of the kind.
  template <class K, class... Args>
  void setByEntry(unsigned int index, const Args&... args);
  // The body of every add (before null) and insert: K supplies the owner's setter and the list
  // append of the kind.
  template <class K, class... Args>
  void place(const unsigned int* before, const Property& property, const Args&... args);

  DataObjectImpl* ownerObject;
  Entries entries;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_SEQUENCEIMPL_H

#ifndef COMMONJ_SDO_SEQUENCEIMPL_H
#define COMMONJ_SDO_SEQUENCEIMPL_H

#include <cstdint>
#include <list>

#include "commonj/sdo/RefCountingObject.h"
#include "commonj/sdo/SDOValue.h"
#include "commonj/sdo/Sequence.h"

namespace commonj::sdo {

class DataObjectImpl;
class DataObjectList;
class PropertyImpl;

// The scalar value kinds read by entry (sequences) and by setting (change summaries):
// X(T, Kind, zeroValue) with the type returned and the zero form of a null value.
#define SDO_SCALAR_READ_KINDS(X)   \
  X(const char*, CString, nullptr) \
  X(bool, Boolean, false)          \
  X(char, Byte, 0)                 \
  X(wchar_t, Character, 0)         \
  X(short, Short, 0)               \
  X(long, Integer, 0)              \
  X(int64_t, Long, 0)              \
  X(float, Float, 0.0f)            \
  X(long double, Double, 0.0L)     \
  X(const SDODate, Date, SDODate(0))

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
class SequenceImpl : public RefCountingObjectImpl<Sequence> {
 public:
  using Entries = std::list<SequenceEntry>;

  // A sequence of owner (not counted: the owner holds the sequence).
  explicit SequenceImpl(DataObjectImpl* owner);
  // Copies the entries; the copy has no owner (its settings read as unset values).
  SequenceImpl(const SequenceImpl& other);
  SequenceImpl& operator=(const SequenceImpl&) = delete;
  ~SequenceImpl() override;

  SDO_SEQUENCE_INTERFACE(override)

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
  // The unconverted value of an entry; *propertyForDefault names the property whose default
  // applies to an unset value (null otherwise).
  const SDOValue& entryValue(const SequenceEntry& entry, PropertyImpl** propertyForDefault);
  // The list element of a many-valued setting, or null when the list has no such element.
  DataObjectImpl* listElement(const SequenceEntry& entry);
  bool hasSetting(const Property& property) const;
  // The body of every add (before null) and insert: K supplies the owner's setter, the list
  // append and the open-property definer of the kind.
  template <class K, class... Args>
  void place(const unsigned int* before, const Property& property, const Args&... args);
  // The owner's property of that name; on an open owner an undefined name is defined for
  // the value's kind.
  template <class K, class... Args>
  const Property& namedProperty(const char* name, const Args&... args);

  DataObjectImpl* ownerObject;
  Entries entries;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_SEQUENCEIMPL_H

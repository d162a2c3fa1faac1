/*
 * Keeps an ordered list of entries for a data object. Each entry is either a setting, meaning a
 * property plus a list index for many-valued properties, or a text item whose property is null.
 * Settings store no value: reads look the value up on the owner, and writes go to the owner's
 * setters. Adding and inserting go through place, which sets a single-valued property and pushes
 * its entry itself. For a many-valued property, place only appends to the owner's list and relies
 * on that append to add the entry. Insertion is an append followed by a move to the requested
 * position.
 */
#include "commonj/sdo/sequenceimpl.h"

#include <cstring>
#include <iterator>

#include "commonj/sdo/DataObjectList.h"
#include "commonj/sdo/Property.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/dataobjectimpl.h"
#include "commonj/sdo/dataobjectinternal.h"
#include "commonj/sdo/propertyimpl.h"
#include "commonj/sdo/valuekinds.h"

namespace commonj::sdo {

namespace {

// A null name matches nothing. Properties are compared by name text, not identity, so equal-named
// Property objects count as the same setting.
bool sameName(const Property& property, const char* name) {
  return name != nullptr && std::strcmp(property.getName(), name) == 0;
}

// Only the CString setter acts on a text item: it replaces the text (a null text changes
// nothing). Every other kind leaves the item alone.
void replaceText(SequenceEntry& entry, const char* text) {
  if (text != nullptr) entry.text = SDOValue(text);
}
// This overload is chosen for any argument list other than a single const char*, because for one
// const char* the non-template wins the tie. Bytes settings (pointer plus length) therefore land
// here and leave the text alone.
template <class... A>
void replaceText(SequenceEntry&, const A&...) {}

// What each value kind of the insert and add families does on the owner: the setter by
// property and the list append.
#define SDO_SEQUENCE_KIND(Kind, T, sdoType, Arg, zero)                                        \
  struct Seq##Kind {                                                                          \
    static void set(DataObjectImpl& owner, const Property& p, T v) { owner.set##Kind(p, v); } \
    static void append(DataObjectList& list, T v) { list.append(static_cast<Arg>(v)); }       \
  };
// Generates one Seq policy per scalar kind, so place and setByEntry call set and append without
// knowing the value type. The append casts to Arg, the list's parameter type for that kind.
SDO_SCALAR_KINDS(SDO_SEQUENCE_KIND)
#undef SDO_SEQUENCE_KIND
#define SDO_SEQUENCE_BUFFER(Kind, E, typeName)                                                  \
  struct Seq##Kind {                                                                            \
    static void set(DataObjectImpl& owner, const Property& p, const E* v, unsigned int n) {     \
      owner.set##Kind(p, v, n);                                                                 \
    }                                                                                           \
    static void append(DataObjectList& list, const E* v, unsigned int n) { list.append(v, n); } \
  };
SDO_BUFFER_KINDS(SDO_SEQUENCE_BUFFER)
#undef SDO_SEQUENCE_BUFFER

// The narrow text goes to the const char* forms (a null text sets the property null).
struct SeqCString {
  static void set(DataObjectImpl& owner, const Property& p, const char* v) {
    owner.setCString(p, v);
  }
  static void append(DataObjectList& list, const char* v) { list.append(v); }
};

struct SeqDataObject {
  static void set(DataObjectImpl& owner, const Property& property, DataObjectPtr value) {
    owner.setDataObject(property, value);
  }
  static void append(DataObjectList& list, DataObjectPtr value) { list.append(value); }
};

struct SeqSDOValue {
  // The holder type is the commonj.sdo type named after the value's kind.
  static void set(DataObjectImpl& owner, const Property& property, const SDOValue& value) {
    owner.setSDOValue(property, value, value.getKindName());
  }
  static void append(DataObjectList& list, const SDOValue& value) { list.append(value); }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life cycle and entries

SequenceImpl::SequenceImpl(DataObjectImpl* owner) : ownerObject(owner) {}

// A copy takes the entries but no owner, so its reads of settings give unset values and its writes
// to settings throw.
SequenceImpl::SequenceImpl(const SequenceImpl& other)
    : SequenceForms(other), ownerObject(nullptr), entries(other.entries) {}

SequenceImpl::~SequenceImpl() = default;

// Detaching drops every entry, text items included, so size becomes 0.
void SequenceImpl::releaseOwner() {
  ownerObject = nullptr;
  entries.clear();
}

// Matches by pointer identity, unlike the name matching used elsewhere. Text items hold null and
// never match a non-null from.
void SequenceImpl::replaceProperty(const Property* from, const Property* to) {
  for (SequenceEntry& entry : entries) {
    if (entry.property == from) entry.property = to;
  }
}

// Every write to a setting and every placement goes through here. A detached or copied sequence
// therefore throws SDOUnsupportedOperationException with the caller's function text.
DataObjectImpl& SequenceImpl::owner(const char* function) {
  if (ownerObject == nullptr) {
    SDO_THROW(SDOUnsupportedOperationException, function, "Sequence has no data object");
  }
  return *ownerObject;
}

// std::next walks the entries one by one, so reaching index n costs n steps.
SequenceImpl::Entries::iterator SequenceImpl::checkedEntry(unsigned int index,
                                                           const char* function) {
  if (index >= entries.size()) {
    SDO_THROW(SDOIndexOutOfRangeException, function, "Index out of range:", index);
  }
  return std::next(entries.begin(), index);
}

// Same check with a generic function text, so errors from the typed readers and writers name
// Sequence API rather than the method.
void SequenceImpl::locate(unsigned int index, Entries::iterator& entry) {
  entry = checkedEntry(index, SDO_QUOTED("Sequence API"));
}

// New settings always go at the end, and place moves them afterwards when inserting. A setting's
// text stays an empty SDOValue.
void SequenceImpl::push(const Property& property, unsigned int listIndex) {
  entries.push_back(SequenceEntry{&property, listIndex, SDOValue()});
}

// Matching is by name, so a single-valued property counts as set even when it was recorded through
// another Property object of the same name.
bool SequenceImpl::hasSetting(const Property& property) const {
  for (const SequenceEntry& entry : entries) {
    if (entry.property != nullptr && sameName(*entry.property, property.getName())) return true;
  }
  return false;
}

unsigned int SequenceImpl::size() { return static_cast<unsigned int>(entries.size()); }

DataObjectPtr SequenceImpl::getDataObject() { return DataObjectPtr(ownerObject); }

const Property& SequenceImpl::getProperty(unsigned int index) {
  Entries::iterator entry;
  locate(index, entry);
  if (entry->property == nullptr) {
    SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("getProperty"),
              "Cannot get property of a text item", index);
  }
  return *entry->property;
}

// Single-valued settings are pushed with list index 0, which carries no meaning, so they are
// refused here along with text items.
unsigned int SequenceImpl::getListIndex(unsigned int index) {
  Entries::iterator entry;
  locate(index, entry);
  if (entry->property == nullptr) {
    SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("getListIndex"),
              "Get list index on text property");
  }
  if (!entry->property->isMany()) {
    SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("getListIndex"),
              "Get list index on text single valued property");
  }
  return entry->listIndex;
}

// Text items report Type::TextType. An out-of-range index throws with getTypeEnum as the function
// text.
Type::Types SequenceImpl::getTypeEnum(unsigned int index) {
  Entries::iterator entry = checkedEntry(index, SDO_QUOTED("getTypeEnum"));
  return entry->property == nullptr ? Type::TextType : entry->property->getTypeEnum();
}

// Returns the first matching setting: a single-valued property matches at any listIndex, a
// many-valued one only at that list index. For [text, a, b[0], b[1]], getIndex("b", 1) is 3,
// getIndex("a", 7) is 1, and a miss throws.
unsigned int SequenceImpl::getIndex(const char* propertyName, unsigned int listIndex) {
  unsigned int position = 0;
  for (const SequenceEntry& entry : entries) {
    if (entry.property != nullptr && sameName(*entry.property, propertyName) &&
        (!entry.property->isMany() || entry.listIndex == listIndex)) {
      return position;
    }
    ++position;
  }
  SDO_THROW(SDOIndexOutOfRangeException, SDO_QUOTED("getIndex"),
            "SequenceImpl::getIndex - property Setting not in sequence");
}

unsigned int SequenceImpl::getIndex(const Property& property, unsigned int listIndex) {
  return getIndex(property.getName(), listIndex);
}

// Unlike the other readers, an out-of-range index answers false instead of throwing.
bool SequenceImpl::isText(unsigned int index) {
  return index < entries.size() && std::next(entries.begin(), index)->property == nullptr;
}

// ---------------------------------------------------------------------------------------------
// Values by entry

DataObjectImpl* SequenceImpl::listElement(const SequenceEntry& entry) {
  // Needs a non-null owner and a setting entry, and both callers check these first. A missing
  // holder, or a list index at or past the list size, yields null instead of throwing.
  DataObjectImpl* holder = ownerObject->findHolder(*entry.property);
  if (holder == nullptr) return nullptr;
  DataObjectList& list = holder->getList();
  if (entry.listIndex >= static_cast<unsigned int>(list.size())) return nullptr;
  return static_cast<DataObjectImpl*>(static_cast<DataObject*>(list[entry.listIndex]));
}

// Text items return their stored SDOValue. A setting returns the owner's value, or the shared
// SDOValue::unsetValue when there is no owner or no list element.
const SDOValue& SequenceImpl::entryValue(unsigned int index) {
  Entries::iterator entry;
  locate(index, entry);
  if (entry->property == nullptr) return entry->text;
  if (ownerObject == nullptr) return SDOValue::unsetValue;
  PropertyImpl* propertyForDefault;
  if (!entry->property->isMany()) {
    return ownerObject->getSDOValue(*entry->property, &propertyForDefault);
  }
  DataObjectImpl* element = listElement(*entry);
  if (element == nullptr) return SDOValue::unsetValue;
  return element->getSDOValue(&propertyForDefault);
}

const SDOValue& SequenceImpl::getSDOValue(unsigned int index) { return entryValue(index); }

// The typed reads convert the entry's value by the value conversion rules, which refuse an
// unset or null value (SDOInvalidConversionException).
#define SDO_SEQUENCE_READ(Kind, T, sdoType, Arg, zero)               \
  ReadResult<T> SequenceImpl::get##Kind##Value(unsigned int index) { \
    return entryValue(index).get##Kind();                            \
  }
// Text items are converted as well, through the SDOValue built from their narrow text.
SDO_READ_KINDS(SDO_SEQUENCE_READ)
#undef SDO_SEQUENCE_READ
#define SDO_SEQUENCE_READ_BUFFER(Kind, E, typeName)                                           \
  unsigned int SequenceImpl::get##Kind##Value(unsigned int index, E* buf, unsigned int max) { \
    return entryValue(index).get##Kind(buf, max);                                             \
  }
SDO_BUFFER_KINDS(SDO_SEQUENCE_READ_BUFFER)
#undef SDO_SEQUENCE_READ_BUFFER

DataObjectPtr SequenceImpl::getDataObjectValue(unsigned int index) {
  Entries::iterator entry;
  locate(index, entry);
  // Text items and sequences without an owner give an empty pointer rather than throwing.
  if (entry->property == nullptr || ownerObject == nullptr) return DataObjectPtr();
  if (entry->property->isMany()) return DataObjectPtr(listElement(*entry));
  return ownerObject->getDataObject(*entry->property);
}

unsigned int SequenceImpl::getLength(unsigned int index) {
  Entries::iterator entry;
  locate(index, entry);
  // Only Bytes and String settings have a length. It is read by calling the buffer getter with a
  // null buffer and max 0; text items and all other types answer 0.
  if (entry->property == nullptr) return 0;
  switch (entry->property->getTypeEnum()) {
    case Type::BytesType:
      return getBytesValue(index, nullptr, 0);
    case Type::StringType:
      return getStringValue(index, nullptr, 0);
    default:
      return 0;
  }
}

// Setters by entry: a setting hands the value to the owner's setter of the same kind.
template <class K, class... Args>
void SequenceImpl::setByEntry(unsigned int index, const Args&... args) {
  Entries::iterator entry;
  locate(index, entry);
  // Text items accept only the CString replacement and need no owner. Any other kind on a text
  // item is silently ignored.
  if (entry->property == nullptr) return replaceText(*entry, args...);
  // The value is written on the owner, not in the entry, so the entry and the sequence order stay
  // unchanged.
  K::set(owner(SDO_QUOTED("Sequence API")), *entry->property, args...);
}
#define SDO_SEQUENCE_WRITE(Kind, T, sdoType, Arg, zero)              \
  void SequenceImpl::set##Kind##Value(unsigned int index, T value) { \
    setByEntry<Seq##Kind>(index, value);                             \
  }
SDO_READ_KINDS(SDO_SEQUENCE_WRITE)
#undef SDO_SEQUENCE_WRITE
#define SDO_SEQUENCE_WRITE_BUFFER(Kind, E, typeName)                                             \
  void SequenceImpl::set##Kind##Value(unsigned int index, const E* value, unsigned int length) { \
    setByEntry<Seq##Kind>(index, value, length);                                                 \
  }
SDO_BUFFER_KINDS(SDO_SEQUENCE_WRITE_BUFFER)
#undef SDO_SEQUENCE_WRITE_BUFFER
void SequenceImpl::setDataObjectValue(unsigned int index, DataObjectPtr value) {
  setByEntry<SeqDataObject>(index, value);
}

// ---------------------------------------------------------------------------------------------
// Adding and inserting settings

template <class K, class... Args>
void SequenceImpl::place(const unsigned int* before, const Property& property,
                         const Args&... args) {
  // before is null for add and points at the target index for insert. It also chooses the function
  // text reported for a missing owner.
  DataObjectImpl& object = owner(before != nullptr ? SDO_QUOTED("Insert") : SDO_QUOTED("add"));
  const size_t oldSize = entries.size();
  // No duplicate check here: each append makes a new list element, and through the list a new
  // entry at the end.
  if (property.isMany()) {
    // The list adds the setting for its new element.
    K::append(object.getList(property), args...);
  } else {
    // A refused duplicate throws before the owner is touched, so both the owner and the entries
    // stay as they were.
    if (hasSetting(property)) {
      if (before != nullptr) {
        SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("Insert"),
                  "Sequence::insert of property which already exists in sequence");
      }
      SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("add"),
                "Sequence::add of property which already exists in sequence");
    }
    K::set(object, property, args...);
    // Pushes the owner's own Property found by index, not the argument, so entries refer to the
    // owner's property. The owner is set first, so a throwing setter leaves no entry behind.
    push(object.getProperty(object.getPropertyIndex(property)), 0);
  }
  // Only a newly added entry is moved. With 3 entries, insert at 1 pushes to index 3 and moves it
  // to 1; an index at or past the size leaves it at the end.
  if (before != nullptr && entries.size() > oldSize) {
    move(*before, static_cast<unsigned int>(entries.size() - 1));
  }
}

const Property& SequenceImpl::ownerProperty(unsigned int propertyIndex, const char* function) {
  return owner(function).getProperty(propertyIndex);
}

const Property& SequenceImpl::namedProperty(const char* name, const char* function,
                                            const Definer& define) {
  DataObjectImpl& object = owner(function);
  // The converted text is what define receives and what the error reports.
  const SDOString text = internal::pathText(name);
  const PropertyImpl* found = object.findPropertyImpl(text);
  if (found != nullptr) return *found;
  const Property* defined = nullptr;
  // Only an open type can gain a property. On a closed type define is never called, and an unknown
  // name throws.
  if (object.getType().isOpenType()) defined = define(object, text);
  // Also covers a definer that declines, as the DataObject forms do for a null value.
  if (defined == nullptr) {
    SDO_THROW(SDOPropertyNotFoundException, function, "Cannot find property:", text);
  }
  return *defined;
}

// The Property forms of every insert and add family hold the logic (place).
#define SDO_SEQUENCE_PLACE(Kind, PARAMS, ARGS)                                            \
  void SequenceImpl::insert##Kind(unsigned int index, const Property& property, PARAMS) { \
    place<Seq##Kind>(&index, property, ARGS);                                             \
  }                                                                                       \
  void SequenceImpl::add##Kind(const Property& property, PARAMS) {                        \
    place<Seq##Kind>(nullptr, property, ARGS);                                            \
  }
#define SDO_SEQUENCE_VALUE_PLACE(Kind, T, sdoType, Arg, zero) \
  SDO_SEQUENCE_PLACE(Kind, T value, value)
SDO_READ_KINDS(SDO_SEQUENCE_VALUE_PLACE)
#define SDO_COMMA ,
#define SDO_SEQUENCE_BUFFER_PLACE(Kind, E, typeName) \
  SDO_SEQUENCE_PLACE(Kind, const E* value SDO_COMMA unsigned int length, value SDO_COMMA length)
SDO_BUFFER_KINDS(SDO_SEQUENCE_BUFFER_PLACE)
SDO_SEQUENCE_PLACE(DataObject, DataObjectPtr value, value)
SDO_SEQUENCE_PLACE(SDOValue, const SDOValue& value, value)
#undef SDO_SEQUENCE_BUFFER_PLACE
#undef SDO_COMMA
#undef SDO_SEQUENCE_VALUE_PLACE
#undef SDO_SEQUENCE_PLACE

// ---------------------------------------------------------------------------------------------
// Removing, moving, text items

void SequenceImpl::remove(unsigned int index) {
  // Removes only the entry; the owner's value for that property stays as it is.
  entries.erase(checkedEntry(index, SDO_QUOTED("Sequence remove")));
}

void SequenceImpl::removeAll(const Property& property) {
  // Drops every setting of this name, including all list positions of a many-valued property,
  // while text items stay.
  entries.remove_if([&](const SequenceEntry& entry) {
    return entry.property != nullptr && sameName(*entry.property, property.getName());
  });
}

// The entry is removed, then placed at toIndex of the shortened list, or at the end when toIndex
// reaches its size. [a,b,c,d] with move(1, 3) gives [a,d,b,c], and move(3, 0) gives [b,c,d,a].
void SequenceImpl::move(unsigned int toIndex, unsigned int fromIndex) {
  Entries::iterator from = checkedEntry(fromIndex, SDO_QUOTED("Sequence Move"));
  // fromIndex is validated before this return, so an out-of-range source throws even when both
  // indexes are equal.
  if (toIndex == fromIndex) return;
  // The entry is relinked through a temporary list rather than copied.
  Entries moved;
  moved.splice(moved.begin(), entries, from);
  Entries::iterator to =
      toIndex >= entries.size() ? entries.end() : std::next(entries.begin(), toIndex);
  entries.splice(to, moved);
}

// A null text is refused with false. An index past the end appends instead of throwing.
bool SequenceImpl::addText(unsigned int index, const char* text) {
  if (text == nullptr) return false;
  Entries::iterator before =
      index < entries.size() ? std::next(entries.begin(), index) : entries.end();
  entries.insert(before, SequenceEntry{nullptr, 0, SDOValue(text)});
  return true;
}

bool SequenceImpl::addText(const char* text) {
  return addText(static_cast<unsigned int>(entries.size()), text);
}

// Answers false, without throwing, when the index is out of range, names a setting, or the text is
// null.
bool SequenceImpl::setText(unsigned int index, const char* text) {
  if (!isText(index) || text == nullptr) return false;
  std::next(entries.begin(), index)->text = SDOValue(text);
  return true;
}

}  // namespace commonj::sdo

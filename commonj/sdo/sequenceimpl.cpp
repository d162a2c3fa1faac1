#include "commonj/sdo/sequenceimpl.h"

#include <cstring>
#include <iterator>

#include "commonj/sdo/DataObjectList.h"
#include "commonj/sdo/Property.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/dataobjectimpl.h"
#include "commonj/sdo/propertyimpl.h"

namespace commonj::sdo {

namespace {

bool sameName(const Property& property, const char* name) {
  return name != nullptr && std::strcmp(property.getName(), name) == 0;
}

// A typed read of an entry's value: the zero form for a null value, the property default for
// an unset one (when a property names it), the converted value otherwise.
template <class R, class Fallback, class Read>
R convert(const SDOValue& value, const PropertyImpl* propertyForDefault, R zero, Fallback fallback,
          Read read) {
  if (value.isNull()) return zero;
  if (!value.isSet() && propertyForDefault != nullptr) return fallback(*propertyForDefault);
  return read(value);
}

// Only the CString setter acts on a text item: it replaces the text (a null text changes
// nothing). Every other kind leaves the item alone.
void replaceText(SequenceEntry& entry, const char* text) {
  if (text != nullptr) entry.text = SDOValue(text);
}
template <class... A>
void replaceText(SequenceEntry&, const A&...) {}

// What each value kind of the insert and add families does on the owner: the setter by
// property, the list append, and the open property an undefined name gets on an open owner.
// X(Kind, PARAMS, ARGS, LIST_ARGS)
#define SDO_SEQUENCE_IMPL_KINDS(X)                                                         \
  X(CString, (const char* value), (value), (value))                                        \
  X(Boolean, (bool value), (value), (value))                                               \
  X(Byte, (char value), (value), (value))                                                  \
  X(Character, (wchar_t value), (value), (value))                                          \
  X(String, (const wchar_t* value, unsigned int length), (value, length), (value, length)) \
  X(Bytes, (const char* value, unsigned int length), (value, length), (value, length))     \
  X(Short, (short value), (value), (value))                                                \
  X(Integer, (long value), (value), (value))                                               \
  X(Long, (int64_t value), (value), (static_cast<long long>(value)))                       \
  X(Float, (float value), (value), (value))                                                \
  X(Double, (long double value), (value), (value))                                         \
  X(Date, (const SDODate value), (value), (value))

#define SDO_SEQUENCE_KIND_TRAITS(Kind, PARAMS, ARGS, LIST_ARGS)                                \
  struct Seq##Kind {                                                                           \
    static constexpr const char* missing = SDO_QUOTED("getProperty");                          \
    static void set(DataObjectImpl& owner, const Property& property,                           \
                    SDO_SEQUENCE_UNPAREN PARAMS) {                                             \
      owner.set##Kind(property, SDO_SEQUENCE_UNPAREN ARGS);                                    \
    }                                                                                          \
    static void append(DataObjectList& list, SDO_SEQUENCE_UNPAREN PARAMS) {                    \
      list.append(SDO_SEQUENCE_UNPAREN LIST_ARGS);                                             \
    }                                                                                          \
    template <class... A>                                                                      \
    static const Property* define(DataObjectImpl& owner, const SDOString& name, const A&...) { \
      return &owner.define##Kind(name);                                                        \
    }                                                                                          \
  };
SDO_SEQUENCE_IMPL_KINDS(SDO_SEQUENCE_KIND_TRAITS)
#undef SDO_SEQUENCE_KIND_TRAITS

struct SeqDataObject {
  static constexpr const char* missing = SDO_QUOTED("getProperty");
  static void set(DataObjectImpl& owner, const Property& property, DataObjectPtr value) {
    owner.setDataObject(property, value);
  }
  static void append(DataObjectList& list, DataObjectPtr value) { list.append(value); }
  // An open property of the value's type; none for a null value.
  static const Property* define(DataObjectImpl& owner, const SDOString& name,
                                const DataObjectPtr& value) {
    if (value == nullptr) return nullptr;
    return &owner.defineDataObject(name, value->getType());
  }
};

struct SeqSDOValue {
  static constexpr const char* missing = SDO_QUOTED("SequenceImpl::addSDOValue");
  // The holder type is the commonj.sdo type named after the value's kind.
  static void set(DataObjectImpl& owner, const Property& property, const SDOValue& value) {
    owner.setSDOValue(property, value, value.getKindName());
  }
  static void append(DataObjectList& list, const SDOValue& value) { list.append(value); }
  static const Property* define(DataObjectImpl& owner, const SDOString& name,
                                const SDOValue& value) {
    return &owner.addOpenPropertyForValue(name, value);
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life cycle and entries

SequenceImpl::SequenceImpl(DataObjectImpl* owner) : ownerObject(owner) {}

SequenceImpl::SequenceImpl(const SequenceImpl& other)
    : RefCountingObjectImpl<Sequence>(other), ownerObject(nullptr), entries(other.entries) {}

SequenceImpl::~SequenceImpl() = default;

void SequenceImpl::releaseOwner() {
  ownerObject = nullptr;
  entries.clear();
}

void SequenceImpl::replaceProperty(const Property* from, const Property* to) {
  for (SequenceEntry& entry : entries) {
    if (entry.property == from) entry.property = to;
  }
}

DataObjectImpl& SequenceImpl::owner(const char* function) {
  if (ownerObject == nullptr) {
    SDO_THROW(SDOUnsupportedOperationException, function, "Sequence has no data object");
  }
  return *ownerObject;
}

SequenceImpl::Entries::iterator SequenceImpl::checkedEntry(unsigned int index,
                                                           const char* function) {
  if (index >= entries.size()) {
    SDO_THROW(SDOIndexOutOfRangeException, function, "Index out of range:", index);
  }
  return std::next(entries.begin(), index);
}

void SequenceImpl::locate(unsigned int index, Entries::iterator& entry) {
  entry = checkedEntry(index, SDO_QUOTED("Sequence API"));
}

void SequenceImpl::push(const Property& property, unsigned int listIndex) {
  entries.push_back(SequenceEntry{&property, listIndex, SDOValue()});
}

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

Type::Types SequenceImpl::getTypeEnum(unsigned int index) {
  Entries::iterator entry = checkedEntry(index, SDO_QUOTED("getTypeEnum"));
  return entry->property == nullptr ? Type::TextType : entry->property->getTypeEnum();
}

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

bool SequenceImpl::isText(unsigned int index) {
  return index < entries.size() && std::next(entries.begin(), index)->property == nullptr;
}

// ---------------------------------------------------------------------------------------------
// Values by entry

DataObjectImpl* SequenceImpl::listElement(const SequenceEntry& entry) {
  DataObjectImpl* holder = ownerObject->findHolder(*entry.property);
  if (holder == nullptr) return nullptr;
  DataObjectList& list = holder->getList();
  if (entry.listIndex >= static_cast<unsigned int>(list.size())) return nullptr;
  return static_cast<DataObjectImpl*>(static_cast<DataObject*>(list[entry.listIndex]));
}

const SDOValue& SequenceImpl::entryValue(const SequenceEntry& entry,
                                         PropertyImpl** propertyForDefault) {
  *propertyForDefault = nullptr;
  if (entry.property == nullptr) return entry.text;
  if (ownerObject == nullptr) return SDOValue::unsetValue;
  if (!entry.property->isMany())
    return ownerObject->getSDOValue(*entry.property, propertyForDefault);
  DataObjectImpl* element = listElement(entry);
  if (element == nullptr) return SDOValue::unsetValue;
  return element->getSDOValue(propertyForDefault);
}

const SDOValue& SequenceImpl::getSDOValue(unsigned int index) {
  Entries::iterator entry;
  locate(index, entry);
  PropertyImpl* propertyForDefault;
  return entryValue(*entry, &propertyForDefault);
}

#define SDO_SEQUENCE_READ(T, Kind, zeroValue)                                       \
  T SequenceImpl::get##Kind##Value(unsigned int index) {                            \
    Entries::iterator entry;                                                        \
    locate(index, entry);                                                           \
    PropertyImpl* propertyForDefault;                                               \
    const SDOValue& value = entryValue(*entry, &propertyForDefault);                \
    return convert<T>(                                                              \
        value, propertyForDefault, zeroValue,                                       \
        [](const PropertyImpl& property) { return property.get##Kind##Default(); }, \
        [](const SDOValue& v) { return v.get##Kind(); });                           \
  }
SDO_SCALAR_READ_KINDS(SDO_SEQUENCE_READ)
#undef SDO_SEQUENCE_READ

#define SDO_SEQUENCE_READ_BUFFER(Kind, E)                                                     \
  unsigned int SequenceImpl::get##Kind##Value(unsigned int index, E* buf, unsigned int max) { \
    Entries::iterator entry;                                                                  \
    locate(index, entry);                                                                     \
    PropertyImpl* propertyForDefault;                                                         \
    const SDOValue& value = entryValue(*entry, &propertyForDefault);                          \
    return convert<unsigned int>(                                                             \
        value, propertyForDefault, 0u,                                                        \
        [&](const PropertyImpl& property) { return property.get##Kind##Default(buf, max); },  \
        [&](const SDOValue& v) { return v.get##Kind(buf, max); });                            \
  }
SDO_SEQUENCE_READ_BUFFER(String, wchar_t)
SDO_SEQUENCE_READ_BUFFER(Bytes, char)
#undef SDO_SEQUENCE_READ_BUFFER

DataObjectPtr SequenceImpl::getDataObjectValue(unsigned int index) {
  Entries::iterator entry;
  locate(index, entry);
  if (entry->property == nullptr || ownerObject == nullptr) return DataObjectPtr();
  if (entry->property->isMany()) return DataObjectPtr(listElement(*entry));
  return ownerObject->getDataObject(*entry->property);
}

unsigned int SequenceImpl::getLength(unsigned int index) {
  Entries::iterator entry;
  locate(index, entry);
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
#define SDO_SEQUENCE_WRITE(Kind, PARAMS, ARGS, LIST_ARGS)                                     \
  void SequenceImpl::set##Kind##Value(unsigned int index, SDO_SEQUENCE_UNPAREN PARAMS) {      \
    Entries::iterator entry;                                                                  \
    locate(index, entry);                                                                     \
    if (entry->property == nullptr) return replaceText(*entry, SDO_SEQUENCE_UNPAREN ARGS);    \
    owner(SDO_QUOTED("Sequence API")).set##Kind(*entry->property, SDO_SEQUENCE_UNPAREN ARGS); \
  }
SDO_SEQUENCE_IMPL_KINDS(SDO_SEQUENCE_WRITE)
SDO_SEQUENCE_WRITE(DataObject, (DataObjectPtr value), (value), (value))
#undef SDO_SEQUENCE_WRITE

// ---------------------------------------------------------------------------------------------
// Adding and inserting settings

template <class K, class... Args>
void SequenceImpl::place(const unsigned int* before, const Property& property,
                         const Args&... args) {
  DataObjectImpl& object = owner(before != nullptr ? SDO_QUOTED("Insert") : SDO_QUOTED("add"));
  const size_t oldSize = entries.size();
  if (property.isMany()) {
    // The list adds the setting for its new element.
    K::append(object.getList(property), args...);
  } else {
    if (hasSetting(property)) {
      if (before != nullptr) {
        SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("Insert"),
                  "Sequence::insert of property which already exists in sequence");
      }
      SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("add"),
                "Sequence::add of property which already exists in sequence");
    }
    K::set(object, property, args...);
    push(object.getProperty(object.getPropertyIndex(property)), 0);
  }
  if (before != nullptr && entries.size() > oldSize) {
    move(*before, static_cast<unsigned int>(entries.size() - 1));
  }
}

template <class K, class... Args>
const Property& SequenceImpl::namedProperty(const char* name, const Args&... args) {
  DataObjectImpl& object = owner(K::missing);
  const SDOString text = name == nullptr ? SDOString() : SDOString(name);
  const PropertyImpl* found = object.findPropertyImpl(text);
  if (found != nullptr) return *found;
  const Property* defined = nullptr;
  if (object.getType().isOpenType()) defined = K::define(object, text, args...);
  if (defined == nullptr) {
    SDO_THROW(SDOPropertyNotFoundException, K::missing, "Cannot find property:", text);
  }
  return *defined;
}

// The six forms of one family: the property forms hold the logic (place), the index and
// name forms find the property and forward.
#define SDO_SEQUENCE_FAMILY_IMPL(Kind, PARAMS, ARGS, LIST_ARGS)                                \
  void SequenceImpl::insert##Kind(unsigned int index, const Property& property,                \
                                  SDO_SEQUENCE_UNPAREN PARAMS) {                               \
    place<Seq##Kind>(&index, property, SDO_SEQUENCE_UNPAREN ARGS);                             \
  }                                                                                            \
  void SequenceImpl::insert##Kind(unsigned int index, unsigned int propertyIndex,              \
                                  SDO_SEQUENCE_UNPAREN PARAMS) {                               \
    insert##Kind(index, owner(SDO_QUOTED("Insert")).getProperty(propertyIndex),                \
                 SDO_SEQUENCE_UNPAREN ARGS);                                                   \
  }                                                                                            \
  void SequenceImpl::insert##Kind(unsigned int index, const char* propertyName,                \
                                  SDO_SEQUENCE_UNPAREN PARAMS) {                               \
    insert##Kind(index, namedProperty<Seq##Kind>(propertyName, SDO_SEQUENCE_UNPAREN ARGS),     \
                 SDO_SEQUENCE_UNPAREN ARGS);                                                   \
  }                                                                                            \
  void SequenceImpl::add##Kind(const Property& property, SDO_SEQUENCE_UNPAREN PARAMS) {        \
    place<Seq##Kind>(nullptr, property, SDO_SEQUENCE_UNPAREN ARGS);                            \
  }                                                                                            \
  void SequenceImpl::add##Kind(unsigned int propertyIndex, SDO_SEQUENCE_UNPAREN PARAMS) {      \
    add##Kind(owner(SDO_QUOTED("add")).getProperty(propertyIndex), SDO_SEQUENCE_UNPAREN ARGS); \
  }                                                                                            \
  void SequenceImpl::add##Kind(const char* propertyName, SDO_SEQUENCE_UNPAREN PARAMS) {        \
    add##Kind(namedProperty<Seq##Kind>(propertyName, SDO_SEQUENCE_UNPAREN ARGS),               \
              SDO_SEQUENCE_UNPAREN ARGS);                                                      \
  }
SDO_SEQUENCE_IMPL_KINDS(SDO_SEQUENCE_FAMILY_IMPL)
SDO_SEQUENCE_FAMILY_IMPL(DataObject, (DataObjectPtr value), (value), (value))
SDO_SEQUENCE_FAMILY_IMPL(SDOValue, (const SDOValue& value), (value), (value))
#undef SDO_SEQUENCE_FAMILY_IMPL
#undef SDO_SEQUENCE_IMPL_KINDS

// ---------------------------------------------------------------------------------------------
// Removing, moving, text items

void SequenceImpl::remove(unsigned int index) {
  entries.erase(checkedEntry(index, SDO_QUOTED("Sequence remove")));
}

void SequenceImpl::removeAll(const Property& property) {
  entries.remove_if([&](const SequenceEntry& entry) {
    return entry.property != nullptr && sameName(*entry.property, property.getName());
  });
}

void SequenceImpl::move(unsigned int toIndex, unsigned int fromIndex) {
  Entries::iterator from = checkedEntry(fromIndex, SDO_QUOTED("Sequence Move"));
  if (toIndex == fromIndex) return;
  Entries moved;
  moved.splice(moved.begin(), entries, from);
  Entries::iterator to =
      toIndex >= entries.size() ? entries.end() : std::next(entries.begin(), toIndex);
  entries.splice(to, moved);
}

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

bool SequenceImpl::setText(unsigned int index, const char* text) {
  if (!isText(index) || text == nullptr) return false;
  std::next(entries.begin(), index)->text = SDOValue(text);
  return true;
}

}  // namespace commonj::sdo

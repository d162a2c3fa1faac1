#include "commonj/sdo/dataobjectimpl.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "commonj/sdo/DataObjectList.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/changesummaryimpl.h"
#include "commonj/sdo/datafactoryimpl.h"
#include "commonj/sdo/dataobjectlistimpl.h"
#include "commonj/sdo/dataobjectpath.h"
#include "commonj/sdo/sequenceimpl.h"
#include "commonj/sdo/typeimpl.h"

namespace commonj::sdo {

namespace {

constexpr const char* SdoUri = "commonj.sdo";

// The user data value that means "no block given".
void* const NoUserData = reinterpret_cast<void*>(~uintptr_t{0});

const TypeImpl& implOf(const Type& type) { return static_cast<const TypeImpl&>(type); }
DataObjectImpl* implOf(DataObject* object) { return static_cast<DataObjectImpl*>(object); }

// Many-valued, or of a list type (whose properties all hold lists).
bool holdsList(const Property& property) {
  return property.isMany() || implOf(property.getType()).isFromList();
}

bool sameName(const Property& a, const char* name) { return std::strcmp(a.getName(), name) == 0; }

// A const char* path as text; a null path addresses the object itself.
SDOString pathText(const char* path) { return path == nullptr ? SDOString() : SDOString(path); }

// The length table of getLength, by type; text and byte lengths come from the caller.
template <typename TextLength, typename BytesLength>
unsigned int lengthOf(Type::Types type, TextLength textLength, BytesLength bytesLength) {
  switch (type) {
    case Type::BigDecimalType:
    case Type::BigIntegerType:
    case Type::StringType:
    case Type::UriType:
      return textLength();
    case Type::BooleanType:
      return 5;
    case Type::ByteType:
    case Type::CharacterType:
      return 1;
    case Type::BytesType:
      return bytesLength();
    case Type::DoubleType:
    case Type::FloatType:
      return 32;
    case Type::IntegerType:
    case Type::LongType:
    case Type::ShortType:
      return 20;
    default:
      return 0;
  }
}

// One scalar value kind of the typed getters and setters: its C++ type, the commonj.sdo type
// name of the holder its setters create, its zero form (read of a null value), the value read
// from an SDOValue, the property default, and the SDOValue a setter stores.
#define SDO_VALUE_KIND(Kind, T, typeText, zeroValue, StoredAs)                                \
  struct Kind##Value {                                                                        \
    using Type = T;                                                                           \
    static constexpr const char* typeName = typeText;                                         \
    static T zero() { return zeroValue; }                                                     \
    static T read(const SDOValue& value) { return value.get##Kind(); }                        \
    static T fallback(const PropertyImpl& property) { return property.get##Kind##Default(); } \
    static SDOValue store(T value) { return SDOValue(static_cast<StoredAs>(value)); }         \
  };
SDO_VALUE_KIND(Boolean, bool, "Boolean", false, bool)
SDO_VALUE_KIND(Byte, char, "Byte", 0, char)
SDO_VALUE_KIND(Character, wchar_t, "Character", 0, wchar_t)
SDO_VALUE_KIND(Short, short, "Short", 0, short)
SDO_VALUE_KIND(Integer, long, "Integer", 0, long)
SDO_VALUE_KIND(Long, int64_t, "Long", 0, long long)
SDO_VALUE_KIND(Float, float, "Float", 0.0f, float)
SDO_VALUE_KIND(Double, long double, "Double", 0.0L, long double)
SDO_VALUE_KIND(Date, SDODate, "Date", SDODate(0), SDODate)
SDO_VALUE_KIND(CString, const char*, "String", nullptr, SDOString)
#undef SDO_VALUE_KIND

// A typed read: the zero form for a null value, the property default for an unset one, the
// converted value otherwise.
template <class K>
typename K::Type readValue(const SDOValue& value, const PropertyImpl* propertyForDefault) {
  if (value.isNull()) return K::zero();
  if (!value.isSet() && propertyForDefault != nullptr) return K::fallback(*propertyForDefault);
  return K::read(value);
}

// The buffer reads (wide text and bytes) with the same three cases.
#define SDO_BUFFER_KIND(Kind, E)                                                           \
  struct Kind##Buffer {                                                                    \
    using Element = E;                                                                     \
    static constexpr const char* typeName = #Kind;                                         \
    static unsigned int read(const SDOValue& value, E* buf, unsigned int max) {            \
      return value.get##Kind(buf, max);                                                    \
    }                                                                                      \
    static unsigned int fallback(const PropertyImpl& property, E* buf, unsigned int max) { \
      return property.get##Kind##Default(buf, max);                                        \
    }                                                                                      \
  };
SDO_BUFFER_KIND(String, wchar_t)
SDO_BUFFER_KIND(Bytes, char)
#undef SDO_BUFFER_KIND

template <class K>
unsigned int readBuffer(const SDOValue& value, const PropertyImpl* propertyForDefault,
                        typename K::Element* buf, unsigned int max) {
  if (value.isNull()) return 0;
  if (!value.isSet() && propertyForDefault != nullptr) {
    return K::fallback(*propertyForDefault, buf, max);
  }
  return K::read(value, buf, max);
}

void indent(std::ostream& os, int level) {
  for (int i = 0; i < level; ++i) os << "  ";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Value entries

rdo::rdo(unsigned int index, DataObjectImpl* value) : propertyIndex(index), holder(value) {}
rdo::rdo(const rdo& other) = default;
rdo& rdo::operator=(const rdo& other) = default;
rdo::~rdo() = default;

// ---------------------------------------------------------------------------------------------
// Life cycle

DataObjectImpl::DataObjectImpl(DataFactory* factory, const Type& type)
    : typeImpl(&implOf(type)),
      factoryRef(factory),
      firstOpenIndex(implOf(type).getPropertyCount()),
      userDataBlock(NoUserData) {
  // One block for the usual few entries; value holders have no properties and get none.
  if (!typeImpl->isDataType() && firstOpenIndex > 0) {
    valueEntries.reserve(std::min<std::size_t>(firstOpenIndex, 8));
  }
  if (typeImpl->isChangeSummaryType()) ownChangeSummary = new ChangeSummaryImpl(this);
  if (typeImpl->isSequencedType()) {
    // The object holds one count on its sequence; clients' pointers add theirs.
    ownSequence = new SequenceImpl(this);
    ownSequence->addRef();
  }
}

DataObjectImpl::~DataObjectImpl() {
  // The summary must not record the object's own clean-up.
  if (ownChangeSummary != nullptr) ownChangeSummary->endLogging();
  dropReferrers();
  while (!valueEntries.empty()) {
    const unsigned int index = valueEntries.front().propertyIndex;
    releaseProperty(index, false);
    if (!valueEntries.empty() && valueEntries.front().propertyIndex == index) {
      eraseEntry(valueEntries.begin());
    }
  }
  delete ownedList;
  if (ownSequence != nullptr) {
    // A client may still hold the sequence: it must not reach this object any more.
    ownSequence->releaseOwner();
    ownSequence->releaseRef();
  }
  // Releasing the records may end deleted objects; none of them can reach this object.
  ChangeSummaryImpl* summary = ownChangeSummary;
  ownChangeSummary = nullptr;
  delete summary;
  // userDataBlock belongs to the caller (the typed wrappers store themselves there).
}

// ---------------------------------------------------------------------------------------------
// Properties

unsigned int DataObjectImpl::getPropertyIndex(const Property& property) {
  const char* name = property.getName();
  const PropertyImplList& declared = typeImpl->getPropertyListReference();
  for (unsigned int i = 0; i < declared.size(); ++i) {
    if (sameName(*declared[i], name)) return i;
  }
  if (typeImpl->isOpenType()) {
    unsigned int i = firstOpenIndex;
    for (const PropertyImpl& open : openPropertyList) {
      if (sameName(open, name)) return i;
      ++i;
    }
  }
  SDO_THROW(SDOPropertyNotFoundException, SDO_QUOTED("getPropertyIndex"),
            "Cannot find property:", name);
}

PropertyList DataObjectImpl::getInstanceProperties() {
  std::vector<PropertyImpl*> all(typeImpl->getPropertyListReference());
  for (PropertyImpl& open : openPropertyList) all.push_back(&open);
  return PropertyList(all);
}

bool DataObjectImpl::hasPropertyNamed(const SDOString& name) {
  return findPropertyImpl(name) != nullptr;
}
bool DataObjectImpl::hasPropertyNamed(const char* name) { return hasPropertyNamed(pathText(name)); }

const Property& DataObjectImpl::getProperty(const SDOString& name) {
  PropertyImpl* property = findPropertyImpl(name);
  if (property == nullptr) {
    SDO_THROW(SDOPropertyNotFoundException, SDO_QUOTED("getProperty"),
              "Cannot find property:", name);
  }
  return *property;
}
const Property& DataObjectImpl::getProperty(const char* name) {
  return getProperty(pathText(name));
}
const Property& DataObjectImpl::getProperty(unsigned int propertyIndex) {
  return propertyAt(propertyIndex);
}

PropertyImpl* DataObjectImpl::findPropertyImpl(unsigned int propertyIndex) {
  PropertyImpl* declared = typeImpl->getPropertyImpl(propertyIndex);
  if (declared != nullptr || !typeImpl->isOpenType() || propertyIndex < firstOpenIndex) {
    return declared;
  }
  const unsigned int position = propertyIndex - firstOpenIndex;
  if (position >= openPropertyList.size()) return nullptr;
  return &*std::next(openPropertyList.begin(), position);
}

PropertyImpl* DataObjectImpl::findPropertyImpl(const SDOString& name) {
  PropertyImpl* declared = typeImpl->getPropertyImpl(name);
  if (declared != nullptr || !typeImpl->isOpenType()) return declared;
  for (PropertyImpl& open : openPropertyList) {
    if (name == open.getName()) return &open;
  }
  return nullptr;
}

PropertyImpl& DataObjectImpl::propertyAt(unsigned int propertyIndex) {
  PropertyImpl* property = findPropertyImpl(propertyIndex);
  if (property == nullptr) {
    SDO_THROW(SDOIndexOutOfRangeException, SDO_QUOTED("getProperty"), "Index out of range");
  }
  return *property;
}

unsigned int DataObjectImpl::resolvePropertyIndex(const Property& property) {
  try {
    return getPropertyIndex(property);
  } catch (SDOPropertyNotFoundException&) {
    if (!typeImpl->isOpenType()) throw;
  }
  if (property.isMany()) {
    defineList(property.getName());
  } else {
    addOpenProperty(property.getName(), property.getType());
  }
  return getPropertyIndex(property);
}

void DataObjectImpl::checkPropertyIndex(unsigned int propertyIndex) {
  if (propertyIndex < typeImpl->getPropertyCount()) return;
  if (typeImpl->isOpenType() && propertyIndex < firstOpenIndex + openPropertyList.size()) return;
  SDO_THROW(SDOIndexOutOfRangeException, SDO_QUOTED("Index Validation"),
            "Index of property out of range:", propertyIndex);
}

DataFactory* DataObjectImpl::getDataFactory() { return factoryRef; }
const Type& DataObjectImpl::getType() { return *typeImpl; }
Type::Types DataObjectImpl::getTypeEnum() { return typeImpl->getTypeEnum(); }
const TypeImpl& DataObjectImpl::getTypeImpl() { return *typeImpl; }

void DataObjectImpl::moveToFactory(DataFactory* factory) {
  const SDOString uri = typeImpl->getURI();
  const SDOString name = typeImpl->getName();
  typeImpl = &implOf(factory->getType(uri, name));
  factoryRef = factory;
}

// ---------------------------------------------------------------------------------------------
// Entries and holders

PropertyImpl& DataObjectImpl::writableSingle(unsigned int propertyIndex, const char* manyMessage,
                                             const char* manyFunction,
                                             const char* readOnlyFunction) {
  checkPropertyIndex(propertyIndex);
  PropertyImpl& property = propertyAt(propertyIndex);
  if (holdsList(property)) {
    SDO_THROW(SDOUnsupportedOperationException, manyFunction, manyMessage, property.getName());
  }
  if (property.isReadOnly()) {
    SDO_THROW(SDOUnsupportedOperationException, readOnlyFunction, property.getName(),
              "is read-only.");
  }
  return property;
}

DataObjectImpl::Entries::iterator DataObjectImpl::findEntry(unsigned int propertyIndex) {
  for (auto entry = valueEntries.begin(); entry != valueEntries.end(); ++entry) {
    if (entry->propertyIndex == propertyIndex) return entry;
  }
  return valueEntries.end();
}

void DataObjectImpl::eraseEntry(unsigned int propertyIndex) {
  auto entry = findEntry(propertyIndex);
  if (entry != valueEntries.end()) eraseEntry(entry);
}

void DataObjectImpl::eraseEntry(Entries::iterator entry) {
  const bool contained = !propertyAt(entry->propertyIndex).isReference();
  DataObjectImplPtr holder = entry->holder;
  valueEntries.erase(entry);
  if (holder == nullptr) return;
  // A list holder kept by a caller must not reach back to this object once the entry is gone.
  if (holder->ownedList != nullptr && holder->containerObject == this) {
    holder->ownedList->releaseContainer();
  }
  if (!contained) return forgetHolder(holder);
  // Whatever this object contained through the entry must not keep pointing at it.
  if (holder->ownedList != nullptr) {
    DataObjectListImpl& list = *holder->ownedList;
    for (int i = 0; i < list.size(); ++i) {
      DataObjectImpl* element = implOf(list[i]);
      if (element->containerObject == this) element->setContainerObject(nullptr);
    }
  }
  if (holder->containerObject == this) {
    holder->setContainerObject(nullptr);
    holder->bindChangeSummary();
  }
}

void DataObjectImpl::forgetHolder(DataObjectImpl* holder) {
  // A value written into a reference property lives in a holder this object made; an object
  // this object also contains elsewhere keeps its container.
  if (holder->containerObject != this || containmentOf(holder, nullptr) != nullptr) return;
  holder->setContainerObject(nullptr);
  holder->bindChangeSummary();
}

DataObjectImpl* DataObjectImpl::newHolder(const char* uri, const char* name) {
  DataObjectImpl* holder = new DataObjectImpl(factoryRef, getDataFactory()->getType(uri, name));
  holder->setContainerObject(this);
  holder->bindChangeSummary();
  return holder;
}

DataObjectImpl* DataObjectImpl::findHolder(unsigned int propertyIndex) {
  auto entry = findEntry(propertyIndex);
  if (entry == valueEntries.end() || entry->holder == nullptr || entry->holder->nullMarker) {
    return nullptr;
  }
  return entry->holder;
}
DataObjectImpl* DataObjectImpl::findHolder(const Property& property) {
  return findHolder(getPropertyIndex(property));
}

DataObjectImpl* DataObjectImpl::findObjectAtPath(const SDOString& path) {
  return objectAtPath(this, path);
}

// ---------------------------------------------------------------------------------------------
// Reading and writing primitive values

const SDOValue& DataObjectImpl::getSDOValue(unsigned int propertyIndex,
                                            PropertyImpl** propertyForDefault) {
  *propertyForDefault = nullptr;
  checkPropertyIndex(propertyIndex);
  PropertyImpl& property = propertyAt(propertyIndex);
  if (holdsList(property)) {
    SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("DataObjectImpl::getSDOValue"),
              "Get value not available on many valued property:", property.getName());
  }
  auto entry = findEntry(propertyIndex);
  if (entry != valueEntries.end() && entry->holder != nullptr) {
    if (entry->holder->nullMarker) return SDOValue::nullValue;
    return entry->holder->getSDOValue(propertyForDefault);
  }
  if (isSet(property, propertyIndex)) return SDOValue::nullValue;
  *propertyForDefault = &property;
  return SDOValue::unsetValue;
}

const SDOValue& DataObjectImpl::getSDOValue(const Property& property,
                                            PropertyImpl** propertyForDefault) {
  return getSDOValue(getPropertyIndex(property), propertyForDefault);
}

const SDOValue& DataObjectImpl::getSDOValue(PropertyImpl** propertyForDefault) {
  *propertyForDefault = nullptr;
  if (!heldValue.isSet() && containerObject != nullptr) {
    *propertyForDefault = containerObject->containmentOf(this, nullptr);
  }
  return heldValue;
}

const SDOValue& DataObjectImpl::getSDOValue(const SDOString& path,
                                            PropertyImpl** propertyForDefault) {
  *propertyForDefault = nullptr;
  try {
    const PathTarget target = locatePath(this, path, PathOperation::GetValue);
    DataObjectImpl* object = target.first;
    const SDOString& step = target.second;
    if (step.empty()) return object->getSDOValue(propertyForDefault);
    if (!hasSelector(step)) {
      PropertyImpl* property = object->findPropertyImpl(step);
      if (property != nullptr && !holdsList(*property)) {
        return object->getSDOValue(*property, propertyForDefault);
      }
    }
    return selectValueElement(object, step, path)->getSDOValue(propertyForDefault);
  }
  SDO_CATCH_LOCATE(SDO_QUOTED("getSDOValue"))
}

void DataObjectImpl::setSDOValue(unsigned int propertyIndex, const SDOValue& value,
                                 const SDOString& dataType, bool updateSequence) {
  const PropertyImpl& property = writableSingle(
      propertyIndex,
      "Set value not available on many valued property:", SDO_QUOTED("DataObjectImpl::setSDOValue"),
      SDO_QUOTED("DataObjectImpl::setSDOValue"));
  auto entry = findEntry(propertyIndex);
  if (entry != valueEntries.end() && entry->holder != nullptr && !property.getType().isDataType()) {
    // An object value is replaced, never overwritten: it may be referenced or live elsewhere.
    releaseProperty(propertyIndex, false);
    entry = valueEntries.end();
  }
  if (entry != valueEntries.end() && entry->holder != nullptr) {
    DataObjectImplPtr holder = entry->holder;
    noteChange(propertyIndex);
    holder->clearNull();
    holder->heldValue = value;
  } else {
    // No entry yet, or one left null by setDataObject: a new primitive value holder.
    DataObjectImplPtr holder = newHolder(SdoUri, dataType.c_str());
    noteChange(propertyIndex);
    holder->heldValue = value;
    entry = findEntry(propertyIndex);
    if (entry != valueEntries.end()) {
      entry->holder = holder;
    } else {
      valueEntries.emplace_back(propertyIndex, holder);
    }
  }
  if (updateSequence && ownSequence != nullptr) {
    ownSequence->removeAll(property);
    ownSequence->push(property, 0);
  }
}

void DataObjectImpl::setSDOValue(unsigned int propertyIndex, const SDOValue& value,
                                 const SDOString& dataType) {
  setSDOValue(propertyIndex, value, dataType, false);
}
void DataObjectImpl::setSDOValue(const Property& property, const SDOValue& value,
                                 const SDOString& dataType, bool updateSequence) {
  setSDOValue(resolvePropertyIndex(property), value, dataType, updateSequence);
}
void DataObjectImpl::setSDOValue(const Property& property, const SDOValue& value,
                                 const SDOString& dataType) {
  setSDOValue(property, value, dataType, false);
}

void DataObjectImpl::setSDOValue(const SDOString& path, const SDOValue& value,
                                 const SDOString& dataType) {
  try {
    const PathTarget target = locatePath(this, path, PathOperation::SetValue);
    DataObjectImpl* object = target.first;
    const SDOString& step = target.second;
    if (object == nullptr) return;
    if (step.empty()) {
      object->setSDOValue(value);
      return;
    }
    const PropertyImpl* property = object->findPropertyImpl(step);
    if (property == nullptr && object->typeImpl->isOpenType()) {
      property = &object->addOpenPropertyForValue(step, value);
    }
    if (property == nullptr) {
      SDO_THROW(SDOPathNotFoundException, SDO_QUOTED("setter"),
                "DataObjectImpl::setSDOValue - path not found:");
    }
    if (property->isReadOnly()) {
      SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("DataObjectImpl::setSDOValue"),
                property->getName(), " is read-only.");
    }
    if (!holdsList(*property)) {
      object->setSDOValue(*property, value, dataType);
      return;
    }
    // A selected element takes the value; without selection it is appended.
    DataObjectList& list = object->getList(*property);
    DataObjectImpl* element = hasSelector(step) ? resolveStep(object, step) : nullptr;
    if (element != nullptr) {
      element->setSDOValue(value);
    } else {
      list.append(value);
    }
  }
  SDO_CATCH_LOCATE(SDO_QUOTED("setSDOValue"))
}

void DataObjectImpl::setSDOValue(const SDOValue& value) {
  clearNull();
  heldValue = value;
}

void DataObjectImpl::clearNull() { nullMarker = false; }

// The scalar families: the index and path forms read and write through getSDOValue and
// setSDOValue; the Property form resolves the index, the const char* form the text.
#define SDO_SCALAR_FAMILY(Kind)                                              \
  Kind##Value::Type DataObjectImpl::get##Kind(const Property& property) {    \
    return get##Kind(getPropertyIndex(property));                            \
  }                                                                          \
  Kind##Value::Type DataObjectImpl::get##Kind(unsigned int propertyIndex) {  \
    PropertyImpl* propertyForDefault;                                        \
    const SDOValue& value = getSDOValue(propertyIndex, &propertyForDefault); \
    return readValue<Kind##Value>(value, propertyForDefault);                \
  }                                                                          \
  Kind##Value::Type DataObjectImpl::get##Kind(const SDOString& path) {       \
    PropertyImpl* propertyForDefault;                                        \
    const SDOValue& value = getSDOValue(path, &propertyForDefault);          \
    return readValue<Kind##Value>(value, propertyForDefault);                \
  }                                                                          \
  Kind##Value::Type DataObjectImpl::get##Kind(const char* path) {            \
    return get##Kind(pathText(path));                                        \
  }
#define SDO_SCALAR_SETTERS(Kind)                                                        \
  void DataObjectImpl::set##Kind(const Property& property, Kind##Value::Type value) {   \
    set##Kind(resolvePropertyIndex(property), value);                                   \
  }                                                                                     \
  void DataObjectImpl::set##Kind(unsigned int propertyIndex, Kind##Value::Type value) { \
    setSDOValue(propertyIndex, Kind##Value::store(value), Kind##Value::typeName);       \
  }                                                                                     \
  void DataObjectImpl::set##Kind(const SDOString& path, Kind##Value::Type value) {      \
    setSDOValue(path, Kind##Value::store(value), Kind##Value::typeName);                \
  }                                                                                     \
  void DataObjectImpl::set##Kind(const char* path, Kind##Value::Type value) {           \
    set##Kind(pathText(path), value);                                                   \
  }
#define SDO_SCALAR(Kind) SDO_SCALAR_FAMILY(Kind) SDO_SCALAR_SETTERS(Kind)
SDO_SCALAR(Boolean)
SDO_SCALAR(Byte)
SDO_SCALAR(Character)
SDO_SCALAR(Short)
SDO_SCALAR(Integer)
SDO_SCALAR(Long)
SDO_SCALAR(Float)
SDO_SCALAR(Double)
SDO_SCALAR(Date)
SDO_SCALAR_FAMILY(CString)
#undef SDO_SCALAR

// CString setters: a null text sets the property null.
void DataObjectImpl::setCString(const Property& property, const SDOString& value) {
  setCString(resolvePropertyIndex(property), value);
}
void DataObjectImpl::setCString(unsigned int propertyIndex, const SDOString& value) {
  setSDOValue(propertyIndex, SDOValue(value), CStringValue::typeName);
}
void DataObjectImpl::setCString(const SDOString& path, const SDOString& value) {
  setSDOValue(path, SDOValue(value), CStringValue::typeName);
}
void DataObjectImpl::setCString(const Property& property, const char* value) {
  setCString(resolvePropertyIndex(property), value);
}
void DataObjectImpl::setCString(unsigned int propertyIndex, const char* value) {
  if (value == nullptr) return setNull(propertyIndex);
  setCString(propertyIndex, SDOString(value));
}
void DataObjectImpl::setCString(const char* path, const char* value) {
  if (value == nullptr) return setNull(pathText(path));
  setCString(pathText(path), SDOString(value));
}

// The buffer families (wide text and bytes).
#define SDO_BUFFER_FAMILY(Kind, K)                                                              \
  unsigned int DataObjectImpl::get##Kind(const Property& property, K::Element* buf,             \
                                         unsigned int max) {                                    \
    return get##Kind(getPropertyIndex(property), buf, max);                                     \
  }                                                                                             \
  unsigned int DataObjectImpl::get##Kind(unsigned int propertyIndex, K::Element* buf,           \
                                         unsigned int max) {                                    \
    PropertyImpl* propertyForDefault;                                                           \
    const SDOValue& value = getSDOValue(propertyIndex, &propertyForDefault);                    \
    return readBuffer<K>(value, propertyForDefault, buf, max);                                  \
  }                                                                                             \
  unsigned int DataObjectImpl::get##Kind(const SDOString& path, K::Element* buf,                \
                                         unsigned int max) {                                    \
    PropertyImpl* propertyForDefault;                                                           \
    const SDOValue& value = getSDOValue(path, &propertyForDefault);                             \
    return readBuffer<K>(value, propertyForDefault, buf, max);                                  \
  }                                                                                             \
  unsigned int DataObjectImpl::get##Kind(const char* path, K::Element* buf, unsigned int max) { \
    return get##Kind(pathText(path), buf, max);                                                 \
  }                                                                                             \
  void DataObjectImpl::set##Kind(const Property& property, const K::Element* value,             \
                                 unsigned int len) {                                            \
    set##Kind(resolvePropertyIndex(property), value, len);                                      \
  }                                                                                             \
  void DataObjectImpl::set##Kind(unsigned int propertyIndex, const K::Element* value,           \
                                 unsigned int len) {                                            \
    setSDOValue(propertyIndex, SDOValue(value, len), K::typeName);                              \
  }                                                                                             \
  void DataObjectImpl::set##Kind(const SDOString& path, const K::Element* value,                \
                                 unsigned int len) {                                            \
    setSDOValue(path, SDOValue(value, len), K::typeName);                                       \
  }                                                                                             \
  void DataObjectImpl::set##Kind(const char* path, const K::Element* value, unsigned int len) { \
    set##Kind(pathText(path), value, len);                                                      \
  }
SDO_BUFFER_FAMILY(String, StringBuffer)
SDO_BUFFER_FAMILY(Bytes, BytesBuffer)
#undef SDO_BUFFER_FAMILY

// ---------------------------------------------------------------------------------------------
// Lengths

unsigned int DataObjectImpl::getLength(const Property& property) {
  return lengthOf(
      property.getTypeEnum(), [&] { return getString(property, nullptr, 0); },
      [&] { return getBytes(property, nullptr, 0); });
}
unsigned int DataObjectImpl::getLength(unsigned int propertyIndex) {
  return getLength(getProperty(propertyIndex));
}
unsigned int DataObjectImpl::getLength(const SDOString& path) {
  const PathTarget target = locatePath(this, path, PathOperation::GetLength);
  DataObjectImpl* object = target.first;
  const SDOString& step = target.second;
  if (step.empty()) return object->getLength();
  if (hasSelector(step)) return selectValueElement(object, step, path)->getLength();
  return object->getLength(object->getProperty(step));
}
unsigned int DataObjectImpl::getLength(const char* path) { return getLength(pathText(path)); }
unsigned int DataObjectImpl::getLength() {
  return lengthOf(
      typeImpl->getTypeEnum(), [&] { return getString(nullptr, 0); },
      [&] { return getBytes(nullptr, 0); });
}

// ---------------------------------------------------------------------------------------------
// Holder accessors

void DataObjectImpl::storeHeldValue(const SDOValue& value, bool accepted, const char* stem,
                                    const char* function) {
  if (!accepted) {
    SDO_THROW(SDOInvalidConversionException, function, stem, typeImpl->getName());
  }
  heldValue = value;
}

namespace {
// The holder setters' accepted type sets (type enumeration numbering).
bool inRange(int type, int low, int high) { return type >= low && type <= high; }
bool takesText(int type) { return inRange(type, 1, 6) || inRange(type, 10, 14); }
bool takesScalar(int type) { return inRange(type, 1, 14); }
bool takesDate(int type) { return takesScalar(type) && type != Type::BooleanType; }
bool takesFloating(int type) { return inRange(type, 3, 4) || inRange(type, 6, 12); }
}  // namespace

// Holder getter and setter of one kind: the getter converts with the holder's type.
#define SDO_HOLDER_KIND(Kind, T, StoredAs, accepts, stem, function)                                \
  T DataObjectImpl::get##Kind() { return typeImpl->get##Kind(heldValue); }                         \
  void DataObjectImpl::set##Kind(T value) {                                                        \
    storeHeldValue(SDOValue(static_cast<StoredAs>(value)), accepts(typeImpl->getTypeEnum()), stem, \
                   function);                                                                      \
  }
SDO_HOLDER_KIND(Boolean, bool, bool, takesText,
                "Cannot set Boolean on object of type:", SDO_QUOTED("setBoolean"))
SDO_HOLDER_KIND(Byte, char, char, takesScalar,
                "Cannot set Byte on object of type:", SDO_QUOTED("DataObjectImpl::setByte"))
SDO_HOLDER_KIND(Character, wchar_t, wchar_t, takesScalar, "Cannot set Character on object of type:",
                SDO_QUOTED("DataObjectImpl::setCharacter"))
SDO_HOLDER_KIND(Date, SDODate, SDODate, takesDate,
                "Cannot set LongLong on object of type:", SDO_QUOTED("DataObjectImpl::setDate"))
SDO_HOLDER_KIND(Double, long double, long double, takesFloating,
                "Cannot set Long Double on object of type:", SDO_QUOTED("setDouble"))
SDO_HOLDER_KIND(Float, float, float, takesFloating,
                "Cannot set Float on object of type:", SDO_QUOTED("setFloat"))
SDO_HOLDER_KIND(Integer, long, long, takesScalar,
                "Cannot set LongLong on object of type:", SDO_QUOTED("DataObjectImpl::setInteger"))
SDO_HOLDER_KIND(Long, int64_t, long long, takesScalar,
                "Cannot set Long on object of type:", SDO_QUOTED("DataObjectImpl::setLong"))
SDO_HOLDER_KIND(Short, short, short, takesScalar,
                "Cannot set short on object of type:", SDO_QUOTED("DataObjectImpl::setShort"))
#undef SDO_HOLDER_KIND

unsigned int DataObjectImpl::getBytes(char* buf, unsigned int max) {
  return typeImpl->getBytes(heldValue, buf, max);
}
void DataObjectImpl::setBytes(const char* value, unsigned int len) {
  storeHeldValue(SDOValue(value, len), takesText(typeImpl->getTypeEnum()),
                 "Cannot set Bytes on object of type:", SDO_QUOTED("DataObjectImpl::setBytes"));
}
unsigned int DataObjectImpl::getString(wchar_t* buf, unsigned int max) {
  return typeImpl->getString(heldValue, buf, max);
}
void DataObjectImpl::setString(const wchar_t* value, unsigned int len) {
  storeHeldValue(SDOValue(value, len), takesText(typeImpl->getTypeEnum()),
                 "Cannot set String on object of type:", SDO_QUOTED("DataObjectImpl::setString"));
}
const char* DataObjectImpl::getCString() { return typeImpl->getCString(heldValue); }
void DataObjectImpl::setCString(const char* value) { setCString(pathText(value)); }
void DataObjectImpl::setCString(const SDOString& value) {
  storeHeldValue(SDOValue(value), takesScalar(typeImpl->getTypeEnum()),
                 "Cannot set CString on object of type:", SDO_QUOTED("DataObjectImpl::setCString"));
}

namespace {
bool holdsObjects(int type) { return type == Type::OtherTypes || type == Type::DataObjectType; }
}  // namespace

DataObjectPtr DataObjectImpl::getDataObject() {
  if (!holdsObjects(typeImpl->getTypeEnum())) {
    SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("DataObjectImpl::getDataObject"),
              "Cannot get Data Object from object of type:", typeImpl->getName());
  }
  return heldObject;
}
void DataObjectImpl::setDataObject(DataObject* value) {
  if (!holdsObjects(typeImpl->getTypeEnum())) {
    SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("DataObjectImpl::setDataObject"),
              "Cannot set Data Object for object of type:", typeImpl->getName());
  }
  heldObject = value;
}

void DataObjectImpl::setNull() { nullMarker = true; }
bool DataObjectImpl::isNull() { return nullMarker; }

// ---------------------------------------------------------------------------------------------
// Data object values

DataObjectPtr DataObjectImpl::getDataObject(unsigned int propertyIndex) {
  const Property& property = getProperty(propertyIndex);
  if (holdsList(property)) {
    SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("getDataObject"),
              "get operation on a many valued property:", property.getName());
  }
  return findHolder(propertyIndex);
}
DataObjectPtr DataObjectImpl::getDataObject(const Property& property) {
  return getDataObject(getPropertyIndex(property));
}
DataObjectPtr DataObjectImpl::getDataObject(const SDOString& path) {
  return findObjectAtPath(path);
}
DataObjectPtr DataObjectImpl::getDataObject(const char* path) {
  return getDataObject(pathText(path));
}

void DataObjectImpl::checkFactory(DataObjectPtr value, unsigned int propertyIndex) {
  DataObjectImpl* object = implOf(value);
  if (object->getDataFactory() == getDataFactory() || object->containerObject == nullptr) return;
  SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("checkFactory"),
            "Insertion of object from another factory is only allowed if the parent is null:",
            object->typeImpl->getURI(), "#", object->typeImpl->getName(), " into property",
            propertyAt(propertyIndex).getName(), " of", typeImpl->getURI(), "#",
            typeImpl->getName());
}

void DataObjectImpl::typeCheck(const Property& property, const Type& objectType) {
  const Type& propertyType = property.getType();
  if (propertyType.equals(objectType)) return;
  const DataFactoryImpl* factory = static_cast<DataFactoryImpl*>(getDataFactory());
  const TypeImpl* registered = factory->findType(objectType.getURI(), objectType.getName());
  if (registered != nullptr) {
    for (const Type* base = registered->getBaseType(); base != nullptr;
         base = base->getBaseType()) {
      if (propertyType.equals(*base)) return;
    }
    const PropertyImpl* own = findPropertyImpl(getPropertyIndex(property));
    for (unsigned int i = 0; own != nullptr && i < own->getSubstitutionCount(); ++i) {
      const Type* substitute = own->getSubstitutionType(i);
      if (substitute != nullptr && substitute->equals(objectType)) return;
    }
  }
  SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("TypeCheck"),
            "Insertion of object of incompatible type", objectType.getURI(), "#",
            objectType.getName(), " into property of type", propertyType.getURI(), "#",
            propertyType.getName());
}

DataObjectImpl* DataObjectImpl::rootObject() {
  DataObjectImpl* root = this;
  while (root->containerObject != nullptr) root = root->containerObject;
  return root;
}

void DataObjectImpl::setDataObject(const Property& property, DataObjectPtr value,
                                   bool updateSequence) {
  const unsigned int propertyIndex = resolvePropertyIndex(property);
  DataObjectImplPtr object = implOf(value);
  if (object != nullptr) {
    checkFactory(value, propertyIndex);
    typeCheck(property, value->getType());
  }
  checkPropertyIndex(propertyIndex);
  if (property.isReference() && object != nullptr && rootObject() != object->rootObject()) {
    SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("setDataObject"),
              "Set of a reference to an object outside the graph");
  }
  if (property.isMany()) {
    SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("setDataObject"),
              "Set operation on a many valued property:", property.getName());
  }
  if (property.isReadOnly()) {
    SDO_THROW(SDOUnsupportedOperationException, "setDataObject", property.getName(),
              "is read-only.");
  }
  const bool contains = property.isContainment() && object != nullptr;
  if (contains) {
    // An object cannot contain itself or one of its containers: the tree would become a loop.
    for (DataObjectImpl* up = this; up != nullptr; up = up->containerObject) {
      if (up == object) {
        SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("setDataObject"),
                  "Insertion of an object into its own contents:", property.getName());
      }
    }
  }
  auto renewSetting = [&] {
    if (!updateSequence || ownSequence == nullptr) return;
    ownSequence->removeAll(property);
    ownSequence->push(propertyAt(propertyIndex), 0);
  };
  auto entry = findEntry(propertyIndex);
  if (entry != valueEntries.end() && entry->holder == object) {
    // The same value again: its links stay as they are, its sequence setting is renewed.
    noteChange(property);
    return renewSetting();
  }
  // A contained object moves: it leaves the entry or list that held it so far.
  if (contains && object->containerObject != nullptr) {
    object->containerObject->releaseChild(object);
    entry = findEntry(propertyIndex);
  }
  const bool hadEntry = entry != valueEntries.end();
  if (hadEntry) {
    DataObjectImplPtr old = entry->holder;
    if (old != nullptr) {
      if (property.isReference()) {
        old->removeReferrer(this, property);
      } else {
        old->noteDeletion();
        if (old->containerObject == this) {
          old->setContainerObject(nullptr);
          old->bindChangeSummary();
        }
      }
    }
    noteChange(property);
    entry = findEntry(propertyIndex);
    if (entry != valueEntries.end()) {
      entry->holder = object;
    } else {
      valueEntries.emplace_back(propertyIndex, object);
    }
    if (old != nullptr && property.isReference()) forgetHolder(old);
  }
  if (object != nullptr) {
    if (property.isReference()) {
      object->addReferrer(this, propertyAt(propertyIndex));
    } else if (property.isContainment()) {
      object->setContainerObject(this);
      object->bindChangeSummary();
      noteCreation(object, this, property);
    }
  }
  if (!hadEntry) {
    noteChange(property);
    valueEntries.emplace_back(propertyIndex, object);
  }
  renewSetting();
}

void DataObjectImpl::setDataObject(const Property& property, DataObjectPtr value) {
  setDataObject(property, value, false);
}
void DataObjectImpl::setDataObject(unsigned int propertyIndex, DataObjectPtr value,
                                   bool updateSequence) {
  setDataObject(getProperty(propertyIndex), value, updateSequence);
}
void DataObjectImpl::setDataObject(unsigned int propertyIndex, DataObjectPtr value) {
  setDataObject(propertyIndex, value, false);
}
void DataObjectImpl::setDataObject(const SDOString& path, DataObjectPtr value,
                                   bool updateSequence) {
  const PathTarget target = locatePath(this, path, PathOperation::SetDataObject);
  DataObjectImpl* object = target.first;
  const SDOString& step = target.second;
  const PropertyImpl* property = object->findPropertyImpl(step);
  if (property == nullptr && object->typeImpl->isOpenType() && value != nullptr) {
    property = &object->defineDataObject(step, value->getType());
  }
  if (property == nullptr) {
    SDO_THROW(SDOPathNotFoundException, SDO_QUOTED("setDataObject"), "Path not valid:", path);
  }
  if (property->isReadOnly()) {
    SDO_THROW(SDOUnsupportedOperationException, "setDataObject", property->getName(),
              "is read-only.");
  }
  if (!holdsList(*property)) return object->setDataObject(*property, value, updateSequence);
  DataObjectList& list = object->getList(*property);
  int index = -1;
  if (hasSelector(step)) resolveStep(object, step, &index);
  if (index >= 0) {
    list.setDataObject(static_cast<unsigned int>(index), value);
  } else {
    list.append(value);
  }
}
void DataObjectImpl::setDataObject(const SDOString& path, DataObjectPtr value) {
  setDataObject(path, value, false);
}
void DataObjectImpl::setDataObject(const char* path, DataObjectPtr value, bool updateSequence) {
  setDataObject(pathText(path), value, updateSequence);
}
void DataObjectImpl::setDataObject(const char* path, DataObjectPtr value) {
  setDataObject(pathText(path), value, false);
}

// ---------------------------------------------------------------------------------------------
// Creating objects and lists

DataObjectPtr DataObjectImpl::createDataObject(const Property& property, const char* typeURI,
                                               const char* typeName) {
  if (!property.isContainment()) {
    SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("createDataObject"),
              "Create data object on non-containment property:", property.getName());
  }
  const unsigned int propertyIndex = getPropertyIndex(property);
  if (holdsList(property)) {
    // The list makes this object the container of the new (uncontained) element and notes
    // its creation.
    DataObjectPtr created = getDataFactory()->create(typeURI, typeName);
    listFor(property, propertyIndex).append(created);
    return created;
  }
  if (property.isReadOnly()) {
    SDO_THROW(SDOUnsupportedOperationException, "unset", property.getName(), "is read-only.");
  }
  // Made before the old value goes, so that a failed creation leaves the property as it was.
  DataObjectPtr createdPtr = getDataFactory()->create(typeURI, typeName);
  DataObjectImpl* created = implOf(createdPtr);
  if (ownSequence != nullptr) ownSequence->removeAll(property);
  releaseProperty(propertyIndex, false);
  created->setContainerObject(this);
  created->bindChangeSummary();
  noteCreation(created, this, property);
  noteChange(property);
  valueEntries.emplace_back(propertyIndex, created);
  if (ownSequence != nullptr) ownSequence->push(propertyAt(propertyIndex), 0);
  return createdPtr;
}

DataObjectPtr DataObjectImpl::createDataObject(const Property& property) {
  const Type& type = property.getType();
  return createDataObject(property, type.getURI(), type.getName());
}
DataObjectPtr DataObjectImpl::createDataObject(unsigned int propertyIndex) {
  return createDataObject(getProperty(propertyIndex));
}
DataObjectPtr DataObjectImpl::createDataObject(const SDOString& name) {
  return createDataObject(getProperty(name));
}
DataObjectPtr DataObjectImpl::createDataObject(const char* name) {
  return createDataObject(pathText(name));
}

DataObjectListImpl& DataObjectImpl::listFor(const Property& property, unsigned int propertyIndex) {
  auto entry = findEntry(propertyIndex);
  if (entry != valueEntries.end() && entry->holder != nullptr &&
      entry->holder->ownedList != nullptr) {
    return *entry->holder->ownedList;
  }
  DataObjectImplPtr holder = newHolder(SdoUri, "DataObject");
  const Type& elementType = property.getType();
  holder->ownedList = new DataObjectListImpl(getDataFactory(), this, propertyIndex,
                                             elementType.getURI(), elementType.getName());
  entry = findEntry(propertyIndex);
  if (entry != valueEntries.end()) {
    entry->holder = holder;
  } else {
    valueEntries.emplace_back(propertyIndex, holder);
  }
  return *holder->ownedList;
}

DataObjectList& DataObjectImpl::getList(const Property& property) {
  if (!holdsList(property)) {
    SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("getList"),
              "Get list not available on single valued property:", property.getName());
  }
  return listFor(property, resolvePropertyIndex(property));
}
DataObjectList& DataObjectImpl::getList(unsigned int propertyIndex) {
  return getList(getProperty(propertyIndex));
}
DataObjectList& DataObjectImpl::getList(const SDOString& path) {
  const PathTarget target = locatePath(this, path, PathOperation::GetList);
  DataObjectImpl* object = target.first;
  const SDOString& step = target.second;
  if (step.empty()) return object->getList();
  const PropertyImpl* property = object->findPropertyImpl(step);
  if (property == nullptr && object->typeImpl->isOpenType()) {
    property = &object->defineList(step);
  }
  if (property == nullptr) {
    SDO_THROW(SDOPathNotFoundException, SDO_QUOTED("getList"), "Invalid path:", path);
  }
  return object->getList(*property);
}
DataObjectList& DataObjectImpl::getList(const char* path) { return getList(pathText(path)); }
DataObjectList& DataObjectImpl::getList() {
  if (typeImpl->isFromList()) return getList("values");
  if (ownedList == nullptr) {
    SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("getList"),
              "Get list not available on an object that holds no list:", typeImpl->getName());
  }
  return *ownedList;
}
DataObjectListImpl* DataObjectImpl::listImpl() {
  return static_cast<DataObjectListImpl*>(&getList());
}

// ---------------------------------------------------------------------------------------------
// Null and set state

void DataObjectImpl::setNull(unsigned int propertyIndex) {
  PropertyImpl& property = writableSingle(
      propertyIndex, "Setting a list to null is not supported:", SDO_QUOTED("setNull"), "setNull");
  auto entry = findEntry(propertyIndex);
  if (entry != valueEntries.end() && entry->holder != nullptr && property.getType().isDataType()) {
    DataObjectImplPtr holder = entry->holder;
    noteChange(propertyIndex);
    holder->setNull();
    return;
  }
  // The null marker goes on a holder of the property's own type; an object value is released
  // first, never marked itself (it may be referenced or contained elsewhere).
  if (entry != valueEntries.end()) releaseProperty(propertyIndex, false);
  noteChange(propertyIndex);
  const Type& type = property.getType();
  DataObjectImplPtr holder = new DataObjectImpl(factoryRef, type);
  holder->setContainerObject(this);
  holder->bindChangeSummary();
  holder->setNull();
  valueEntries.emplace_back(propertyIndex, holder);
}
void DataObjectImpl::setNull(const Property& property) { setNull(getPropertyIndex(property)); }
void DataObjectImpl::setNull(const SDOString& path) {
  const PathTarget target = locatePath(this, path, PathOperation::SetNull);
  DataObjectImpl* object = target.first;
  SDOString step = target.second;
  if (object == nullptr) return;
  if (step.empty()) {
    // The path addresses an object: its container's property named by the last step.
    SDOString text = cleanPath(path);
    while (!text.empty() && text.back() == '/') text.pop_back();
    step = text.substr(text.find_last_of('/') == SDOString::npos ? 0 : text.find_last_of('/') + 1);
    object = object->containerObject;
    if (object == nullptr) return;
  }
  const PropertyImpl* property = object->findPropertyImpl(step);
  if (property == nullptr) {
    if (object->typeImpl->isOpenType()) {
      SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("setNull"),
                "Cannot set unassigned open property to null:", step);
    }
    SDO_THROW(SDOPropertyNotFoundException, SDO_QUOTED("setNull"), "Property Not Found:", step);
  }
  if (property->isReadOnly()) {
    SDO_THROW(SDOUnsupportedOperationException, "setNull", property->getName(), "is read-only.");
  }
  object->setNull(*property);
}
void DataObjectImpl::setNull(const char* path) { setNull(pathText(path)); }

bool DataObjectImpl::isNull(unsigned int propertyIndex) {
  checkPropertyIndex(propertyIndex);
  if (holdsList(propertyAt(propertyIndex))) return false;
  auto entry = findEntry(propertyIndex);
  if (entry == valueEntries.end()) return false;
  // An entry left empty by setDataObject(..., null) is null as well.
  return entry->holder == nullptr || entry->holder->nullMarker;
}
bool DataObjectImpl::isNull(const Property& property) { return isNull(getPropertyIndex(property)); }
bool DataObjectImpl::isNull(const SDOString& path) {
  try {
    const PathTarget target = locatePath(this, path, PathOperation::IsNull);
    DataObjectImpl* object = target.first;
    const SDOString& step = target.second;
    if (step.empty()) return object->isNull();
    if (hasSelector(step)) {
      DataObjectImpl* element = resolveStep(object, step);
      return element != nullptr && element->isNull();
    }
    return object->isNull(object->getProperty(step));
  }
  SDO_CATCH_LOCATE(SDO_QUOTED("isNull"))
}
bool DataObjectImpl::isNull(const char* path) { return isNull(pathText(path)); }

bool DataObjectImpl::isSet(const Property& property, unsigned int propertyIndex) {
  auto entry = findEntry(propertyIndex);
  if (entry == valueEntries.end()) return false;
  if (!holdsList(property)) return true;
  const DataObjectImpl* holder = entry->holder;
  return holder == nullptr || holder->ownedList == nullptr || holder->ownedList->size() > 0;
}
bool DataObjectImpl::isSet(const Property& property) {
  return isSet(property, getPropertyIndex(property));
}
bool DataObjectImpl::isSet(unsigned int propertyIndex) {
  return isSet(getProperty(propertyIndex), propertyIndex);
}
bool DataObjectImpl::isSet(const SDOString& path) {
  const PathTarget target = locatePath(this, path, PathOperation::IsSet);
  return target.first->isSet(target.first->getProperty(target.second));
}
bool DataObjectImpl::isSet(const char* path) { return isSet(pathText(path)); }

bool DataObjectImpl::hasValue(const Property& property) {
  return property.isDefaulted() || isSet(property);
}
bool DataObjectImpl::hasValue(unsigned int propertyIndex) {
  return hasValue(getProperty(propertyIndex));
}
bool DataObjectImpl::hasValue(const SDOString& path) {
  const PathTarget target = locatePath(this, path, PathOperation::HasValue);
  return target.first->hasValue(target.first->getProperty(target.second));
}
bool DataObjectImpl::hasValue(const char* path) { return hasValue(pathText(path)); }

void DataObjectImpl::unset(const Property& property) {
  if (property.isReadOnly()) {
    SDO_THROW(SDOUnsupportedOperationException, "unset", property.getName(), "is read-only.");
  }
  if (ownSequence != nullptr) ownSequence->removeAll(property);
  releaseProperty(getPropertyIndex(property), true);
}
void DataObjectImpl::unset(unsigned int propertyIndex) { unset(getProperty(propertyIndex)); }
void DataObjectImpl::unset(const SDOString& path) {
  const PathTarget target = locatePath(this, path, PathOperation::Unset);
  target.first->unset(target.first->getProperty(target.second));
}
void DataObjectImpl::unset(const char* path) { unset(pathText(path)); }

void DataObjectImpl::unsetAll() {
  while (!valueEntries.empty()) {
    const unsigned int index = valueEntries.front().propertyIndex;
    unset(index);
    // A list keeps its (now empty) entry: drop it so that the loop ends.
    if (!valueEntries.empty() && valueEntries.front().propertyIndex == index) {
      eraseEntry(valueEntries.begin());
    }
  }
}

void DataObjectImpl::releaseProperty(unsigned int propertyIndex, bool dropOpenProperty) {
  const PropertyImpl& property = propertyAt(propertyIndex);
  const bool many = holdsList(property);
  auto entry = findEntry(propertyIndex);
  if (entry != valueEntries.end()) {
    DataObjectImplPtr holder = entry->holder;
    if (holder == nullptr) {
      noteChange(propertyIndex);
      eraseEntry(propertyIndex);
    } else if (property.getType().isDataType() || property.isContainment()) {
      holder->dropReferrers();
      if (many) {
        noteChange(propertyIndex);
        clearList(*holder);
      } else {
        // The old value is saved while the entry still holds it.
        noteChange(propertyIndex);
        holder->noteDeletion();
        eraseEntry(propertyIndex);
      }
    } else {  // a reference
      noteChange(propertyIndex);
      if (!many) holder->removeReferrer(this, property);
      eraseEntry(propertyIndex);
    }
  }
  if (dropOpenProperty && typeImpl->isOpenType() && propertyIndex >= firstOpenIndex) {
    eraseEntry(propertyIndex);
    removeOpenProperty(propertyIndex);
  }
}

void DataObjectImpl::clearList(DataObjectImpl& listHolder) {
  DataObjectListImpl* list = listHolder.ownedList;
  if (list == nullptr) return;
  // From the end, so that each removal is constant time.
  for (int i = list->size(); i > 0; --i) list->remove(static_cast<unsigned int>(i - 1));
}

// ---------------------------------------------------------------------------------------------
// User data, sequences, change summaries

void DataObjectImpl::setUserData(void* value) { userDataBlock = value; }
void* DataObjectImpl::getUserData() {
  return userDataBlock == NoUserData ? nullptr : userDataBlock;
}

void DataObjectImpl::setUserData(const Property& property, void* value) {
  DataObjectImpl* holder = findHolder(property);
  if (holder != nullptr) holder->setUserData(value);
}
void DataObjectImpl::setUserData(unsigned int propertyIndex, void* value) {
  setUserData(getProperty(propertyIndex), value);
}
void DataObjectImpl::setUserData(const SDOString& path, void* value) {
  DataObjectImpl* holder = userDataHolder(path, PathOperation::SetUserData);
  if (holder != nullptr) holder->setUserData(value);
}
void DataObjectImpl::setUserData(const char* path, void* value) {
  setUserData(pathText(path), value);
}
void* DataObjectImpl::getUserData(const Property& property) {
  DataObjectImpl* holder = findHolder(property);
  return holder == nullptr ? nullptr : holder->getUserData();
}
void* DataObjectImpl::getUserData(unsigned int propertyIndex) {
  return getUserData(getProperty(propertyIndex));
}
void* DataObjectImpl::getUserData(const SDOString& path) {
  DataObjectImpl* holder = userDataHolder(path, PathOperation::GetUserData);
  return holder == nullptr ? nullptr : holder->getUserData();
}
void* DataObjectImpl::getUserData(const char* path) { return getUserData(pathText(path)); }

DataObjectImpl* DataObjectImpl::userDataHolder(const SDOString& path, PathOperation operation) {
  const PathTarget target = locatePath(this, path, operation);
  DataObjectImpl* object = target.first;
  const SDOString& step = target.second;
  if (step.empty()) return object;
  if (hasSelector(step)) return resolveStep(object, step);
  return object->findHolder(object->getProperty(step));
}

SequencePtr DataObjectImpl::getSequence() { return SequencePtr(ownSequence); }
SequenceImpl* DataObjectImpl::sequenceImpl() { return ownSequence; }
SequencePtr DataObjectImpl::getSequence(const Property& property) {
  return getDataObject(property)->getSequence();
}
SequencePtr DataObjectImpl::getSequence(unsigned int propertyIndex) {
  return getDataObject(propertyIndex)->getSequence();
}
SequencePtr DataObjectImpl::getSequence(const SDOString& path) {
  return getDataObject(path)->getSequence();
}
SequencePtr DataObjectImpl::getSequence(const char* path) { return getSequence(pathText(path)); }

ChangeSummaryImpl* DataObjectImpl::loggingSummary() {
  // The one place the change summary plugs into: the summary of this object or of its
  // nearest change-summary container, when it is logging.
  ChangeSummaryImpl* summary = static_cast<ChangeSummaryImpl*>(getChangeSummary());
  return summary != nullptr && summary->isLogging() ? summary : nullptr;
}

ChangeSummary* DataObjectImpl::getChangeSummary() {
  // Found by walking up (self included) rather than through changeSummaryOwner, which the
  // contents of a detached object keep pointing at their former summary.
  for (DataObjectImpl* up = this; up != nullptr; up = up->containerObject) {
    if (up->ownChangeSummary != nullptr) return up->ownChangeSummary;
  }
  return nullptr;
}
ChangeSummary* DataObjectImpl::getChangeSummary(const Property& property) {
  DataObjectImpl* holder = findHolder(property);
  return holder == nullptr ? nullptr : holder->getChangeSummary();
}
ChangeSummary* DataObjectImpl::getChangeSummary(unsigned int propertyIndex) {
  DataObjectImpl* holder = findHolder(propertyIndex);
  return holder == nullptr ? nullptr : holder->getChangeSummary();
}
ChangeSummary* DataObjectImpl::getChangeSummary(const SDOString& path) {
  DataObjectImpl* object = findObjectAtPath(path);
  return object == nullptr ? nullptr : object->getChangeSummary();
}
ChangeSummary* DataObjectImpl::getChangeSummary(const char* path) {
  return getChangeSummary(pathText(path));
}

void DataObjectImpl::noteChange(unsigned int propertyIndex) {
  if (loggingSummary() != nullptr) noteChange(propertyAt(propertyIndex));
}
void DataObjectImpl::noteChange(const Property& property) {
  ChangeSummaryImpl* summary = loggingSummary();
  if (summary != nullptr) summary->recordChange(this, property);
}
void DataObjectImpl::noteDeletion() {
  // Value holders, list holders and null markers are not objects of the tree.
  if (containerObject == nullptr || typeImpl->isDataType() || ownedList != nullptr || nullMarker) {
    return;
  }
  ChangeSummaryImpl* summary = loggingSummary();
  if (summary == nullptr) return;
  const Property* property = containerObject->containmentOf(this, nullptr);
  // An object its container does not hold is not part of the tree: nothing to record.
  if (property == nullptr) return;
  summary->recordDeletion(this, containerObject, *property, pathFromRoot(), true);
}
void DataObjectImpl::noteCreation(DataObjectImpl* created, DataObjectImpl* container,
                                  const Property& property) {
  ChangeSummaryImpl* summary = loggingSummary();
  if (summary != nullptr) summary->recordCreation(created, container, property);
}

void DataObjectImpl::bindChangeSummary() {
  changeSummaryOwner = nullptr;
  if (typeImpl->isChangeSummaryType()) return;
  for (DataObjectImpl* up = containerObject; up != nullptr; up = up->containerObject) {
    if (up->typeImpl->isChangeSummaryType()) {
      changeSummaryOwner = up;
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Containment and references

DataObjectPtr DataObjectImpl::getContainer() { return containerObject; }

void DataObjectImpl::setContainerObject(DataObjectImpl* container) { containerObject = container; }

PropertyImpl* DataObjectImpl::containmentOf(const DataObjectImpl* child, unsigned int* position) {
  for (const rdo& entry : valueEntries) {
    PropertyImpl& property = propertyAt(entry.propertyIndex);
    if (property.isReference() || entry.holder == nullptr) continue;
    if (!holdsList(property)) {
      if (entry.holder == child) {
        if (position != nullptr) *position = 0;
        return &property;
      }
      continue;
    }
    // Membership is constant time; only the position needs a walk of the list.
    const DataObjectListImpl* list = entry.holder->ownedList;
    if (list == nullptr || !list->contains(child)) continue;
    if (position != nullptr) {
      int i = 0;
      while (i < list->size() && implOf((*list)[i]) != child) ++i;
      *position = static_cast<unsigned int>(i);
    }
    return &property;
  }
  return nullptr;
}

const Property& DataObjectImpl::getContainmentProperty() {
  PropertyImpl* property =
      containerObject == nullptr ? nullptr : containerObject->containmentOf(this, nullptr);
  if (property == nullptr) {
    SDO_THROW(SDOPropertyNotFoundException, SDO_QUOTED("getContainmentProperty"),
              "Object cannot find its containment property");
  }
  return *property;
}

bool DataObjectImpl::releaseChild(DataObjectImpl* child) {
  unsigned int position = 0;
  const PropertyImpl* property = containmentOf(child, &position);
  if (property == nullptr) return false;
  DataObjectImplPtr keep = child;
  child->noteDeletion();
  noteChange(*property);
  auto entry = findEntry(getPropertyIndex(*property));
  if (holdsList(*property)) {
    entry->holder->ownedList->remove(position);
  } else {
    eraseEntry(entry);
  }
  child->setContainerObject(nullptr);
  child->bindChangeSummary();
  return true;
}

void DataObjectImpl::detach() {
  dropReferrers();
  if (containerObject != nullptr) containerObject->releaseChild(this);
}

void DataObjectImpl::addReferrer(DataObject* referrer, const Property& property) {
  referrers.push_back({referrer, &property});
}

void DataObjectImpl::removeReferrer(DataObject* referrer, const Property& property) {
  referrers.remove_if([&](const Referrer& r) {
    return r.object == referrer && sameName(*r.property, property.getName());
  });
}

void DataObjectImpl::dropReferrers() {
  if (referrers.empty()) return;
  // Stay alive while the referrers let go (not while being destroyed: nothing is counted then).
  DataObjectImplPtr keep = getRefCount() > 0 ? this : nullptr;
  std::list<Referrer> pending;
  pending.swap(referrers);
  // Internal clean-up: a read-only reference is cleared as well.
  for (const Referrer& r : pending) {
    DataObjectImpl* referrer = implOf(r.object);
    if (referrer->ownSequence != nullptr) referrer->ownSequence->removeAll(*r.property);
    referrer->releaseProperty(referrer->getPropertyIndex(*r.property), true);
  }
}

const char* DataObjectImpl::pathFromRoot() {
  std::vector<std::string> steps;
  for (DataObjectImpl* object = this; object->containerObject != nullptr;
       object = object->containerObject) {
    unsigned int position = 0;
    const PropertyImpl* property = object->containerObject->containmentOf(object, &position);
    if (property == nullptr) {
      SDO_THROW(SDOPropertyNotFoundException, SDO_QUOTED("getContainmentProperty"),
                "Object cannot find its containment property");
    }
    std::string step = property->getName();
    if (holdsList(*property)) step += "." + std::to_string(position);
    steps.push_back(std::move(step));
  }
  pathTextBuffer = "#/";
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
    if (step != steps.rbegin()) pathTextBuffer += "/";
    pathTextBuffer += *step;
  }
  return pathTextBuffer.c_str();
}

// ---------------------------------------------------------------------------------------------
// Open properties

const PropertyImpl& DataObjectImpl::addOpenProperty(const SDOString& name, const Type& type) {
  openPropertyList.emplace_back(*typeImpl, name.c_str(), implOf(type), false, false,
                                !type.isDataType());
  return openPropertyList.back();
}

const PropertyImpl& DataObjectImpl::addOpenPropertyForValue(const SDOString& name,
                                                            const SDOValue& value) {
  return addOpenProperty(name, getDataFactory()->getType(SdoUri, value.getKindName()));
}

#define SDO_OPEN_DEFINER(Kind, typeText)                                       \
  const PropertyImpl& DataObjectImpl::define##Kind(const SDOString& name) {    \
    return addOpenProperty(name, getDataFactory()->getType(SdoUri, typeText)); \
  }
SDO_OPEN_DEFINER_KINDS(SDO_OPEN_DEFINER)
#undef SDO_OPEN_DEFINER

const PropertyImpl& DataObjectImpl::defineDataObject(const SDOString& name, const Type& type) {
  return addOpenProperty(name, type);
}
const PropertyImpl& DataObjectImpl::defineDataObject(const SDOString& name, const char* typeURI,
                                                     const char* typeName) {
  return addOpenProperty(name, getDataFactory()->getType(typeURI, typeName));
}
const PropertyImpl& DataObjectImpl::defineList(const SDOString& name) {
  const Type& elements = getDataFactory()->getType(SdoUri, "OpenDataObject");
  openPropertyList.emplace_back(*typeImpl, name.c_str(), implOf(elements), true, false, true);
  return openPropertyList.back();
}

void DataObjectImpl::retypeOpenProperty(unsigned int propertyIndex, const Type& type) {
  if (propertyIndex < firstOpenIndex || propertyIndex - firstOpenIndex >= openPropertyList.size()) {
    return;
  }
  auto old = std::next(openPropertyList.begin(), propertyIndex - firstOpenIndex);
  openPropertyList.emplace(old, *typeImpl, old->getName(), implOf(type), old->isMany(),
                           old->isReadOnly(), old->isContainment());
  openPropertyList.erase(old);
}

void DataObjectImpl::removeOpenProperty(unsigned int propertyIndex) {
  if (propertyIndex < firstOpenIndex || propertyIndex - firstOpenIndex >= openPropertyList.size()) {
    return;
  }
  openPropertyList.erase(std::next(openPropertyList.begin(), propertyIndex - firstOpenIndex));
  // Later open properties move down one index; their values and lists move with them.
  for (rdo& entry : valueEntries) {
    if (entry.propertyIndex <= propertyIndex) continue;
    --entry.propertyIndex;
    if (entry.holder != nullptr && entry.holder->ownedList != nullptr) {
      entry.holder->ownedList->decrementPropertyIndex();
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The diagnostic dump

std::ostream& DataObjectImpl::printSelf(std::ostream& os) {
  dump(os, this, 0);
  return os;
}

void DataObjectImpl::dump(std::ostream& os, DataObjectImpl* object, int level) {
  os << ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> start of DO" << std::endl;
  if (object == nullptr) return;
  const Type& type = object->getType();
  indent(os, level);
  os << "DataObject type: " << type.getURI() << "#" << type.getName() << std::endl;
  ++level;
  const PropertyList properties = object->getInstanceProperties();
  for (unsigned int k = 0; k < properties.size(); ++k) {
    const Property& property = properties[static_cast<int>(k)];
    const Type& propertyType = property.getType();
    indent(os, level);
    os << "Property: " << property.getName() << std::endl;
    indent(os, level);
    os << "Property Type: " << propertyType.getURI() << "#" << propertyType.getName() << std::endl;
    if (!object->isSet(property)) {
      indent(os, level);
      os << "Property Value: not set" << std::endl;
    } else if (property.isMany()) {
      ++level;
      DataObjectList& list = object->getList(property);
      for (int j = 0; j < list.size(); ++j) {
        indent(os, level);
        os << "Value " << j << std::endl;
        ++level;
        dumpValue(os, property, implOf(list[static_cast<unsigned int>(j)]), level);
        --level;
        os << std::endl;
      }
      --level;
    } else if (propertyType.isDataType()) {
      const char* text = object->getCString(property);
      indent(os, level);
      os << "Property Value: " << (text == nullptr ? "" : text) << std::endl;
    } else {
      ++level;
      dumpValue(os, property, implOf(object->getDataObject(property)), level);
      --level;
    }
  }
  os << "<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<< end of do" << std::endl;
}

void DataObjectImpl::dumpValue(std::ostream& os, const Property& property, DataObjectImpl* value,
                               int level) {
  if (!property.isReference()) return dump(os, value, level);
  indent(os, level);
  os << "Reference Value: " << (value == nullptr ? "" : value->pathFromRoot()) << std::endl;
}

}  // namespace commonj::sdo

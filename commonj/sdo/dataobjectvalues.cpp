// The data object's primitive values: reads and writes by index and path, lengths, and the
// accessors of value holders.
#include "commonj/sdo/dataobjectimpl.h"

#include <string>

#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/dataobjectinternal.h"
#include "commonj/sdo/dataobjectlistimpl.h"
#include "commonj/sdo/dataobjectpath.h"
#include "commonj/sdo/sequenceimpl.h"
#include "commonj/sdo/valuekinds.h"

namespace commonj::sdo {

using namespace internal;

namespace {

// The length table of getLength, by type; text and byte lengths come from the caller.
template <typename TextLength, typename BytesLength>
unsigned int lengthOf(Type::Types type, TextLength textLength, BytesLength bytesLength) {
  // Fixed lengths depend only on the type, not on the value: a Boolean property reports 5 and a
  // Double 32 even when unset. The text and bytes callbacks run only for their own cases, so a
  // numeric property never triggers a text read. A type not listed here, such as a data-object
  // type, gives 0.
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

// What the typed reads and writes of one kind of the kind table need: the C++ type, the
// commonj.sdo type of the holder a setter creates, the zero form (read of a null value), the
// value read from an SDOValue, the property default, and the SDOValue a setter stores.
#define SDO_VALUE_KIND(Kind, T, typeText, Arg, zeroValue)                                     \
  struct Kind##Value {                                                                        \
    using Type = T;                                                                           \
    static constexpr const char* typeName = typeText;                                         \
    static T zero() { return zeroValue; }                                                     \
    static T read(const SDOValue& value) { return value.get##Kind(); }                        \
    static T fallback(const PropertyImpl& property) { return property.get##Kind##Default(); } \
    static SDOValue store(T value) { return SDOValue(static_cast<Arg>(value)); }              \
  };
// Expands SDO_VALUE_KIND once per entry of the read kind table, giving one KindValue struct per
// kind. readValue, the write families and the holder accessors below are all built on these
// structs.
SDO_READ_KINDS(SDO_VALUE_KIND)
#undef SDO_VALUE_KIND

// A typed read of the value an index or path addresses: the zero form for a null value, the
// property default for an unset one, the converted value otherwise.
template <class K, class Address>
typename K::Type readValue(DataObjectImpl& object, const Address& address) {
  // Needs no initial value here: every getSDOValue overload writes this pointer before it does
  // anything else.
  PropertyImpl* propertyForDefault;
  const SDOValue& value = object.getSDOValue(address, &propertyForDefault);
  // Null is tested before set, so a value marked null reads as the kind's zero form and never as
  // the property default.
  if (value.isNull()) return K::zero();
  // An unset value falls back to the default of the property that getSDOValue reported. When no
  // property was reported, as for an uncontained holder, the unset value itself is converted.
  if (!value.isSet() && propertyForDefault != nullptr) return K::fallback(*propertyForDefault);
  return K::read(value);
}

// The buffer reads (wide text and bytes) with the same three cases.
#define SDO_BUFFER_KIND(Kind, E, typeText)                                                 \
  struct Kind##Buffer {                                                                    \
    using Element = E;                                                                     \
    static unsigned int read(const SDOValue& value, E* buf, unsigned int max) {            \
      return value.get##Kind(buf, max);                                                    \
    }                                                                                      \
    static unsigned int fallback(const PropertyImpl& property, E* buf, unsigned int max) { \
      return property.get##Kind##Default(buf, max);                                        \
    }                                                                                      \
  };
// Same expansion as for the value kinds, giving one KindBuffer struct per buffer kind (wide text
// and bytes).
SDO_BUFFER_KINDS(SDO_BUFFER_KIND)
#undef SDO_BUFFER_KIND

template <class K, class Address>
unsigned int readBuffer(DataObjectImpl& object, const Address& address, typename K::Element* buf,
                        unsigned int max) {
  PropertyImpl* propertyForDefault;
  const SDOValue& value = object.getSDOValue(address, &propertyForDefault);
  // A null value copies nothing and reports length 0; buf is left untouched.
  if (value.isNull()) return 0;
  if (!value.isSet() && propertyForDefault != nullptr) {
    return K::fallback(*propertyForDefault, buf, max);
  }
  return K::read(value, buf, max);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Reading and writing primitive values

const SDOValue& DataObjectImpl::getSDOValue(unsigned int propertyIndex,
                                            PropertyImpl** propertyForDefault) {
  *propertyForDefault = nullptr;
  // The index is checked before propertyAt reads it.
  checkPropertyIndex(propertyIndex);
  PropertyImpl& property = propertyAt(propertyIndex);
  // Lists have no single value, so a many-valued property is refused before its value entries are
  // looked at.
  if (holdsList(property)) {
    SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("DataObjectImpl::getSDOValue"),
              "Get value not available on many valued property:", property.getName());
  }
  // A holder marked null wins over its stored value. Otherwise the holder answers for itself and
  // may report its containing property for the default.
  auto entry = findEntry(propertyIndex);
  if (entry != valueEntries.end() && entry->holder != nullptr) {
    if (entry->holder->nullMarker) return SDOValue::nullValue;
    return entry->holder->getSDOValue(propertyForDefault);
  }
  // With no holder, a property that still counts as set reads as null. Only a property that is
  // truly unset reports itself for the default.
  if (isSet(property, propertyIndex)) return SDOValue::nullValue;
  *propertyForDefault = &property;
  return SDOValue::unsetValue;
}

const SDOValue& DataObjectImpl::getSDOValue(const Property& property,
                                            PropertyImpl** propertyForDefault) {
  // Maps the property to its index and takes the index path.
  return getSDOValue(getPropertyIndex(property), propertyForDefault);
}

// A holder's own value. When it is unset and the holder has a container, the containment property
// that containerObject reports becomes the source of the default.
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
    // The GetValue rule filters the path and throws "Object not found" when the walk reaches
    // nothing, so object is never null below.
    const PathTarget target = locatePath(this, path, PathOperation::GetValue);
    DataObjectImpl* object = target.first;
    const SDOString& step = target.second;
    // An empty last step means the path named an object itself, for example "#" or a path ending
    // in "/", so that object's held value is read.
    if (step.empty()) return object->getSDOValue(propertyForDefault);
    // The fast case: a plain name of a single-valued property is read by property without any list
    // lookup.
    if (!hasSelector(step)) {
      PropertyImpl* property = object->findPropertyImpl(step);
      if (property != nullptr && !holdsList(*property)) {
        return object->getSDOValue(*property, propertyForDefault);
      }
    }
    // Everything else is handed to resolveStep through selectValueElement: a selector, a
    // many-valued property, or an undefined name. An undefined name makes resolveStep throw
    // property not found; an empty selection throws index out of range with the path.
    return selectValueElement(object, step, path)->getSDOValue(propertyForDefault);
  }
  SDO_CATCH_LOCATE(SDO_QUOTED("getSDOValue"))
}

void DataObjectImpl::setSDOValue(unsigned int propertyIndex, const SDOValue& value,
                                 const SDOString& dataType, bool updateSequence) {
  // writableSingle receives the refusal text and function names it uses for a many-valued
  // property.
  const PropertyImpl& property = writableSingle(
      propertyIndex,
      "Set value not available on many valued property:", SDO_QUOTED("DataObjectImpl::setSDOValue"),
      SDO_QUOTED("DataObjectImpl::setSDOValue"));
  auto entry = findEntry(propertyIndex);
  // An object-typed value is replaced, never written in place. Its entry is released and treated
  // as missing, so a fresh primitive holder is created below.
  if (entry != valueEntries.end() && entry->holder != nullptr && !property.getType().isDataType()) {
    // An object value is replaced, never overwritten: it may be referenced or live elsewhere.
    releaseProperty(propertyIndex, false);
    entry = valueEntries.end();
  }
  if (entry != valueEntries.end() && entry->holder != nullptr) {
    // The existing holder is reused. noteChange runs before the old value is overwritten.
    DataObjectImplPtr holder = entry->holder;
    noteChange(propertyIndex);
    // Clearing the marker first matters because the read path returns nullValue for a marked
    // holder whatever heldValue holds.
    holder->clearNull();
    holder->heldValue = value;
  } else {
    // No entry yet, or one left null by setDataObject: a new primitive value holder.
    DataObjectImplPtr holder = newHolder(SdoUri, dataType.c_str());
    noteChange(propertyIndex);
    holder->heldValue = value;
    // The entry is looked up again rather than reusing entry, which may have been reset to end
    // above. An entry left without a holder then receives the new holder instead of a second entry
    // being appended for the same index.
    entry = findEntry(propertyIndex);
    if (entry != valueEntries.end()) {
      entry->holder = holder;
    } else {
      appendEntry(propertyIndex, holder);
    }
  }
  // Only when asked: every occurrence of the property is removed from the sequence and one is
  // pushed back, leaving exactly one item for it.
  if (updateSequence && ownSequence != nullptr) {
    ownSequence->removeAll(property);
    ownSequence->push(property, 0);
  }
}

void DataObjectImpl::setSDOValue(unsigned int propertyIndex, const SDOValue& value,
                                 const SDOString& dataType) {
  // The plain overloads never update the sequence.
  setSDOValue(propertyIndex, value, dataType, false);
}
void DataObjectImpl::setSDOValue(const Property& property, const SDOValue& value,
                                 const SDOString& dataType, bool updateSequence) {
  // Property overloads resolve the property to its index, then follow the same steps.
  setSDOValue(resolvePropertyIndex(property), value, dataType, updateSequence);
}
void DataObjectImpl::setSDOValue(const Property& property, const SDOValue& value,
                                 const SDOString& dataType) {
  setSDOValue(property, value, dataType, false);
}

void DataObjectImpl::setSDOValue(const SDOString& path, const SDOValue& value,
                                 const SDOString& dataType) {
  try {
    // The SetValue rule filters the path and throws nothing on a failed walk; it returns a null
    // object instead.
    const PathTarget target = locatePath(this, path, PathOperation::SetValue);
    DataObjectImpl* object = target.first;
    const SDOString& step = target.second;
    // A path that reaches no object is silently ignored by every setter.
    if (object == nullptr) return;
    if (step.empty()) {
      // The path named an object itself, so the value goes straight into that object as a holder.
      object->setSDOValue(value);
      return;
    }
    const PropertyImpl* property = object->findPropertyImpl(step);
    // On an open type an unknown name becomes a new open property shaped by the value, so the set
    // still succeeds.
    if (property == nullptr && object->typeImpl->isOpenType()) {
      property = &object->addOpenPropertyForValue(step, value);
    }
    if (property == nullptr) {
      // The refusal text carries no path.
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
      // An element takes the value through the holder overload, which clears its null marker but
      // neither notes a change nor checks the type.
      element->setSDOValue(value);
    } else {
      list.append(value);
    }
  }
  SDO_CATCH_LOCATE(SDO_QUOTED("setSDOValue"))
}

void DataObjectImpl::setSDOValue(const SDOValue& value) {
  // Clearing the marker comes first, so the stored value becomes readable through getSDOValue.
  clearNull();
  heldValue = value;
}

void DataObjectImpl::clearNull() { nullMarker = false; }

// The typed reads of every kind read as one value, by index and by path: through getSDOValue.
#define SDO_READ_FAMILY(Kind, T, sdoType, Arg, zero)                                       \
  T DataObjectImpl::get##Kind(unsigned int i) { return readValue<Kind##Value>(*this, i); } \
  T DataObjectImpl::get##Kind(const SDOString& path) { return readValue<Kind##Value>(*this, path); }
// Expands one index read and one path read per kind, both going through readValue and therefore
// through getSDOValue.
SDO_READ_KINDS(SDO_READ_FAMILY)
#undef SDO_READ_FAMILY

// The scalar setters by index and by path: through setSDOValue.
#define SDO_WRITE_FAMILY(Kind, T, sdoType, Arg, zero)                             \
  void DataObjectImpl::set##Kind(unsigned int propertyIndex, T value) {           \
    setSDOValue(propertyIndex, Kind##Value::store(value), Kind##Value::typeName); \
  }                                                                               \
  void DataObjectImpl::set##Kind(const SDOString& path, T value) {                \
    setSDOValue(path, Kind##Value::store(value), Kind##Value::typeName);          \
  }
SDO_SCALAR_KINDS(SDO_WRITE_FAMILY)
#undef SDO_WRITE_FAMILY

void DataObjectImpl::setCString(unsigned int propertyIndex, const SDOString& value) {
  // Uses the CString kind's type name for a newly created holder.
  setSDOValue(propertyIndex, SDOValue(value), CStringValue::typeName);
}
void DataObjectImpl::setCString(const SDOString& path, const SDOString& value) {
  // Goes through the path setter, so path filtering, open properties and list appending apply as
  // well.
  setSDOValue(path, SDOValue(value), CStringValue::typeName);
}

// The buffer families (wide text and bytes) by index and by path.
#define SDO_BUFFER_FAMILY(Kind, E, typeName)                                                \
  unsigned int DataObjectImpl::get##Kind(unsigned int i, E* buf, unsigned int max) {        \
    return readBuffer<Kind##Buffer>(*this, i, buf, max);                                    \
  }                                                                                         \
  unsigned int DataObjectImpl::get##Kind(const SDOString& path, E* buf, unsigned int max) { \
    return readBuffer<Kind##Buffer>(*this, path, buf, max);                                 \
  }                                                                                         \
  void DataObjectImpl::set##Kind(unsigned int i, const E* value, unsigned int len) {        \
    setSDOValue(i, SDOValue(value, len), typeName);                                         \
  }                                                                                         \
  void DataObjectImpl::set##Kind(const SDOString& path, const E* value, unsigned int len) { \
    setSDOValue(path, SDOValue(value, len), typeName);                                      \
  }
// Four functions per buffer kind: reads go through readBuffer, writes through setSDOValue with a
// length-bounded SDOValue.
SDO_BUFFER_KINDS(SDO_BUFFER_FAMILY)
#undef SDO_BUFFER_FAMILY

// ---------------------------------------------------------------------------------------------
// Lengths

unsigned int DataObjectImpl::getLength(const Property& property) {
  // The text and bytes callbacks read the property's value only when the type needs it.
  return lengthOf(
      property.getTypeEnum(), [&] { return getString(property, nullptr, 0); },
      [&] { return getBytes(property, nullptr, 0); });
}
unsigned int DataObjectImpl::getLength(const SDOString& path) {
  // The GetLength rule throws "Invalid path:" with the path when no object is reached, so object
  // is never null below.
  const PathTarget target = locatePath(this, path, PathOperation::GetLength);
  DataObjectImpl* object = target.first;
  const SDOString& step = target.second;
  // An empty last step gives the addressed object's own length, by its own type.
  if (step.empty()) return object->getLength();
  // A selected list element reports its length by its own type, not by the property's type.
  if (hasSelector(step)) return selectValueElement(object, step, path)->getLength();
  // A plain name is measured by the property's type; getProperty throws for an undefined name.
  return object->getLength(object->getProperty(step));
}
unsigned int DataObjectImpl::getLength() {
  // A holder's length follows its own type enumeration; for text and bytes it reads its own held
  // value.
  return lengthOf(
      typeImpl->getTypeEnum(), [&] { return getString(nullptr, 0); },
      [&] { return getBytes(nullptr, 0); });
}

// ---------------------------------------------------------------------------------------------
// Holder accessors

void DataObjectImpl::storeHeldValue(const SDOValue& value, bool accepted, const char* stem,
                                    const char* function) {
  // A refused type throws with the stem plus the holder's type name, and heldValue stays as it
  // was.
  if (!accepted) {
    SDO_THROW(SDOInvalidConversionException, function, stem, typeImpl->getName());
  }
  heldValue = value;
}

namespace {
// The holder setters' accepted type sets (type enumeration numbering).
bool inRange(int type, int low, int high) { return type >= low && type <= high; }
// The ranges are positions in the Type enumeration, so changing its order changes what each holder
// setter accepts.
bool takesText(int type) { return inRange(type, 1, 6) || inRange(type, 10, 14); }
bool takesScalar(int type) { return inRange(type, 1, 14); }
// Accepts the scalar range minus BooleanType only.
bool takesDate(int type) { return takesScalar(type) && type != Type::BooleanType; }
bool takesFloating(int type) { return inRange(type, 3, 4) || inRange(type, 6, 12); }
}  // namespace

// Holder getter and setter of one kind: the getter converts with the holder's type, the setter
// checks the holder's type against the kind's accepted set (stem and function are the refusal's
// texts).
#define SDO_HOLDER_KIND(Kind, accepts, stem, function)                                           \
  Kind##Value::Type DataObjectImpl::get##Kind() { return typeImpl->get##Kind(heldValue); }       \
  void DataObjectImpl::set##Kind(Kind##Value::Type value) {                                      \
    storeHeldValue(Kind##Value::store(value), accepts(typeImpl->getTypeEnum()), stem, function); \
  }
// Each expansion defines a holder getter that converts through the holder's type and a setter
// checked against the named accepted set. These setters do not clear the null marker.
SDO_HOLDER_KIND(Boolean, takesText,
                "Cannot set Boolean on object of type:", SDO_QUOTED("setBoolean"))
SDO_HOLDER_KIND(Byte, takesScalar,
                "Cannot set Byte on object of type:", SDO_QUOTED("DataObjectImpl::setByte"))
SDO_HOLDER_KIND(Character, takesScalar, "Cannot set Character on object of type:",
                SDO_QUOTED("DataObjectImpl::setCharacter"))
SDO_HOLDER_KIND(Date, takesDate,
                "Cannot set LongLong on object of type:", SDO_QUOTED("DataObjectImpl::setDate"))
SDO_HOLDER_KIND(Double, takesFloating,
                "Cannot set Long Double on object of type:", SDO_QUOTED("setDouble"))
SDO_HOLDER_KIND(Float, takesFloating, "Cannot set Float on object of type:", SDO_QUOTED("setFloat"))
SDO_HOLDER_KIND(Integer, takesScalar,
                "Cannot set LongLong on object of type:", SDO_QUOTED("DataObjectImpl::setInteger"))
SDO_HOLDER_KIND(Long, takesScalar,
                "Cannot set Long on object of type:", SDO_QUOTED("DataObjectImpl::setLong"))
SDO_HOLDER_KIND(Short, takesScalar,
                "Cannot set short on object of type:", SDO_QUOTED("DataObjectImpl::setShort"))
#undef SDO_HOLDER_KIND

unsigned int DataObjectImpl::getBytes(char* buf, unsigned int max) {
  // Conversion to bytes follows the holder's type, not the stored kind.
  return typeImpl->getBytes(heldValue, buf, max);
}
void DataObjectImpl::setBytes(const char* value, unsigned int len) {
  // Bytes and wide text accept the narrower text set, while setCString below accepts the whole
  // scalar range.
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
// Converts the pointer to an SDOString first and then applies the same type check.
void DataObjectImpl::setCString(const char* value) { setCString(pathText(value)); }
void DataObjectImpl::setCString(const SDOString& value) {
  storeHeldValue(SDOValue(value), takesScalar(typeImpl->getTypeEnum()),
                 "Cannot set CString on object of type:", SDO_QUOTED("DataObjectImpl::setCString"));
}

namespace {
// Only these two enumeration values count as object-holding types for the accessors below.
bool holdsObjects(int type) { return type == Type::OtherTypes || type == Type::DataObjectType; }
}  // namespace

DataObjectPtr DataObjectImpl::getDataObject() {
  if (!holdsObjects(typeImpl->getTypeEnum())) {
    SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("DataObjectImpl::getDataObject"),
              "Cannot get Data Object from object of type:", typeImpl->getName());
  }
  // Returns the object reference, not heldValue. Primitive holders are refused above.
  return heldObject;
}
void DataObjectImpl::setDataObject(DataObject* value) {
  if (!holdsObjects(typeImpl->getTypeEnum())) {
    SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("DataObjectImpl::setDataObject"),
              "Cannot set Data Object for object of type:", typeImpl->getName());
  }
  heldObject = value;
}

// Only the marker is set; heldValue is kept. getSDOValue by index reports nullValue while the
// marker stands, and only clearNull removes it.
void DataObjectImpl::setNull() { nullMarker = true; }
bool DataObjectImpl::isNull() { return nullMarker; }

}  // namespace commonj::sdo

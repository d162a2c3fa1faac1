/*
 * Implements the list behind a many-valued property: each element is kept in order in a vector of
 * counted pointers, and again in a pointer set so duplicate checks take constant time. Typed reads
 * and writes pass straight to the element's own accessors. Typed inserts and appends build a new
 * element of the list's type through the factory, store the value in it, and then take the same
 * append or insert path as data objects. Object inserts check type, factory, duplicates, read-only
 * and containment before place() links the element to the containing object, notes its creation
 * and adds a sequence setting. An open list whose element type is not yet known fixes that type
 * from the first value added and retypes the containing open property.
 */
#include "commonj/sdo/dataobjectlistimpl.h"

#include <cstring>

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/Property.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/SDOValue.h"
#include "commonj/sdo/datafactoryimpl.h"
#include "commonj/sdo/propertyimpl.h"
#include "commonj/sdo/sequenceimpl.h"
#include "commonj/sdo/typeimpl.h"
#include "commonj/sdo/valuekinds.h"

namespace commonj::sdo {

namespace {

// The URI of the built-in types. An open list of this URI's OpenDataObject starts with its element
// type undetermined, and primitive values fix it to a type under this URI.
constexpr char SdoUri[] = "commonj.sdo";

// Returns an owned copy that ends in a null byte, or null for null input; length + 1 includes the
// terminator, so "abc" takes 4 bytes.
std::unique_ptr<char[]> copyText(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t length = std::strlen(text);
  std::unique_ptr<char[]> copy(new char[length + 1]);
  std::memcpy(copy.get(), text, length + 1);
  return copy;
}

// Lets strcmp and SDOString construction treat a null name as an empty one.
const char* orEmpty(const char* text) { return text == nullptr ? "" : text; }

// A static cast, so the object's dynamic type must be DataObjectImpl.
DataObjectImpl* implOf(DataObject* object) { return static_cast<DataObjectImpl*>(object); }

// Follows container links up to the object that has none; checkContainment uses it to refuse
// putting a tree's root inside its own contents.
DataObjectImpl* rootOf(DataObjectImpl* object) {
  while (object->getContainerImpl() != nullptr) object = object->getContainerImpl();
  return object;
}

}  // namespace

DataObjectListImpl::DataObjectListImpl(DataFactory* factory, DataObjectImpl* container,
                                       unsigned int propertyIndex, const char* typeURI,
                                       const char* typeName)
    : typeUndetermined(false),
      factory(factory),
      containingObject(container),
      propertyIndex(propertyIndex),
      isReferenceList(false) {
  // A list without container keeps both flags false. Only an open container type whose element
  // type is commonj.sdo#OpenDataObject leaves the type undetermined.
  if (container != nullptr) {
    isReferenceList = container->getProperty(propertyIndex).isReference();
    typeUndetermined = container->getType().isOpenType() && typeURI != nullptr &&
                       typeName != nullptr && std::strcmp(typeURI, SdoUri) == 0 &&
                       std::strcmp(typeName, "OpenDataObject") == 0;
  }
  this->typeURI = copyText(typeURI);
  this->typeName = copyText(typeName);
  // Without typeName the factory is dropped: addValue then returns at once, elementType throws
  // SDOTypeNotFoundException, and findType returns null, so the type can never be fixed either.
  if (typeName == nullptr) this->factory = nullptr;
}

DataObjectListImpl::~DataObjectListImpl() {
  // An element that someone else still holds must not keep pointing at a container that may
  // be going away with this list.
  if (!isReferenceList && containingObject != nullptr) {
    // Only elements still pointing at this container are detached; an element since moved under
    // another container keeps it.
    for (Element& element : elements) {
      if (element->getContainerImpl() == containingObject) element->setContainerObject(nullptr);
    }
  }
}

// The comparison is unsigned, so an index equal to or past the count throws, for example 3 in a
// list of 3; the index is reported as int.
void DataObjectListImpl::validateIndex(unsigned int index) const {
  if (index >= elements.size()) {
    SDO_THROW(SDOIndexOutOfRangeException, SDO_QUOTED("validateIndex"),
              "Index out of range:", static_cast<int>(index));
  }
}

// Reads note no change; writes go through elementToWrite instead.
DataObjectImpl& DataObjectListImpl::element(unsigned int index) const {
  validateIndex(index);
  return *elements[index];
}

void DataObjectListImpl::noteChange() {
  // propertyIndex names the containing object's property and is lowered by decrementPropertyIndex
  // when an earlier open property is removed.
  if (containingObject != nullptr) containingObject->noteChange(propertyIndex);
}

// Both overloads and getDataObject return a new counted pointer to the element itself.
const DataObjectPtr DataObjectListImpl::operator[](unsigned int index) const {
  return DataObjectPtr(&element(index));
}

DataObjectPtr DataObjectListImpl::operator[](unsigned int index) {
  return DataObjectPtr(&element(index));
}

int DataObjectListImpl::size() const { return static_cast<int>(elements.size()); }

DataObjectPtr DataObjectListImpl::getDataObject(unsigned int index) const {
  return DataObjectPtr(&element(index));
}

// Typed reads and writes go through the element's own holder accessors.
#define SDO_LIST_VALUE(Kind, T, sdoType, Arg, zero)                       \
  ReadResult<T> DataObjectListImpl::get##Kind(unsigned int index) const { \
    return element(index).get##Kind();                                    \
  }                                                                       \
  void DataObjectListImpl::set##Kind(unsigned int index, T value) {       \
    elementToWrite(index).set##Kind(value);                               \
  }
// Expands to one getter and setter pair per kind in SDO_SCALAR_KINDS; each setter notes the change
// on the container before storing.
SDO_SCALAR_KINDS(SDO_LIST_VALUE)
#undef SDO_LIST_VALUE
#define SDO_LIST_BUFFER(Kind, E, sdoType)                                                          \
  unsigned int DataObjectListImpl::get##Kind(unsigned int index, E* buf, unsigned int max) const { \
    return element(index).get##Kind(buf, max);                                                     \
  }                                                                                                \
  void DataObjectListImpl::set##Kind(unsigned int index, const E* value, unsigned int len) {       \
    elementToWrite(index).set##Kind(value, len);                                                   \
  }
SDO_BUFFER_KINDS(SDO_LIST_BUFFER)
#undef SDO_LIST_BUFFER

const char* DataObjectListImpl::getCString(unsigned int index) const {
  return element(index).getCString();
}
// Both setCString overloads note a change through elementToWrite before the element stores the
// text.
void DataObjectListImpl::setCString(unsigned int index, const char* value) {
  elementToWrite(index).setCString(value);
}
void DataObjectListImpl::setCString(unsigned int index, const SDOString& value) {
  elementToWrite(index).setCString(value);
}
unsigned int DataObjectListImpl::getLength(unsigned int index) const {
  return element(index).getLength();
}

// The index check comes before noteChange, so an out-of-range write records no change.
DataObjectImpl& DataObjectListImpl::elementToWrite(unsigned int index) {
  validateIndex(index);
  noteChange();
  return *elements[index];
}

template <typename Store>
void DataObjectListImpl::addValue(unsigned int index, bool atEnd, const char* kindTypeName,
                                  Store store) {
  // A list without factory, built without typeName, silently ignores primitive inserts and
  // appends.
  if (factory == nullptr) return;
  // An open list takes the commonj.sdo type of the value's kind, such as "String" for text, before
  // the element is created, so the new element has that type. If the factory lacks that type, the
  // list stays undetermined and create uses the old names.
  if (typeUndetermined) fixElementType(SdoUri, kindTypeName);
  DataObjectPtr created = factory->create(typeURI.get(), typeName.get());
  // The value is stored before the element joins the list, so the append and insert checks see the
  // finished element.
  store(*implOf(created));
  // The element then passes through the DataObjectPtr append or insert, with all their checks.
  if (atEnd) {
    append(created);
  } else {
    insert(index, created);
  }
}

// A new primitive element: the kind's commonj.sdo type name fixes an open list's type, the
// element's holder setter stores the value.
#define SDO_LIST_ADD(Kind, T, sdoType, Arg, zero)                                                \
  void DataObjectListImpl::insert(unsigned int index, Arg value) {                               \
    addValue(index, false, sdoType, [&](DataObjectImpl& created) { created.set##Kind(value); }); \
  }                                                                                              \
  void DataObjectListImpl::append(Arg value) {                                                   \
    addValue(0, true, sdoType, [&](DataObjectImpl& created) { created.set##Kind(value); });      \
  }
// Each scalar kind gets insert and append overloads; append passes index 0, which addValue ignores
// when atEnd is true.
SDO_SCALAR_KINDS(SDO_LIST_ADD)
#undef SDO_LIST_ADD
#define SDO_LIST_ADD_BUFFER(Kind, E, sdoType)                                                    \
  void DataObjectListImpl::insert(unsigned int index, const E* value, unsigned int len) {        \
    addValue(index, false, sdoType,                                                              \
             [&](DataObjectImpl& created) { created.set##Kind(value, len); });                   \
  }                                                                                              \
  void DataObjectListImpl::append(const E* value, unsigned int len) {                            \
    addValue(0, true, sdoType, [&](DataObjectImpl& created) { created.set##Kind(value, len); }); \
  }
SDO_BUFFER_KINDS(SDO_LIST_ADD_BUFFER)
#undef SDO_LIST_ADD_BUFFER
// The narrow text: a const char* or an SDOString.
template <typename Text>
void DataObjectListImpl::addText(unsigned int index, bool atEnd, const Text& value) {
  // Narrow text fixes an open list to commonj.sdo String.
  addValue(index, atEnd, "String", [&](DataObjectImpl& created) { created.setCString(value); });
}
void DataObjectListImpl::insert(unsigned int index, const char* value) {
  addText(index, false, value);
}
void DataObjectListImpl::insert(unsigned int index, const SDOString& value) {
  addText(index, false, value);
}
void DataObjectListImpl::append(const char* value) { addText(0, true, value); }
void DataObjectListImpl::append(const SDOString& value) { addText(0, true, value); }

void DataObjectListImpl::append(const SDOValue& value) {
  // An SDOValue also fixes an open list to String whatever its kind, since this call passes the
  // constant "String".
  addValue(0, true, "String", [&](DataObjectImpl& created) { created.setSDOValue(value); });
}

void DataObjectListImpl::append(DataObjectPtr value) {
  DataObjectImpl* object = implOf(value);
  // Order: type fixing, change note, duplicate, factory, subtype check, read-only and containment,
  // then placement at the end. Append has no exact-type check, so subtypes and substitution types
  // that typeCheck accepts are placed as they are.
  if (typeUndetermined) fixElementType(value->getType().getURI(), value->getType().getName());
  noteChange();
  checkDuplicate(object,
                 "Append of object which already exists in the list:", SDO_QUOTED("List append"));
  checkFactory(value);
  typeCheck(elementType(), value->getType());
  checkReadOnly("append");
  checkContainment(object, "Append of object to list, object is already contained:");
  place(elements.size(), object);
}

void DataObjectListImpl::insert(unsigned int index, DataObjectPtr value) {
  DataObjectImpl* object = implOf(value);
  if (typeUndetermined) fixElementType(value->getType().getURI(), value->getType().getName());
  checkFactory(value);
  typeCheck(elementType(), value->getType());
  noteChange();
  checkDuplicate(
      object, "Insertion of object which already exists in the list:", SDO_QUOTED("List insert"));
  // Unlike append, insert also requires the exact list type after typeCheck, so a subtype that
  // typeCheck accepted is still refused here.
  checkExactType(value->getType());
  // Past the end there is no place to insert before.
  if (index > elements.size()) {
    // An index equal to size() passes and places at the end, for example 3 in a list of 3, while 4
    // throws.
    SDO_THROW(SDOIndexOutOfRangeException, SDO_QUOTED("validateIndex"),
              "Index out of range:", static_cast<int>(index));
  }
  checkReadOnly("insert");
  checkContainment(object, "Insertion of object to list, object is already contained:");
  place(index, object);
}

// Replaces the element at index by removing it and inserting value at the same position. The type
// checks run only for a non-null value, and a null value then throws NullPointer after the index
// check.
void DataObjectListImpl::setDataObject(unsigned int index, DataObjectPtr value) {
  if (value != nullptr) {
    checkFactory(value);
    typeCheck(elementType(), value->getType());
  }
  validateIndex(index);
  noteChange();
  // Everything the insertion below would refuse is refused before element index is removed,
  // so that a failed replacement loses nothing.
  DataObjectImpl* object = implOf(value);
  if (object == nullptr) throw NullPointer();
  DataObjectImpl* current = elements[index];
  // Setting back the element already at index skips the duplicate and containment checks, which it
  // would otherwise fail against itself.
  if (object != current) {
    checkDuplicate(
        object, "Insertion of object which already exists in the list:", SDO_QUOTED("List insert"));
  }
  // A list whose type is still undetermined skips the exact check here; insert fixes the type
  // first and then checks.
  if (!typeUndetermined) checkExactType(value->getType());
  checkReadOnly("insert");
  if (object != current) {
    checkContainment(object, "Insertion of object to list, object is already contained:");
  }
  // remove detaches the old element from this owner before insert attaches value. When value is
  // the current element, it is placed again as an uncontained object.
  remove(index);
  insert(index, value);
}

DataObjectPtr DataObjectListImpl::remove(unsigned int index) {
  validateIndex(index);
  noteChange();
  // The counted copy keeps the element alive after erase drops the vector's reference, until the
  // returned pointer holds it.
  Element removed = elements[index];
  DataObjectImpl* object = removed;
  // Only a containment list whose elements are not data types notes the deletion, and only when
  // the list has a factory.
  if (factory != nullptr && !isReferenceList && !elementType().isDataType()) object->noteDeletion();
  elements.erase(elements.begin() + index);
  members.erase(object);
  // The container is cleared only while it is still this list's owner.
  if (!isReferenceList && object->getContainerImpl() == containingObject) {
    object->setContainerObject(nullptr);
  }
  return DataObjectPtr(object);
}

const Type& DataObjectListImpl::getType() const {
  // getType throws for an undetermined open list; elementType does not, and returns the factory's
  // type for the stored names, such as OpenDataObject.
  if (typeUndetermined) {
    SDO_THROW(SDOTypeNotFoundException, SDO_QUOTED("Get Type"),
              "The list property is open, and the type of the contents has not bee determined "
              "yet.");
  }
  return elementType();
}

const Type& DataObjectListImpl::elementType() const {
  if (factory == nullptr) {
    SDO_THROW(SDOTypeNotFoundException, SDO_QUOTED("Get Type"), "Type not found :", typeURI.get(),
              " ", typeName.get());
  }
  return factory->getType(typeURI.get(), typeName.get());
}

Type::Types DataObjectListImpl::getTypeEnum() const {
  // An undetermined open list reports OpenDataObjectType instead of throwing like getType.
  if (typeUndetermined) return Type::OpenDataObjectType;
  return getType().getTypeEnum();
}

// The owner's removeOpenProperty calls this for the lists of later open properties, keeping
// propertyIndex in step with the entry's index.
void DataObjectListImpl::decrementPropertyIndex() { --propertyIndex; }

void DataObjectListImpl::checkFactory(DataObjectPtr value) {
  // The same factory always passes. An object from another factory is accepted only when it has no
  // container.
  if (value->getDataFactory() == factory || implOf(value)->getContainerImpl() == nullptr) return;
  const Type& type = value->getType();
  const char* propertyName =
      containingObject != nullptr ? containingObject->getProperty(propertyIndex).getName() : "";
  SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("checkFactory"),
            "Insertion of object into list from another factory is only allowed if the parent "
            "is null:",
            type.getURI(), "#", type.getName(), " into property", propertyName, " of type",
            typeURI.get(), "#", typeName.get());
}

void DataObjectListImpl::typeCheck(const Type& listType, const Type& objectType) {
  // The exact type is accepted first. Otherwise the object's type is looked up in this list's
  // factory, and that type's base chain is walked, then the containing property's substitution
  // types. An object type that the factory does not know is refused.
  if (listType.equals(objectType)) return;
  const Type* registered = findType(objectType.getURI(), objectType.getName());
  if (registered != nullptr) {
    for (const Type* base = registered; base != nullptr; base = base->getBaseType()) {
      if (listType.equals(*base)) return;
    }
    const PropertyImpl* property =
        containingObject != nullptr ? containingObject->findPropertyImpl(propertyIndex) : nullptr;
    if (property != nullptr) {
      for (unsigned int k = 0; k < property->getSubstitutionCount(); ++k) {
        const Type* substitute = property->getSubstitutionType(k);
        if (substitute != nullptr && substitute->equals(*registered)) return;
      }
    }
  }
  SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("TypeCheck"),
            "Insertion of object of incompatible type", objectType.getURI(), "#",
            objectType.getName(), " into list of type", listType.getURI(), "#", listType.getName());
}

void DataObjectListImpl::fixElementType(const SDOString& uri, const SDOString& name) {
  const Type* type = findType(uri.c_str(), name.c_str());
  // Nothing changes when the factory lacks the type, so the list stays open; otherwise the
  // containing open property is retyped before the names are replaced.
  if (type == nullptr) return;
  if (containingObject != nullptr) containingObject->retypeOpenProperty(propertyIndex, *type);
  // The names are copied, so callers may pass temporary strings.
  typeURI = copyText(uri.c_str());
  typeName = copyText(name.c_str());
  typeUndetermined = false;
}

void DataObjectListImpl::fixElementType(const char* uri, const char* name) {
  fixElementType(SDOString(orEmpty(uri)), SDOString(orEmpty(name)));
}

const Type* DataObjectListImpl::findType(const char* uri, const char* name) const {
  if (factory == nullptr) return nullptr;
  // The cast relies on the factory being a DataFactoryImpl; no factory means no type found.
  return static_cast<const DataFactoryImpl*>(factory)->findType(uri, name);
}

void DataObjectListImpl::checkDuplicate(DataObjectImpl* object, const char* message,
                                        const char* function) {
  // Membership is by object identity, so two equal but distinct objects may both be in the list.
  if (members.count(object) != 0) {
    SDO_THROW(SDOUnsupportedOperationException, function, message, typeURI.get(), " ",
              typeName.get());
  }
}

void DataObjectListImpl::checkExactType(const Type& objectType) {
  // Compares URI and name strings, not Type objects; a null stored name compares as empty.
  if (std::strcmp(objectType.getURI(), orEmpty(typeURI.get())) == 0 &&
      std::strcmp(objectType.getName(), orEmpty(typeName.get())) == 0) {
    return;
  }
  SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("List append"),
            "Insertion of object of the wrong type to a list:", typeURI.get(), " ", typeName.get(),
            " not compatible with", objectType.getURI(), " ", objectType.getName());
}

void DataObjectListImpl::checkReadOnly(const char* function) {
  // A list without owner has no property, so it is never read-only.
  if (containingObject == nullptr) return;
  const Property& property = containingObject->getProperty(propertyIndex);
  if (property.isReadOnly()) {
    SDO_THROW(SDOUnsupportedOperationException, function, property.getName(), "is read-only.");
  }
}

void DataObjectListImpl::checkContainment(DataObjectImpl* object, const char* message) {
  // Reference lists and lists without owner accept objects contained elsewhere. A containment list
  // accepts only an uncontained object or one its owner already contains.
  if (isReferenceList || containingObject == nullptr) return;
  DataObjectImpl* container = object->getContainerImpl();
  const Type& type = object->getType();
  if (container != nullptr && container != containingObject) {
    SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("List append"), message, type.getURI(), " ",
              type.getName());
  }
  // A root that holds the list would become its own container: a cycle no walk to the root
  // could leave and no count could release.
  if (container == nullptr && rootOf(containingObject) == object) {
    SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("List append"),
              "Insertion of an object into its own contents:",
              containingObject->getProperty(propertyIndex).getName());
  }
}

void DataObjectListImpl::place(size_t position, DataObjectImpl* object) {
  // Only an uncontained element of a containment list is attached: its container is set and its
  // change summary bound, and its creation is noted unless the property's type is a data type. An
  // element the owner already contains is just added.
  if (!isReferenceList && containingObject != nullptr && object->getContainerImpl() == nullptr) {
    object->setContainerObject(containingObject);
    object->bindChangeSummary();
    const Property& property = containingObject->getProperty(propertyIndex);
    if (!property.getType().isDataType()) {
      containingObject->noteCreation(object, containingObject, property);
    }
  }
  // The vector and the set change together, so contains() and the duplicate check agree with the
  // element order.
  elements.insert(elements.begin() + position, Element(object));
  members.insert(object);
  addSequenceSetting(position);
}

void DataObjectListImpl::addSequenceSetting(size_t position) {
  // Only a sequenced owner that has a sequence object gets a setting for the property at the list
  // position.
  if (containingObject == nullptr || !containingObject->getType().isSequencedType()) return;
  SequenceImpl* sequence = containingObject->sequenceImpl();
  if (sequence == nullptr) return;
  sequence->push(containingObject->getProperty(propertyIndex), static_cast<unsigned int>(position));
}

}  // namespace commonj::sdo

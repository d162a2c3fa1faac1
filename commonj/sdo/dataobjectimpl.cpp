/*
 * Implements the data object, which keeps its property values as a vector of entries, each pairing
 * a property index with a holder object. A holder is a contained or referenced object, a value
 * holder, a list owner or a null marker. Declared properties come from the type, and open
 * properties are numbered after them from firstOpenIndex. Setters first resolve the property and
 * check factory, type, graph and read-only rules. They then update the entry, the containment
 * link, the change summary and the sequence. Path forms locate the target object and its last
 * step, then hand over to the Property forms.
 */
#include "commonj/sdo/dataobjectimpl.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "commonj/sdo/DataObjectList.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/changesummaryimpl.h"
#include "commonj/sdo/datafactoryimpl.h"
#include "commonj/sdo/dataobjectinternal.h"
#include "commonj/sdo/dataobjectlistimpl.h"
#include "commonj/sdo/dataobjectpath.h"
#include "commonj/sdo/sequenceimpl.h"
#include "commonj/sdo/typeimpl.h"

namespace commonj::sdo {

using namespace internal;

namespace {

// The user data value that means "no block given".
void* const NoUserData = reinterpret_cast<void*>(~uintptr_t{0});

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
    // Reserves min(count, 8) slots: a type with 30 declared properties reserves 8, one with 3
    // reserves 3. The vector still grows past that on demand.
    valueEntries.reserve(std::min<std::size_t>(firstOpenIndex, 8));
  }
  // Only a change-summary type owns a summary. Every other object finds a summary by walking up
  // its containers in getChangeSummary.
  if (typeImpl->isChangeSummaryType()) ownChangeSummary = new ChangeSummaryImpl(this);
  if (typeImpl->isSequencedType()) {
    // The object holds one count on its sequence; clients' pointers add theirs.
    ownSequence = new SequenceImpl(this);
    // This extra count is dropped in the destructor after releaseOwner, so the sequence stays
    // alive for as long as clients still hold it.
    ownSequence->addRef();
  }
}

DataObjectImpl::~DataObjectImpl() {
  // The summary must not record the object's own clean-up.
  if (ownChangeSummary != nullptr) ownChangeSummary->endLogging();
  dropReferrers();
  while (!valueEntries.empty()) {
    // Each pass releases the front entry. releaseProperty erases a single value's entry but leaves
    // a list's emptied entry in place. The front is therefore erased by hand when it still carries
    // the same index; otherwise the loop would never end.
    const unsigned int index = valueEntries.front().propertyIndex;
    releaseProperty(index, false);
    if (!valueEntries.empty() && valueEntries.front().propertyIndex == index) {
      eraseEntry(valueEntries.begin());
    }
  }
  // ownedList may be null here, and deleting null does nothing.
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
  // Declared properties are matched by name before open ones, so an open property cannot shadow a
  // declared one of the same name. Open property k has index firstOpenIndex + k: with 4 declared
  // properties, the open property at position 2 gets index 6.
  const char* name = property.getName();
  const PropertyImplList& declared = typeImpl->getPropertyListReference();
  for (unsigned int i = 0; i < declared.size(); ++i) {
    if (sameName(*declared[i], name)) return i;
  }
  if (typeImpl->isOpenType()) {
    // Usually the property a name lookup just found: no second look at the names.
    if (lastOpenFound < openProperties.size() && openProperties[lastOpenFound].get() == &property) {
      return firstOpenIndex + lastOpenFound;
    }
    const auto open = openPositions.find(name);
    if (open != openPositions.end()) return firstOpenIndex + open->second;
  }
  // An unknown property on a closed type, or one not yet added on an open type, throws.
  // resolvePropertyIndex relies on this exception to decide when to add the property.
  SDO_THROW(SDOPropertyNotFoundException, SDO_QUOTED("getPropertyIndex"),
            "Cannot find property:", name);
}

PropertyList DataObjectImpl::getInstanceProperties() {
  // Declared properties come first, then open ones in position order, so a property's position in
  // this list equals the property index used throughout.
  std::vector<PropertyImpl*> all(typeImpl->getPropertyListReference());
  for (const auto& open : openProperties) all.push_back(open.get());
  return PropertyList(all);
}

bool DataObjectImpl::hasPropertyNamed(const SDOString& name) {
  return findPropertyImpl(name) != nullptr;
}

const Property& DataObjectImpl::getProperty(const SDOString& name) {
  PropertyImpl* property = findPropertyImpl(name);
  if (property == nullptr) {
    SDO_THROW(SDOPropertyNotFoundException, SDO_QUOTED("getProperty"),
              "Cannot find property:", name);
  }
  return *property;
}
const Property& DataObjectImpl::getProperty(unsigned int propertyIndex) {
  return propertyAt(propertyIndex);
}

PropertyImpl* DataObjectImpl::findPropertyImpl(unsigned int propertyIndex) {
  PropertyImpl* declared = typeImpl->getPropertyImpl(propertyIndex);
  // Declared and closed-type lookups return whatever the type reports, which is null past its
  // count. Only an open index at or past firstOpenIndex goes on to the open list.
  if (declared != nullptr || !typeImpl->isOpenType() || propertyIndex < firstOpenIndex) {
    return declared;
  }
  const unsigned int position = propertyIndex - firstOpenIndex;
  // With firstOpenIndex 4 and two open properties, index 5 gives the second open property and
  // index 6 gives null.
  return position < openProperties.size() ? openProperties[position].get() : nullptr;
}

PropertyImpl* DataObjectImpl::findPropertyImpl(const SDOString& name) {
  PropertyImpl* declared = typeImpl->getPropertyImpl(name);
  if (declared != nullptr || !typeImpl->isOpenType()) return declared;
  const auto open = openPositions.find(name);
  if (open == openPositions.end()) return nullptr;
  // Remembering the position lets the next getPropertyIndex for this same property skip the map
  // lookup.
  lastOpenFound = open->second;
  return openProperties[lastOpenFound].get();
}

PropertyImpl& DataObjectImpl::propertyAt(unsigned int propertyIndex) {
  // This is the throwing form of findPropertyImpl, used wherever an index must denote an existing
  // property.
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
    // A closed type rethrows, so only an open type can gain a property here.
    if (!typeImpl->isOpenType()) throw;
  }
  // A many-valued property is defined as a list, and anything else as a single open property of
  // the same type. The index is then looked up again, so the new property must be findable by name
  // or this throws.
  if (property.isMany()) {
    defineList(property.getName());
  } else {
    addOpenProperty(property.getName(), property.getType());
  }
  return getPropertyIndex(property);
}

void DataObjectImpl::checkPropertyIndex(unsigned int propertyIndex) {
  // Valid indexes run from 0 up to the declared count, and on an open type up to firstOpenIndex
  // plus the open count. With 4 declared and 2 open properties, 0 to 5 pass and 6 throws.
  if (propertyIndex < typeImpl->getPropertyCount()) return;
  if (typeImpl->isOpenType() && propertyIndex < firstOpenIndex + openProperties.size()) return;
  SDO_THROW(SDOIndexOutOfRangeException, SDO_QUOTED("Index Validation"),
            "Index of property out of range:", propertyIndex);
}

DataFactory* DataObjectImpl::getDataFactory() { return factoryRef; }
const Type& DataObjectImpl::getType() { return *typeImpl; }
Type::Types DataObjectImpl::getTypeEnum() { return typeImpl->getTypeEnum(); }
const TypeImpl& DataObjectImpl::getTypeImpl() { return *typeImpl; }

// ---------------------------------------------------------------------------------------------
// Entries and holders

PropertyImpl& DataObjectImpl::writableSingle(unsigned int propertyIndex, const char* manyMessage,
                                             const char* manyFunction,
                                             const char* readOnlyFunction) {
  // This guard is shared by the single-value setters. It throws for a bad index, a list-holding
  // property or a read-only one, and returns the property so callers skip a second lookup.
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

// Up to this many entries a walk is quicker than keeping entryPositions.
constexpr std::size_t EntryWalkLimit = 16;

DataObjectImpl::Entries::iterator DataObjectImpl::findEntry(unsigned int propertyIndex) {
  // There are two modes. Above EntryWalkLimit entries, entryPositions maps a property index to its
  // entry position plus one, with 0 meaning no entry; below the limit a linear walk is used. For
  // example, entryPositions[7] == 3 means valueEntries[2] holds property 7.
  if (!entryPositions.empty()) {
    if (propertyIndex >= entryPositions.size() || entryPositions[propertyIndex] == 0) {
      return valueEntries.end();
    }
    return valueEntries.begin() + (entryPositions[propertyIndex] - 1);
  }
  for (auto entry = valueEntries.begin(); entry != valueEntries.end(); ++entry) {
    if (entry->propertyIndex == propertyIndex) return entry;
  }
  return valueEntries.end();
}

void DataObjectImpl::appendEntry(unsigned int propertyIndex, DataObjectImpl* holder) {
  valueEntries.emplace_back(propertyIndex, holder);
  if (!entryPositions.empty()) {
    // The new entry is last, so its 1-based position equals the new size.
    if (propertyIndex >= entryPositions.size()) entryPositions.resize(propertyIndex + 1, 0);
    entryPositions[propertyIndex] = static_cast<uint32_t>(valueEntries.size());
  } else if (valueEntries.size() > EntryWalkLimit) {
    indexEntries();
  }
}

void DataObjectImpl::indexEntries() {
  entryPositions.clear();
  // Clearing and returning when at or below the limit switches back to walk mode.
  if (valueEntries.size() <= EntryWalkLimit) return;
  for (std::size_t i = 0; i < valueEntries.size(); ++i) {
    const unsigned int propertyIndex = valueEntries[i].propertyIndex;
    if (propertyIndex >= entryPositions.size()) entryPositions.resize(propertyIndex + 1, 0);
    entryPositions[propertyIndex] = static_cast<uint32_t>(i + 1);
  }
}

void DataObjectImpl::eraseEntry(unsigned int propertyIndex) {
  auto entry = findEntry(propertyIndex);
  if (entry != valueEntries.end()) eraseEntry(entry);
}

void DataObjectImpl::eraseEntry(Entries::iterator entry) {
  // Both the containment flag and the holder are read here, because the iterator is invalid after
  // the erase.
  const bool contained = !propertyAt(entry->propertyIndex).isReference();
  DataObjectImplPtr holder = entry->holder;
  if (!entryPositions.empty()) {
    // Later entries move down one place.
    entryPositions[entry->propertyIndex] = 0;
    // For example, take entries at positions 1, 2 and 3 holding properties 5, 8 and 9. Erasing
    // property 8 zeroes entryPositions[8] and turns 9's position from 3 into 2.
    for (auto later = entry + 1; later != valueEntries.end(); ++later) {
      --entryPositions[later->propertyIndex];
    }
  }
  valueEntries.erase(entry);
  if (holder == nullptr) return;
  // A list holder kept by a caller must not reach back to this object once the entry is gone.
  if (holder->ownedList != nullptr && holder->containerObject == this) {
    holder->ownedList->releaseContainer();
  }
  // A reference holder is detached only when this object made it and holds it nowhere else; see
  // forgetHolder.
  if (!contained) return forgetHolder(holder);
  // Whatever this object contained through the entry must not keep pointing at it.
  if (holder->ownedList != nullptr) {
    DataObjectListImpl& list = *holder->ownedList;
    // List elements still contained by this object lose their container. Elements that have
    // already moved elsewhere keep theirs.
    for (int i = 0; i < list.size(); ++i) {
      DataObjectImpl* element = implOf(list[i]);
      if (element->containerObject == this) element->setContainerObject(nullptr);
    }
  }
  if (holder->containerObject == this) {
    holder->setContainerObject(nullptr);
    // With no container left, rebinding leaves changeSummaryOwner null.
    holder->bindChangeSummary();
  }
}

void DataObjectImpl::forgetHolder(DataObjectImpl* holder) {
  // A value written into a reference property lives in a holder this object made; an object
  // this object also contains elsewhere keeps its container.
  if (holder->containerObject != this || containmentOf(holder, nullptr) != nullptr) return;
  // containmentOf found no containment property holding the holder, so cutting the link breaks
  // nothing else in this object.
  holder->setContainerObject(nullptr);
  holder->bindChangeSummary();
}

DataObjectImpl* DataObjectImpl::newHolder(const char* uri, const char* name) {
  // Each new holder gets this object as container and is then bound to its summary, in that order,
  // because binding walks up from the container.
  DataObjectImpl* holder = new DataObjectImpl(factoryRef, getDataFactory()->getType(uri, name));
  holder->setContainerObject(this);
  holder->bindChangeSummary();
  return holder;
}

DataObjectImpl* DataObjectImpl::findHolder(unsigned int propertyIndex) {
  auto entry = findEntry(propertyIndex);
  // An absent entry, an entry emptied by setDataObject(..., null) and a null marker all return
  // null, so callers treat the three the same.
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
// Data object values

DataObjectPtr DataObjectImpl::getDataObject(unsigned int propertyIndex) {
  const Property& property = getProperty(propertyIndex);
  // A list-holding property throws here; its elements are reached through getList.
  if (holdsList(property)) {
    SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("getDataObject"),
              "get operation on a many valued property:", property.getName());
  }
  // The result is null when the property is unset or null.
  return findHolder(propertyIndex);
}
DataObjectPtr DataObjectImpl::getDataObject(const SDOString& path) {
  return findObjectAtPath(path);
}

void DataObjectImpl::checkFactory(DataObjectPtr value, unsigned int propertyIndex) {
  DataObjectImpl* object = implOf(value);
  // An object from another factory may go in only while it has no container. A freshly created
  // object from factory B can be set into an object of factory A, but one already inside B's tree
  // throws.
  if (object->getDataFactory() == getDataFactory() || object->containerObject == nullptr) return;
  SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("checkFactory"),
            "Insertion of object from another factory is only allowed if the parent is null:",
            object->typeImpl->getURI(), "#", object->typeImpl->getName(), " into property",
            propertyAt(propertyIndex).getName(), " of", typeImpl->getURI(), "#",
            typeImpl->getName());
}

void DataObjectImpl::typeCheck(const Property& property, const Type& objectType) {
  const Type& propertyType = property.getType();
  // The value is accepted when it has the exact type, when its type has a registered base equal to
  // the property type, or when its type matches a substitution type declared on this object's
  // property.
  if (propertyType.equals(objectType)) return;
  const DataFactoryImpl* factory = static_cast<DataFactoryImpl*>(getDataFactory());
  const TypeImpl* registered = factory->findType(objectType.getURI(), objectType.getName());
  // Bases and substitutions are examined only for types this factory knows. An unregistered type
  // passes only when it equals the property type.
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
  // Resolving first may add an open property, so every later check sees the new index.
  const unsigned int propertyIndex = resolvePropertyIndex(property);
  DataObjectImplPtr object = implOf(value);
  if (object != nullptr) {
    checkFactory(value, propertyIndex);
    typeCheck(property, value->getType());
  }
  checkPropertyIndex(propertyIndex);
  // A reference must point at an object in the same containment tree as this one.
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
  // The property's sequence setting moves to the end: every earlier setting of the property is
  // removed and one new setting is pushed. This happens only when the caller asked for it and the
  // type is sequenced.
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
    // releaseChild may erase an entry of this very object when the value was held here under
    // another property. That shifts positions, so the entry is looked up again.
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
        // The deletion is noted before the container link is cut, while containmentOf and
        // pathFromRoot can still place the old value.
        old->noteDeletion();
        if (old->containerObject == this) {
          old->setContainerObject(nullptr);
          old->bindChangeSummary();
        }
      }
    }
    noteChange(property);
    // The entry is looked up again in case the calls above changed valueEntries. If it is gone, a
    // new entry is appended instead.
    entry = findEntry(propertyIndex);
    if (entry != valueEntries.end()) {
      entry->holder = object;
    } else {
      appendEntry(propertyIndex, object);
    }
    // The old reference holder is considered for detaching only after the entry no longer points
    // at it.
    if (old != nullptr && property.isReference()) forgetHolder(old);
  }
  if (object != nullptr) {
    if (property.isReference()) {
      object->addReferrer(this, propertyAt(propertyIndex));
    } else if (property.isContainment()) {
      object->setContainerObject(this);
      object->bindChangeSummary();
      // The creation is noted after the container is set, so the summary sees the object already
      // inside this one.
      noteCreation(object, this, property);
    }
  }
  if (!hadEntry) {
    // With no earlier entry, the change is noted while the property still has no value, before the
    // entry is appended.
    noteChange(property);
    appendEntry(propertyIndex, object);
  }
  renewSetting();
}

void DataObjectImpl::setDataObject(const SDOString& path, DataObjectPtr value,
                                   bool updateSequence) {
  const PathTarget target = locatePath(this, path, PathOperation::SetDataObject);
  DataObjectImpl* object = target.first;
  const SDOString& step = target.second;
  const PropertyImpl* property = object->findPropertyImpl(step);
  // On an open type, an unknown last step defines a new property typed after the value. A null
  // value cannot define one and falls through to the path error.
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
  // A step whose selector resolves to an index replaces that list element. Otherwise the value is
  // appended, also when the selector yields no index.
  if (hasSelector(step)) resolveStep(object, step, &index);
  if (index >= 0) {
    list.setDataObject(static_cast<unsigned int>(index), value);
  } else {
    list.append(value);
  }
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
  // Settings are removed before the old value is released and one is pushed afterwards, so a
  // sequenced object ends with exactly one setting for the property.
  if (ownSequence != nullptr) ownSequence->removeAll(property);
  releaseProperty(propertyIndex, false);
  created->setContainerObject(this);
  created->bindChangeSummary();
  noteCreation(created, this, property);
  noteChange(property);
  appendEntry(propertyIndex, created);
  if (ownSequence != nullptr) ownSequence->push(propertyAt(propertyIndex), 0);
  return createdPtr;
}

DataObjectPtr DataObjectImpl::createDataObject(const Property& property) {
  // Creates an instance of the property's declared type.
  const Type& type = property.getType();
  return createDataObject(property, type.getURI(), type.getName());
}

// ---------------------------------------------------------------------------------------------
// Null and set state

void DataObjectImpl::setNull(unsigned int propertyIndex) {
  PropertyImpl& property = writableSingle(
      propertyIndex, "Setting a list to null is not supported:", SDO_QUOTED("setNull"), "setNull");
  auto entry = findEntry(propertyIndex);
  // A data-type value already held is nulled in place, and the holder itself is kept.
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
  // The marker holder has the property's type and this object as container, like any other
  // contained value.
  DataObjectImplPtr holder = new DataObjectImpl(factoryRef, type);
  holder->setContainerObject(this);
  holder->bindChangeSummary();
  holder->setNull();
  appendEntry(propertyIndex, holder);
}
void DataObjectImpl::setNull(const SDOString& path) {
  const PathTarget target = locatePath(this, path, PathOperation::SetNull);
  DataObjectImpl* object = target.first;
  SDOString step = target.second;
  if (object == nullptr) return;
  if (step.empty()) {
    // The path addresses an object: its container's property named by the last step.
    SDOString text = cleanPath(path);
    while (!text.empty() && text.back() == '/') text.pop_back();
    // For a path ending in "order/item/", the trailing slash is dropped and the step becomes
    // "item", which is then set to null on the container of the addressed object.
    step = text.substr(text.find_last_of('/') == SDOString::npos ? 0 : text.find_last_of('/') + 1);
    object = object->containerObject;
    // The root has no container, so a path addressing the root changes nothing.
    if (object == nullptr) return;
  }
  const PropertyImpl* property = object->findPropertyImpl(step);
  if (property == nullptr) {
    if (object->typeImpl->isOpenType()) {
      // An open type cannot create a property from a null value, so this case throws a different
      // exception from a missing property on a closed type.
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

bool DataObjectImpl::isNull(unsigned int propertyIndex) {
  checkPropertyIndex(propertyIndex);
  // A list-holding property is never null; it is empty instead.
  if (holdsList(propertyAt(propertyIndex))) return false;
  auto entry = findEntry(propertyIndex);
  if (entry == valueEntries.end()) return false;
  // An entry left empty by setDataObject(..., null) is null as well.
  return entry->holder == nullptr || entry->holder->nullMarker;
}
bool DataObjectImpl::isNull(const SDOString& path) {
  try {
    const PathTarget target = locatePath(this, path, PathOperation::IsNull);
    DataObjectImpl* object = target.first;
    const SDOString& step = target.second;
    // An empty last step means the path names an object, which answers for itself.
    if (step.empty()) return object->isNull();
    if (hasSelector(step)) {
      DataObjectImpl* element = resolveStep(object, step);
      return element != nullptr && element->isNull();
    }
    return object->isNull(object->getProperty(step));
  }
  SDO_CATCH_LOCATE(SDO_QUOTED("isNull"))
}

bool DataObjectImpl::isSet(const Property& property, unsigned int propertyIndex) {
  auto entry = findEntry(propertyIndex);
  if (entry == valueEntries.end()) return false;
  // A single value counts as set as soon as an entry exists, even a null one. A list entry counts
  // only while its list has elements, or when the holder has no list.
  if (!holdsList(property)) return true;
  const DataObjectImpl* holder = entry->holder;
  return holder == nullptr || holder->ownedList == nullptr || holder->ownedList->size() > 0;
}
bool DataObjectImpl::isSet(const SDOString& path) {
  const PathTarget target = locatePath(this, path, PathOperation::IsSet);
  return target.first->isSet(target.first->getProperty(target.second));
}

bool DataObjectImpl::hasValue(const Property& property) {
  // A defaulted property has a value whether or not it is set.
  return property.isDefaulted() || isSet(property);
}
bool DataObjectImpl::hasValue(const SDOString& path) {
  const PathTarget target = locatePath(this, path, PathOperation::HasValue);
  return target.first->hasValue(target.first->getProperty(target.second));
}

void DataObjectImpl::unset(const Property& property) {
  if (property.isReadOnly()) {
    SDO_THROW(SDOUnsupportedOperationException, "unset", property.getName(), "is read-only.");
  }
  if (ownSequence != nullptr) ownSequence->removeAll(property);
  // Passing true drops an open property as well, so unsetting an open property removes it from the
  // instance properties.
  releaseProperty(getPropertyIndex(property), true);
}
void DataObjectImpl::unset(const SDOString& path) {
  const PathTarget target = locatePath(this, path, PathOperation::Unset);
  target.first->unset(target.first->getProperty(target.second));
}

void DataObjectImpl::unsetAll() {
  while (!valueEntries.empty()) {
    const unsigned int index = valueEntries.front().propertyIndex;
    // unset(index) comes from the forms class, which maps the index to a property first.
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
    // An entry emptied by setting null holds nothing to release.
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
      // A list of references is only erased. A single reference also unregisters this object as
      // its referrer.
      if (!many) holder->removeReferrer(this, property);
      eraseEntry(propertyIndex);
    }
  }
  if (dropOpenProperty && typeImpl->isOpenType() && propertyIndex >= firstOpenIndex) {
    // This erase removes the list entry that clearList left behind, before the open property
    // itself goes.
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
  // A block that was never set reads back as null, the same as a stored null.
  return userDataBlock == NoUserData ? nullptr : userDataBlock;
}

void DataObjectImpl::setUserData(const Property& property, void* value) {
  // User data lives on the holder, so a property without a value, or with a null one, ignores the
  // call and later reads back null.
  DataObjectImpl* holder = findHolder(property);
  if (holder != nullptr) holder->setUserData(value);
}
void DataObjectImpl::setUserData(const SDOString& path, void* value) {
  DataObjectImpl* holder = userDataHolder(path, PathOperation::SetUserData);
  if (holder != nullptr) holder->setUserData(value);
}
void* DataObjectImpl::getUserData(const Property& property) {
  DataObjectImpl* holder = findHolder(property);
  return holder == nullptr ? nullptr : holder->getUserData();
}
void* DataObjectImpl::getUserData(const SDOString& path) {
  DataObjectImpl* holder = userDataHolder(path, PathOperation::GetUserData);
  return holder == nullptr ? nullptr : holder->getUserData();
}

DataObjectImpl* DataObjectImpl::userDataHolder(const SDOString& path, PathOperation operation) {
  const PathTarget target = locatePath(this, path, operation);
  DataObjectImpl* object = target.first;
  const SDOString& step = target.second;
  // An empty step means the path named an object, a selector step picks a list element, and
  // anything else gives the property's holder.
  if (step.empty()) return object;
  if (hasSelector(step)) return resolveStep(object, step);
  return object->findHolder(object->getProperty(step));
}

// Unsequenced types have no sequence, so this returns an empty pointer for them.
SequencePtr DataObjectImpl::getSequence() { return SequencePtr(ownSequence); }
SequenceImpl* DataObjectImpl::sequenceImpl() { return ownSequence; }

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

void DataObjectImpl::noteChange(unsigned int propertyIndex) {
  // The index form skips the property lookup when nothing is logging.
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
  // The final argument passed to recordDeletion is true.
  summary->recordDeletion(this, containerObject, *property, pathFromRoot(), true);
}
void DataObjectImpl::noteCreation(DataObjectImpl* created, DataObjectImpl* container,
                                  const Property& property) {
  ChangeSummaryImpl* summary = loggingSummary();
  if (summary != nullptr) summary->recordCreation(created, container, property);
}

void DataObjectImpl::bindChangeSummary() {
  // The owner is reset first, so an object with no change-summary container ends with none.
  changeSummaryOwner = nullptr;
  // A change-summary object binds to no container's summary, not even an enclosing one.
  if (typeImpl->isChangeSummaryType()) return;
  for (DataObjectImpl* up = containerObject; up != nullptr; up = up->containerObject) {
    if (up->typeImpl->isChangeSummaryType()) {
      changeSummaryOwner = up;
      return;
    }
  }
}

}  // namespace commonj::sdo

// The data object's lists of many-valued properties and the open properties of an instance.
#include "commonj/sdo/dataobjectimpl.h"

#include <iterator>

#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/dataobjectinternal.h"
#include "commonj/sdo/dataobjectlistimpl.h"
#include "commonj/sdo/dataobjectpath.h"
#include "commonj/sdo/valuekinds.h"

namespace commonj::sdo {

using namespace internal;

// ---------------------------------------------------------------------------------------------
// Lists

DataObjectListImpl& DataObjectImpl::listFor(const Property& property, unsigned int propertyIndex) {
  // Reuses a list already owned by the entry's holder; otherwise a new holder object of
  // commonj.sdo#DataObject is made to own a new list typed after the property.
  auto entry = findEntry(propertyIndex);
  if (entry != valueEntries.end() && entry->holder != nullptr &&
      entry->holder->ownedList != nullptr) {
    return *entry->holder->ownedList;
  }
  DataObjectImplPtr holder = newHolder(SdoUri, "DataObject");
  const Type& elementType = property.getType();
  holder->ownedList = new DataObjectListImpl(getDataFactory(), this, propertyIndex,
                                             elementType.getURI(), elementType.getName());
  // The entry is looked up again after the holder is built. An existing entry gets the holder, and
  // an index with no entry gets a new one appended.
  entry = findEntry(propertyIndex);
  if (entry != valueEntries.end()) {
    entry->holder = holder;
  } else {
    appendEntry(propertyIndex, holder);
  }
  return *holder->ownedList;
}

DataObjectList& DataObjectImpl::getList(const Property& property) {
  if (!holdsList(property)) {
    SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("getList"),
              "Get list not available on single valued property:", property.getName());
  }
  // Only a property for which holdsList is true has a list; its index is resolved from the
  // property itself.
  return listFor(property, resolvePropertyIndex(property));
}
DataObjectList& DataObjectImpl::getList(const SDOString& path) {
  // locatePath gives the object reached and the last step; an empty step means the path named that
  // object, whose own list is returned.
  const PathTarget target = locatePath(this, path, PathOperation::GetList);
  DataObjectImpl* object = target.first;
  const SDOString& step = target.second;
  if (step.empty()) return object->getList();
  const PropertyImpl* property = object->findPropertyImpl(step);
  // On an open type an unknown step defines a new open list property with OpenDataObject elements,
  // so getList on a new name creates it.
  if (property == nullptr && object->typeImpl->isOpenType()) {
    property = &object->defineList(step);
  }
  if (property == nullptr) {
    SDO_THROW(SDOPathNotFoundException, SDO_QUOTED("getList"), "Invalid path:", path);
  }
  return object->getList(*property);
}
DataObjectList& DataObjectImpl::getList() {
  // An object of a from-list type gives the list of its values property.
  if (typeImpl->isFromList()) return getList("values");
  // Otherwise only a holder object that owns a list has one.
  if (ownedList == nullptr) {
    SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("getList"),
              "Get list not available on an object that holds no list:", typeImpl->getName());
  }
  return *ownedList;
}

// ---------------------------------------------------------------------------------------------
// Open properties

const PropertyImpl& DataObjectImpl::addOpenProperty(const SDOString& name, const Type& type) {
  // An open property is single-valued and not read-only, and it is containment exactly when its
  // type is not a data type.
  return appendOpenProperty(std::make_unique<PropertyImpl>(*typeImpl, name.c_str(), implOf(type),
                                                           false, false, !type.isDataType()));
}

const PropertyImpl& DataObjectImpl::addOpenPropertyForValue(const SDOString& name,
                                                            const SDOValue& value) {
  // The value's kind name picks the commonj.sdo type.
  return addOpenProperty(name, getDataFactory()->getType(SdoUri, value.getKindName()));
}

// One definer per value kind, with the commonj.sdo type of that kind.
#define SDO_OPEN_DEFINER(Kind, T, sdoType, ...)                               \
  const PropertyImpl& DataObjectImpl::define##Kind(const SDOString& name) {   \
    return addOpenProperty(name, getDataFactory()->getType(SdoUri, sdoType)); \
  }
// One definer per kind in SDO_READ_KINDS and SDO_BUFFER_KINDS.
SDO_READ_KINDS(SDO_OPEN_DEFINER)
SDO_BUFFER_KINDS(SDO_OPEN_DEFINER)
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
  // A new open list is many-valued and containment with OpenDataObject elements, so its first
  // value fixes its element type.
  return appendOpenProperty(
      std::make_unique<PropertyImpl>(*typeImpl, name.c_str(), implOf(elements), true, false, true));
}

const PropertyImpl& DataObjectImpl::appendOpenProperty(std::unique_ptr<PropertyImpl> property) {
  const auto position = static_cast<unsigned int>(openProperties.size());
  // Only a name not yet present records a position and becomes lastOpenFound; a repeated name is
  // still appended but its lookup keeps the first position.
  if (openPositions.emplace(property->getName(), position).second) lastOpenFound = position;
  openProperties.push_back(std::move(property));
  return *openProperties.back();
}

void DataObjectImpl::retypeOpenProperty(unsigned int propertyIndex, const Type& type) {
  // Indexes outside the open range are ignored; for example, with firstOpenIndex 5 and 2 open
  // properties only 5 and 6 are accepted.
  if (propertyIndex < firstOpenIndex || propertyIndex - firstOpenIndex >= openProperties.size()) {
    return;
  }
  std::unique_ptr<PropertyImpl>& old = openProperties[propertyIndex - firstOpenIndex];
  // A new property of the new type replaces the old one, keeping its name and its many, read-only
  // and containment flags; the old name is read before the old object is destroyed.
  old = std::make_unique<PropertyImpl>(*typeImpl, old->getName(), implOf(type), old->isMany(),
                                       old->isReadOnly(), old->isContainment());
}

void DataObjectImpl::removeOpenProperty(unsigned int propertyIndex) {
  if (propertyIndex < firstOpenIndex || propertyIndex - firstOpenIndex >= openProperties.size()) {
    return;
  }
  // Later open properties move down one index: their names' positions are found afresh, and
  // their values and lists move with them.
  openProperties.erase(openProperties.begin() + (propertyIndex - firstOpenIndex));
  // All name positions are rebuilt, since every later property's position dropped by one.
  openPositions.clear();
  lastOpenFound = NoOpenFound;
  for (unsigned int i = 0; i < openProperties.size(); ++i) {
    openPositions.emplace(openProperties[i]->getName(), i);
  }
  for (rdo& entry : valueEntries) {
    // Entries above the removed index move down, for example 8 becomes 7 when 7 is removed, and
    // their lists are lowered with them.
    if (entry.propertyIndex <= propertyIndex) continue;
    --entry.propertyIndex;
    if (entry.holder != nullptr && entry.holder->ownedList != nullptr) {
      entry.holder->ownedList->decrementPropertyIndex();
    }
  }
  // The entries are indexed again after their property indexes changed.
  indexEntries();
}

}  // namespace commonj::sdo

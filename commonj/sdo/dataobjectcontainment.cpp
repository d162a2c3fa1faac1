// The data object's place in a tree: its container, the search for its containment
// property, releasing and detaching children, the objects that refer to it, its path from the root.
#include "commonj/sdo/dataobjectimpl.h"

#include <list>
#include <string>
#include <vector>

#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/dataobjectinternal.h"
#include "commonj/sdo/dataobjectlistimpl.h"
#include "commonj/sdo/sequenceimpl.h"

namespace commonj::sdo {

using namespace internal;

// ---------------------------------------------------------------------------------------------
// Containment and references

DataObjectPtr DataObjectImpl::getContainer() { return containerObject; }

void DataObjectImpl::setContainerObject(DataObjectImpl* container) { containerObject = container; }

// Looks through the value entries for the non-reference property that holds child, skipping
// entries with no holder. A single-valued property matches when its holder is the child itself and
// reports position 0; a many-valued one matches when its owned list contains the child. Returns
// null when no entry holds it; position is written only when the pointer is non-null.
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
      // Walks the list to the child's index: with the list [a, b, child] the loop stops at i = 2.
      int i = 0;
      while (i < list->size() && implOf((*list)[i]) != child) ++i;
      *position = static_cast<unsigned int>(i);
    }
    return &property;
  }
  return nullptr;
}

const Property& DataObjectImpl::getContainmentProperty() {
  // Throws both when there is no container and when the container does not hold this object
  // through a containment property.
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
  // A counted reference keeps the child alive while its list slot or entry is removed, so the
  // calls after the removal still reach a live object.
  DataObjectImplPtr keep = child;
  child->noteDeletion();
  noteChange(*property);
  auto entry = findEntry(getPropertyIndex(*property));
  // A list loses only the slot found by containmentOf; a single-valued property loses its whole
  // entry.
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
  // Referrers are released before the container lets go; with no container only the referrers are
  // dropped.
  dropReferrers();
  if (containerObject != nullptr) containerObject->releaseChild(this);
}

void DataObjectImpl::addReferrer(DataObject* referrer, const Property& property) {
  referrers.push_back({referrer, &property});
}

void DataObjectImpl::removeReferrer(DataObject* referrer, const Property& property) {
  // Removes every entry matching both the object and the property name, so duplicates added by
  // addReferrer are removed together.
  referrers.remove_if([&](const Referrer& r) {
    return r.object == referrer && sameName(*r.property, property.getName());
  });
}

void DataObjectImpl::dropReferrers() {
  if (referrers.empty()) return;
  // Stay alive while the referrers let go (not while being destroyed: nothing is counted then).
  DataObjectImplPtr keep = getRefCount() > 0 ? this : nullptr;
  std::list<Referrer> pending;
  // referrers is emptied before the loop, so the loop walks its own list whatever the releases do
  // to referrers.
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
  // Climbs to the root, one step per level, and a list step carries its position. An object at
  // index 1 of list items inside child order of the root gives the steps items.1 then order,
  // written reversed as #/order/items.1; the root itself gives #/.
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
  // The text lives in pathTextBuffer and is replaced by the next call.
  return pathTextBuffer.c_str();
}

}  // namespace commonj::sdo

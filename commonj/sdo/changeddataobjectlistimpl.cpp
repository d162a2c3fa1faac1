/*
 * Keeps a change summary's changed objects in order, each entry a plain object pointer with its
 * kind of change. Reads by index go through validateIndex, so any index at or beyond size()
 * throws. insert clamps a large index to an append, and removeEntry finds an entry by object and
 * kind, not by position.
 */
#include "commonj/sdo/changeddataobjectlistimpl.h"

#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/SDORuntimeException.h"

namespace commonj::sdo {

ChangedDataObjectList::~ChangedDataObjectList() = default;

ChangedDataObjectListImpl::ChangedDataObjectListImpl() = default;
ChangedDataObjectListImpl::~ChangedDataObjectListImpl() = default;

void ChangedDataObjectListImpl::validateIndex(unsigned int index) const {
  if (index >= elements.size()) {
    SDO_THROW(SDOIndexOutOfRangeException, SDO_QUOTED("(ChangeSummary)validateIndex"),
              "Invalid index :", index);
  }
}

// Wraps the stored pointer in a new counted pointer; getDataObject does the index check.
DataObjectPtr ChangedDataObjectListImpl::operator[](unsigned int index) {
  return DataObjectPtr(getDataObject(index));
}

const DataObjectPtr ChangedDataObjectListImpl::operator[](unsigned int index) const {
  return DataObjectPtr(getDataObject(index));
}

unsigned int ChangedDataObjectListImpl::size() const {
  return static_cast<unsigned int>(elements.size());
}

ChangedDataObjectList::ChangeType ChangedDataObjectListImpl::getChangeType(
    unsigned int index) const {
  validateIndex(index);
  return elements[index].type;
}

DataObject* ChangedDataObjectListImpl::getDataObject(unsigned int index) const {
  validateIndex(index);
  return elements[index].object;
}

void ChangedDataObjectListImpl::insert(unsigned int index, DataObject* object, ChangeType type) {
  // An index past the end becomes end(): with two entries, insert(7, ...) puts the new entry at
  // position 2.
  elements.insert(index < elements.size() ? elements.begin() + index : elements.end(),
                  CDOListElement{object, type});
}

void ChangedDataObjectListImpl::append(DataObject* object, ChangeType type) {
  elements.push_back(CDOListElement{object, type});
}

void ChangedDataObjectListImpl::clear() { elements.clear(); }

void ChangedDataObjectListImpl::remove(unsigned int index) {
  validateIndex(index);
  elements.erase(elements.begin() + index);
}

bool ChangedDataObjectListImpl::removeEntry(const DataObject* object, ChangeType type) {
  for (auto element = elements.begin(); element != elements.end(); ++element) {
    // Returns right after the erase, so the invalidated iterator is never advanced; later entries
    // with the same pair stay.
    if (element->object == object && element->type == type) {
      elements.erase(element);
      return true;
    }
  }
  return false;
}

}  // namespace commonj::sdo

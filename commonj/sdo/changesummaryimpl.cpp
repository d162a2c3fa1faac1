/*
 * Records what changed in the owner's tree while logging: the first old value of each changed
 * property, created objects, and deleted objects with their old container, containment property
 * and path. The owner's implementation reports through recordChange, recordCreation and
 * recordDeletion, and each record goes into one of three maps keyed by object, with a matching
 * entry appended to changedObjects. When its object is deleted, a modification record moves into
 * the deletion map and a creation record simply vanishes. beginLogging drops every record. The
 * queries read the maps and, for old values, prefer a deletion record over a modification record.
 */
#include "commonj/sdo/changesummaryimpl.h"

#include <cstring>
#include <utility>
#include <vector>

#include "commonj/sdo/DataObjectList.h"
#include "commonj/sdo/Property.h"
#include "commonj/sdo/PropertyList.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/dataobjectimpl.h"
#include "commonj/sdo/propertyimpl.h"
#include "commonj/sdo/sequenceimpl.h"
#include "commonj/sdo/typeimpl.h"

namespace commonj::sdo {

namespace {

DataObjectImpl* implOf(DataObject* object) { return static_cast<DataObjectImpl*>(object); }

// How an old value of a type is kept: a copy of the primitive value, the object, or not at
// all (types that hold no value of their own).
enum class Saved { Value, Object, Refused };

// With the enum order, BigDecimalType to UriType (1 to 14) are copied as values, DataObjectType
// and OpenDataObjectType are kept as objects, and OtherTypes, ChangeSummaryType and TextType are
// refused.
Saved savedAs(Type::Types type) {
  if (type >= Type::BigDecimalType && type <= Type::UriType) return Saved::Value;
  if (type == Type::DataObjectType || type == Type::OpenDataObjectType) return Saved::Object;
  return Saved::Refused;
}

// Calls visit(child, property) for every object contained in object through a set
// containment property (list elements included), in property order.
template <class Visit>
void forEachContained(DataObjectImpl* object, Visit visit) {
  const PropertyList properties = object->getInstanceProperties();
  for (unsigned int i = 0; i < properties.size(); ++i) {
    const Property& property = properties[static_cast<int>(i)];
    // Data-typed containment properties hold values, not objects, so they are skipped along with
    // non-containment references.
    if (!property.isContainment() || property.getType().isDataType()) continue;
    DataObjectImpl* holder = object->findHolder(property);
    // A null holder means there is no object or list to visit for this property.
    if (holder == nullptr) continue;
    if (!property.isMany()) {
      visit(holder, property);
      continue;
    }
    // For a many-valued property the holder carries the list, and each element is visited with the
    // same property.
    DataObjectList& list = holder->getList();
    for (int k = 0; k < list.size(); ++k) visit(implOf(list[k]), property);
  }
}

// The object's path from the root; false when its containment cannot be followed.
bool pathOf(DataObjectImpl* object, std::string& path) {
  // pathFromRoot throws when the containment chain cannot be followed; that becomes false, and
  // path is left unassigned.
  try {
    path = object->pathFromRoot();
    return true;
  } catch (SDORuntimeException&) {
    return false;
  }
}

}  // namespace

ChangeSummary::~ChangeSummary() = default;

ChangeSummaryImpl::ChangeSummaryImpl(DataObjectImpl* owner) : owner(owner) {}

ChangeSummaryImpl::~ChangeSummaryImpl() { logging = false; }

// ---------------------------------------------------------------------------------------------
// Records

ChangeSummaryImpl::ChangeRecord::~ChangeRecord() {
  if (sequence != nullptr)
    static_cast<SequenceImpl*>(static_cast<Sequence*>(sequence))->releaseOwner();
}

ChangeSummaryImpl::ObjectRef ChangeSummaryImpl::refer(DataObjectImpl* object) const {
  ObjectRef ref;
  // A null object gives an empty ref, so callers may store a null old container or value.
  if (object == nullptr) return ref;
  // A container of the owner holds the owner: counting it from here would close a loop.
  for (DataObjectImpl* up = owner->getContainerImpl(); up != nullptr; up = up->getContainerImpl()) {
    if (up == object) return ref;
  }
  ref.object = object;
  if (object != owner) ref.hold = DataObjectPtr(object);
  return ref;
}

std::shared_ptr<const Property> ChangeSummaryImpl::copyIfOpen(DataObjectImpl* object,
                                                              const Property& property) const {
  if (object == nullptr) return nullptr;
  // Indices at or past the type's own property count belong to open properties: with three type
  // properties, index 3 onward is copied and indices 0 to 2 give null.
  if (object->getPropertyIndex(property) < object->getTypeImpl().getPropertyCount()) {
    return nullptr;
  }
  return std::make_shared<PropertyImpl>(static_cast<const PropertyImpl&>(property));
}

std::unique_ptr<ChangeSummaryImpl::ChangeRecord> ChangeSummaryImpl::makeRecord(
    DataObjectImpl* object, bool withPath) const {
  auto record = std::make_unique<ChangeRecord>();
  record->object = refer(object);
  record->type = &object->getType();
  SequenceImpl* sequence = object->sequenceImpl();
  if (sequence != nullptr) {
    // The record holds its own SequenceImpl built from the live one, through a counted
    // SequencePtr.
    SequenceImpl* copy = new SequenceImpl(*sequence);
    record->sequence = SequencePtr(copy);
    // The copy's settings of open properties point at copies the record keeps.
    const PropertyList properties = object->getInstanceProperties();
    // Instance properties past the type's count are the open ones; each gets a record-owned copy
    // and the sequence copy is repointed to it, so removing the open property from the object
    // later leaves the copy's settings valid.
    for (unsigned int i = object->getTypeImpl().getPropertyCount(); i < properties.size(); ++i) {
      const Property& open = properties[static_cast<int>(i)];
      record->openProperties.push_back(
          std::make_shared<PropertyImpl>(static_cast<const PropertyImpl&>(open)));
      copy->replaceProperty(&open, record->openProperties.back().get());
    }
  }
  // Deletions pass false and set the path themselves from the caller's text.
  if (withPath) record->hasPath = pathOf(object, record->pathText);
  return record;
}

Setting* ChangeSummaryImpl::saveElement(DataObjectImpl* element, const Property& property,
                                        unsigned int position) const {
  // A null element is saved as a null setting before its type is looked at, so a null element
  // never throws.
  if (element->isNull()) return new Setting(property, position, true, true);
  // The element's own type decides how it is kept, not the property's type.
  switch (savedAs(element->getTypeEnum())) {
    case Saved::Value: {
      PropertyImpl* propertyForDefault;
      return new Setting(property, position, element->getSDOValue(&propertyForDefault));
    }
    case Saved::Object: {
      ObjectRef ref = refer(element);
      return new Setting(property, position, ref.object, ref.hold);
    }
    case Saved::Refused:
      break;
  }
  // Reached only for Refused types; recordChange then throws before any record is made.
  SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("(ChangeSummary)setManyPropValue"),
            "Type is not recognised and cannot be saved");
}

void ChangeSummaryImpl::saveValue(DataObjectImpl* object, const Property& property,
                                  SavedSettings& saved) const {
  // An unset property is saved as one setting at position 0 with both flags false, even when it is
  // many-valued.
  if (!object->isSet(property)) {
    saved.emplace_back(new Setting(property, 0, false, false));
  } else if (property.isMany()) {
    // One setting per element. Elements that are data objects are kept as objects, like the
    // value of a single-valued data object property.
    DataObjectImpl* holder = object->findHolder(property);
    // A missing holder or an empty list appends no setting; otherwise positions follow list order,
    // so elements 0, 1, 2 give settings at positions 0, 1, 2.
    DataObjectList* list = holder == nullptr ? nullptr : &holder->getList();
    for (int k = 0; list != nullptr && k < list->size(); ++k) {
      saved.emplace_back(saveElement(implOf((*list)[k]), property, static_cast<unsigned int>(k)));
    }
  } else if (object->isNull(property)) {
    saved.emplace_back(new Setting(property, 0, true, true));
  } else {
    switch (savedAs(property.getTypeEnum())) {
      case Saved::Value: {
        PropertyImpl* propertyForDefault;
        saved.emplace_back(
            new Setting(property, 0, object->getSDOValue(property, &propertyForDefault)));
        break;
      }
      case Saved::Object: {
        // The holder of a single-valued data object property is the value object itself; refer
        // gives an empty ref when that object is a container of the owner.
        ObjectRef ref = refer(object->findHolder(property));
        saved.emplace_back(new Setting(property, 0, ref.object, ref.hold));
        break;
      }
      case Saved::Refused:
        SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("(ChangeSummary)setPropValue"),
                  "Type is not recognised and cannot be saved");
    }
  }
  // One copy is shared by all settings of this call, so a three-element list keeps one open
  // property copy, not three; for type properties it is null.
  const std::shared_ptr<const Property> copy = copyIfOpen(object, property);
  for (std::unique_ptr<Setting>& setting : saved) setting->keepProperty(copy);
}

void ChangeSummaryImpl::recordChange(DataObjectImpl* object, const Property& property) {
  // Objects created or deleted in this log already carry their full state, so changes to them
  // record nothing.
  if (createdRecords.count(object) != 0 || deletedRecords.count(object) != 0) return;
  auto record = modifiedRecords.find(object);
  if (record != modifiedRecords.end()) {
    const SettingList& settings = *record->second->settings;
    // Only the first change of a property is kept: a later change finds a setting with the same
    // property name and returns, leaving the older value.
    for (unsigned int i = 0; i < settings.size(); ++i) {
      if (std::strcmp(settings[i].getProperty().getName(), property.getName()) == 0) return;
    }
  }
  // Saved first, so that a value that cannot be saved leaves no half-made record.
  SavedSettings saved;
  saveValue(object, property, saved);
  if (record == modifiedRecords.end()) {
    // The record and its changed-object entry are made only after saveValue has succeeded.
    record = modifiedRecords.emplace(object, makeRecord(object, true)).first;
    changedObjects.append(object, ChangedDataObjectList::Change);
  }
  for (std::unique_ptr<Setting>& setting : saved) {
    // Ownership passes from the unique pointers to the SettingList.
    record->second->settings->append(setting.release());
  }
}

void ChangeSummaryImpl::recordCreation(DataObjectImpl* created, DataObjectImpl* /*container*/,
                                       const Property& /*property*/) {
  // The guard keeps a second report for the same object from adding another changed-object entry.
  if (createdRecords.count(created) != 0) return;
  createdRecords.emplace(created, makeRecord(created, false));
  changedObjects.append(created, ChangedDataObjectList::Create);
  // Recursion marks the whole contained tree as created, and each child's entry follows its
  // container's in changedObjects.
  forEachContained(created, [&](DataObjectImpl* child, const Property& property) {
    recordCreation(child, created, property);
  });
}

void ChangeSummaryImpl::recordDeletion(DataObjectImpl* object, DataObjectImpl* container,
                                       const Property& property, const char* pathText,
                                       bool recordContents) {
  auto visitContents = [&] {
    if (!recordContents) return;
    forEachContained(object, [&](DataObjectImpl* child, const Property& childProperty) {
      std::string path;
      // The child's path is taken now, while it is still contained; it is passed as null when it
      // cannot be followed.
      const bool known = pathOf(child, path);
      recordDeletion(child, object, childProperty, known ? path.c_str() : nullptr, true);
    });
  };
  auto created = createdRecords.find(object);
  if (created != createdRecords.end()) {
    // Created and deleted in one log: no trace (the contents lose theirs the same way).
    std::unique_ptr<ChangeRecord> forgotten = std::move(created->second);
    createdRecords.erase(created);
    changedObjects.removeEntry(object, ChangedDataObjectList::Create);
    visitContents();
    return;
  }
  // A second deletion report for the same object changes nothing.
  if (deletedRecords.count(object) != 0) return;
  std::unique_ptr<ChangeRecord> record;
  auto modified = modifiedRecords.find(object);
  if (modified != modifiedRecords.end()) {
    // The old values (and the sequence copy) recorded by the modification carry over.
    record = std::move(modified->second);
    modifiedRecords.erase(modified);
    changedObjects.removeEntry(object, ChangedDataObjectList::Change);
  } else {
    record = makeRecord(object, false);
  }
  // The caller's path replaces any path a carried-over modification record held.
  record->hasPath = pathText != nullptr;
  record->pathText = pathText != nullptr ? pathText : "";
  record->oldContainer = refer(container);
  record->propertyCopy = copyIfOpen(container, property);
  // For an open property of the container the record points at its own copy; otherwise it points
  // at the caller's property.
  record->oldContainmentProperty =
      record->propertyCopy != nullptr ? record->propertyCopy.get() : &property;
  deletedRecords.emplace(object, std::move(record));
  // Contents are visited after this entry is appended, so changedObjects lists a container before
  // its children.
  changedObjects.append(object, ChangedDataObjectList::Delete);
  visitContents();
}

// ---------------------------------------------------------------------------------------------
// Logging and queries

void ChangeSummaryImpl::beginLogging() {
  // Restarting ends the current log first.
  if (logging) endLogging();
  // The old records go when this function ends; objects only they kept alive go with them.
  Records modified, created, deleted;
  // The swaps empty the members before the old records, and any objects only they counted, are
  // released at the end of the function.
  modified.swap(modifiedRecords);
  created.swap(createdRecords);
  deleted.swap(deletedRecords);
  changedObjects.clear();
  logging = true;
}

void ChangeSummaryImpl::endLogging() { logging = false; }
bool ChangeSummaryImpl::isLogging() { return logging; }
void ChangeSummaryImpl::undoChanges() {}

ChangedDataObjectList& ChangeSummaryImpl::getChangedDataObjects() { return changedObjects; }

bool ChangeSummaryImpl::isCreated(DataObjectPtr dataObject) {
  return createdRecords.count(dataObject) != 0;
}
bool ChangeSummaryImpl::isDeleted(DataObjectPtr dataObject) {
  return deletedRecords.count(dataObject) != 0;
}
bool ChangeSummaryImpl::isModified(DataObjectPtr dataObject) {
  return modifiedRecords.count(dataObject) != 0;
}

ChangeSummaryImpl::ChangeRecord* ChangeSummaryImpl::oldValueRecord(const DataObject* object) const {
  // A deleted object's record wins, and it already holds any old values that a modification
  // recorded before the deletion.
  auto deleted = deletedRecords.find(object);
  if (deleted != deletedRecords.end()) return deleted->second.get();
  auto modified = modifiedRecords.find(object);
  if (modified != modifiedRecords.end()) return modified->second.get();
  return nullptr;
}

ChangeSummaryImpl::ChangeRecord* ChangeSummaryImpl::deletionRecord(const DataObject* object,
                                                                   const char* function) const {
  auto deleted = deletedRecords.find(object);
  if (deleted == deletedRecords.end()) {
    SDO_THROW(SDOIndexOutOfRangeException, function, "Data object is not in the change summary");
  }
  return deleted->second.get();
}

SettingList& ChangeSummaryImpl::getOldValues(DataObjectPtr dataObject) {
  ChangeRecord* record = oldValueRecord(dataObject);
  if (record == nullptr) {
    SDO_THROW(SDOIndexOutOfRangeException, SDO_QUOTED("(ChangeSummary(getOldValues"),
              "Data object is not in the change summary");
  }
  return *record->settings;
}

const Setting& ChangeSummaryImpl::getOldValue(DataObjectPtr dataObject, const Property& property) {
  ChangeRecord* record = oldValueRecord(dataObject);
  if (record == nullptr) {
    SDO_THROW(SDOIndexOutOfRangeException, SDO_QUOTED("(ChangeSummary(getOldValue)"),
              "Data object is not in the change summary");
  }
  const SettingList& settings = *record->settings;
  for (unsigned int i = 0; i < settings.size(); ++i) {
    // Matching is by property name. For a many-valued property the first setting (position 0) is
    // returned, so a list saved as three settings answers with its first element.
    if (std::strcmp(settings[i].getProperty().getName(), property.getName()) == 0) {
      return settings[i];
    }
  }
  SDO_THROW(SDOPropertyNotFoundException, SDO_QUOTED("(ChangeSummary(getOldValue)"),
            "No old value recorded for property:", property.getName());
}

DataObjectPtr ChangeSummaryImpl::getOldContainer(DataObjectPtr dataObject) {
  // deletionRecord throws for an object not deleted in this log; an old container that was a
  // container of the owner comes back as an empty pointer.
  return DataObjectPtr(
      deletionRecord(dataObject, SDO_QUOTED("(ChangeSummary(getOldContainmentProperty)"))
          ->oldContainer.object);
}

const Property& ChangeSummaryImpl::getOldContainmentProperty(DataObjectPtr dataObject) {
  return *deletionRecord(dataObject, SDO_QUOTED("(ChangeSummary(getOldContainmentProperty)"))
              ->oldContainmentProperty;
}

const char* ChangeSummaryImpl::getOldXpath(DataObjectPtr dataObject) {
  auto deleted = deletedRecords.find(dataObject);
  // Null both for objects not deleted and for deleted objects whose path could not be followed; a
  // path stored by a modification is overwritten on deletion and never returned here.
  if (deleted == deletedRecords.end() || !deleted->second->hasPath) return nullptr;
  return deleted->second->pathText.c_str();
}

SequencePtr ChangeSummaryImpl::getOldSequence(DataObjectPtr dataObject) {
  ChangeRecord* record = oldValueRecord(dataObject);
  // Empty when there is no record or the object had no sequence when it was recorded.
  return record == nullptr ? SequencePtr() : record->sequence;
}

}  // namespace commonj::sdo

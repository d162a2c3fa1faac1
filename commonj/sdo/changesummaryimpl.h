#ifndef COMMONJ_SDO_CHANGESUMMARYIMPL_H
#define COMMONJ_SDO_CHANGESUMMARYIMPL_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commonj/sdo/ChangeSummary.h"
#include "commonj/sdo/changeddataobjectlistimpl.h"

namespace commonj::sdo {

class DataObjectImpl;
class Type;

// The one implementation of ChangeSummary, owned by its change-summary-type data object (the
// owner), which reports changes of itself and its contents through recordChange,
// recordCreation and recordDeletion while the summary is logging.
//
// Records keep their objects alive with counted pointers so that deleted objects stay
// readable, with one exception: the owner itself (and any object that holds the owner, i.e.
// one of its containers, met as an old value) is never counted, since a count from the
// owner's own summary would keep the owner alive forever. The owner outlives its summary, so
// its plain pointer stays valid; old values that are containers of the owner are not kept.
class ChangeSummaryImpl final : public ChangeSummary {
 public:
  explicit ChangeSummaryImpl(DataObjectImpl* owner);
  ChangeSummaryImpl(const ChangeSummaryImpl&) = delete;
  ChangeSummaryImpl& operator=(const ChangeSummaryImpl&) = delete;
  // Releases every record (deleted objects no one else holds go with them).
  ~ChangeSummaryImpl() override;

  ChangedDataObjectList& getChangedDataObjects() override;
  SettingList& getOldValues(DataObjectPtr dataObject) override;
  const char* getOldXpath(DataObjectPtr dataObject) override;
  void beginLogging() override;
  void endLogging() override;
  bool isLogging() override;
  bool isCreated(DataObjectPtr dataObject) override;
  bool isDeleted(DataObjectPtr dataObject) override;
  bool isModified(DataObjectPtr dataObject) override;
  const Setting& getOldValue(DataObjectPtr dataObject, const Property& property) override;
  DataObjectPtr getOldContainer(DataObjectPtr dataObject) override;
  const Property& getOldContainmentProperty(DataObjectPtr dataObject) override;
  void undoChanges() override;
  SequencePtr getOldSequence(DataObjectPtr dataObject) override;

  // Called before property of object changes: keeps the first old value of the property.
  // Objects created or deleted in this log record nothing. Throws
  // SDOUnsupportedOperationException for a property type whose values cannot be saved.
  void recordChange(DataObjectImpl* object, const Property& property);
  // Records created (and everything it contains) as created.
  void recordCreation(DataObjectImpl* created, DataObjectImpl* container, const Property& property);
  // Records object as deleted from container's property (before it is taken out), with its
  // path text; an object created in this log just loses its creation record. With
  // recordContents, the objects it contains are recorded the same way.
  void recordDeletion(DataObjectImpl* object, DataObjectImpl* container, const Property& property,
                      const char* pathText, bool recordContents);

 private:
  // A recorded object: the plain pointer, and the count that keeps it alive (empty for the
  // owner).
  struct ObjectRef {
    DataObjectImpl* object = nullptr;
    DataObjectPtr hold;
  };
  struct ChangeRecord {
    ChangeRecord() = default;
    ChangeRecord(const ChangeRecord&) = delete;
    ChangeRecord& operator=(const ChangeRecord&) = delete;
    // A client may still hold the sequence copy: its settings point at properties (open
    // property copies among them) that need not outlive the record, so the copy is emptied.
    ~ChangeRecord();

    ObjectRef object;
    const Type* type = nullptr;
    SequencePtr sequence;
    // Copies of the object's open properties for the sequence copy's settings.
    std::vector<std::shared_ptr<const Property>> openProperties;
    std::string pathText;
    bool hasPath = false;
    ObjectRef oldContainer;
    const Property* oldContainmentProperty = nullptr;
    std::shared_ptr<const Property> propertyCopy;
    std::unique_ptr<SettingList> settings = std::make_unique<SettingList>();
  };
  using Records = std::map<const DataObject*, std::unique_ptr<ChangeRecord>>;
  using SavedSettings = std::vector<std::unique_ptr<Setting>>;

  ObjectRef refer(DataObjectImpl* object) const;
  // A copy of an open property (which its object may remove while the record lives); null
  // for the properties of the object's type.
  std::shared_ptr<const Property> copyIfOpen(DataObjectImpl* object,
                                             const Property& property) const;
  std::unique_ptr<ChangeRecord> makeRecord(DataObjectImpl* object, bool withPath) const;
  // Appends the current value of property as settings (one per list element for a
  // many-valued property).
  void saveValue(DataObjectImpl* object, const Property& property, SavedSettings& saved) const;
  Setting* saveElement(DataObjectImpl* element, const Property& property,
                       unsigned int position) const;
  // The deletion record of object, else its modification record; null when none.
  ChangeRecord* oldValueRecord(const DataObject* object) const;
  ChangeRecord* deletionRecord(const DataObject* object, const char* function) const;

  DataObjectImpl* owner;
  bool logging = false;
  Records modifiedRecords;
  Records createdRecords;
  Records deletedRecords;
  ChangedDataObjectListImpl changedObjects;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_CHANGESUMMARYIMPL_H

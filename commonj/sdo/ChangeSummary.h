#ifndef COMMONJ_SDO_CHANGESUMMARY_H
#define COMMONJ_SDO_CHANGESUMMARY_H

#include "commonj/sdo/ChangedDataObjectList.h"
#include "commonj/sdo/RefCountingPointer.h"
#include "commonj/sdo/Sequence.h"
#include "commonj/sdo/Setting.h"
#include "commonj/sdo/SettingList.h"

namespace commonj::sdo {

class Property;

// The change log of a change-summary-type data object and its contents. While logging it
// records which objects were created, deleted or modified and keeps the first old value of
// every changed property. Owned by its data object (reach it with getChangeSummary()).
// Records stay readable after endLogging() until the next beginLogging() or the summary's
// end; deleted objects stay alive through them. Queries about an object without the record
// they need throw SDOIndexOutOfRangeException "Data object is not in the change summary".
class ChangeSummary {
 public:
  virtual ~ChangeSummary();

  // Every recorded object with its kind of change, in recording order.
  virtual ChangedDataObjectList& getChangedDataObjects() = 0;
  // The old values of a deleted or modified object.
  virtual SettingList& getOldValues(DataObjectPtr dataObject) = 0;
  // The path from the root a deleted object had ("#/..."); null for other objects.
  virtual const char* getOldXpath(DataObjectPtr dataObject) = 0;
  // Starts a new log (ending the current one first): every record is forgotten.
  virtual void beginLogging() = 0;
  // Stops logging; the records stay.
  virtual void endLogging() = 0;
  virtual bool isLogging() = 0;
  virtual bool isCreated(DataObjectPtr dataObject) = 0;
  virtual bool isDeleted(DataObjectPtr dataObject) = 0;
  virtual bool isModified(DataObjectPtr dataObject) = 0;
  // The first old value of a property (of that name) of a deleted or modified object.
  virtual const Setting& getOldValue(DataObjectPtr dataObject, const Property& property) = 0;
  // The container and containment property a deleted object had.
  virtual DataObjectPtr getOldContainer(DataObjectPtr dataObject) = 0;
  virtual const Property& getOldContainmentProperty(DataObjectPtr dataObject) = 0;
  // Changes nothing.
  virtual void undoChanges() = 0;
  // The copy of the object's sequence taken when it was deleted (else when first modified);
  // null when there is none. The copy has no data object: its settings read as unset.
  virtual SequencePtr getOldSequence(DataObjectPtr dataObject) = 0;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_CHANGESUMMARY_H

#ifndef COMMONJ_SDO_CHANGEDDATAOBJECTLIST_H
#define COMMONJ_SDO_CHANGEDDATAOBJECTLIST_H

#include "commonj/sdo/RefCountingPointer.h"

namespace commonj::sdo {

class DataObject;

// The objects a change summary has recorded, each with its kind of change, in recording
// order. Owned by its change summary; the summary's records keep the objects alive. Indexes
// at or beyond size() throw SDOIndexOutOfRangeException "Invalid index :<index>".
class ChangedDataObjectList {
 public:
  enum ChangeType { Undefined = 0, Create = 1, Delete = 2, Change = 3 };

  virtual ~ChangedDataObjectList();
  // The object of entry index.
  virtual DataObjectPtr operator[](unsigned int index) = 0;
  virtual const DataObjectPtr operator[](unsigned int index) const = 0;
  virtual unsigned int size() const = 0;
  // The kind of change of entry index.
  virtual ChangeType getChangeType(unsigned int index) const = 0;
  // The object of entry index, not counted.
  virtual DataObject* getDataObject(unsigned int index) const = 0;
  // Maintenance by the change summary only: entries hold plain pointers to objects that the
  // summary keeps alive.
  virtual void insert(unsigned int index, DataObject* object, ChangeType type) = 0;
  virtual void append(DataObject* object, ChangeType type) = 0;
  virtual void clear() = 0;
  virtual void remove(unsigned int index) = 0;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_CHANGEDDATAOBJECTLIST_H

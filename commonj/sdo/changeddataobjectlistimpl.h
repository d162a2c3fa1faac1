#ifndef COMMONJ_SDO_CHANGEDDATAOBJECTLISTIMPL_H
#define COMMONJ_SDO_CHANGEDDATAOBJECTLISTIMPL_H

#include <vector>

#include "commonj/sdo/ChangedDataObjectList.h"

namespace commonj::sdo {

// One entry: a recorded object (not counted) and its kind of change.
struct CDOListElement {
  DataObject* object;
  ChangedDataObjectList::ChangeType type;
};

// The one implementation of ChangedDataObjectList, a member of ChangeSummaryImpl.
class ChangedDataObjectListImpl final : public ChangedDataObjectList {
 public:
  ChangedDataObjectListImpl();
  ChangedDataObjectListImpl(const ChangedDataObjectListImpl&) = delete;
  ChangedDataObjectListImpl& operator=(const ChangedDataObjectListImpl&) = delete;
  ~ChangedDataObjectListImpl() override;

  DataObjectPtr operator[](unsigned int index) override;
  const DataObjectPtr operator[](unsigned int index) const override;
  unsigned int size() const override;
  ChangeType getChangeType(unsigned int index) const override;
  DataObject* getDataObject(unsigned int index) const override;
  // Inserts before entry index (appends when index >= size()).
  void insert(unsigned int index, DataObject* object, ChangeType type) override;
  void append(DataObject* object, ChangeType type) override;
  void clear() override;
  void remove(unsigned int index) override;

  // Removes the first entry of that object and kind; false when there is none.
  bool removeEntry(const DataObject* object, ChangeType type);

 private:
  // Throws SDOIndexOutOfRangeException unless index < size().
  void validateIndex(unsigned int index) const;

  std::vector<CDOListElement> elements;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_CHANGEDDATAOBJECTLISTIMPL_H

#ifndef COMMONJ_SDO_DATAOBJECTLISTIMPL_H
#define COMMONJ_SDO_DATAOBJECTLISTIMPL_H

#include <cstdint>
#include <memory>
#include <vector>

#include "commonj/sdo/DataObjectList.h"
#include "commonj/sdo/dataobjectimpl.h"
#include "commonj/sdo/pointerset.h"

namespace commonj::sdo {

class DataFactory;

// The one implementation of DataObjectList. It lives in the list holder of its containing
// object's many-valued property and is deleted with that holder. Elements are counted while
// they are in the list; in a containment list the containing object is their container.
class DataObjectListImpl : public DataObjectList {
 public:
  // A list of (typeURI, typeName) elements for property propertyIndex of container. The
  // names are copied; a null typeName leaves the list without factory (typed inserts and
  // appends then do nothing). Neither factory nor container is owned.
  DataObjectListImpl(DataFactory* factory, DataObjectImpl* container, unsigned int propertyIndex,
                     const char* typeURI, const char* typeName);
  DataObjectListImpl(const DataObjectListImpl&) = delete;
  DataObjectListImpl& operator=(const DataObjectListImpl&) = delete;
  // Releases the elements; contained elements still alive elsewhere lose their container.
  ~DataObjectListImpl() override;

  SDO_DATAOBJECTLIST_INTERFACE(override)
  using DataObjectList::append;
  using DataObjectList::insert;

  // Moves the property index down by one (an open property before this one was removed).
  virtual void decrementPropertyIndex();
  // Throws SDOInvalidConversionException when value comes from another factory and already
  // has a container.
  virtual void checkFactory(DataObjectPtr value);
  // Throws SDOInvalidConversionException unless objectType is listType, one of its registered
  // subtypes or a substitution type of the containing property.
  virtual void typeCheck(const Type& listType, const Type& objectType);
  // Fixes the element type of an open list to the factory's type (uri, name) and retypes the
  // containing open property; nothing changes when the factory has no such type.
  virtual void fixElementType(const SDOString& uri, const SDOString& name);
  virtual void fixElementType(const char* uri, const char* name);

  // Element index without index check or counting; index must be below size().
  DataObjectImpl* elementAt(unsigned int index) const { return elements[index]; }
  // True when object is an element of this list (constant time).
  bool contains(const DataObjectImpl* object) const { return members.count(object) != 0; }
  // Forgets the containing object once its entry for this list is gone; the list then works on
  // as a list without owner for whoever still holds its holder.
  void releaseContainer() { containingObject = nullptr; }

 private:
  using Element = RefCountingPointer<DataObjectImpl>;

  // Throws SDOIndexOutOfRangeException unless index < size().
  void validateIndex(unsigned int index) const;
  DataObjectImpl& element(unsigned int index) const;
  // Records a change of the property on the containing object, when there is one.
  void noteChange();
  // Creates an element of the list's type, lets `store` set its value, then appends it (atEnd)
  // or inserts it before index.
  template <typename Store>
  void addValue(unsigned int index, bool atEnd, const char* kindTypeName, Store store);
  // The checks shared by append and insert after the type checks, in their order.
  void checkDuplicate(DataObjectImpl* object, const char* message, const char* function);
  void checkReadOnly(const char* function);
  void checkExactType(const Type& objectType);
  void checkContainment(DataObjectImpl* object, const char* message);
  // The factory's type (typeURI, typeName), whether determined or not.
  const Type& elementType() const;
  // The factory's type (uri, name), or null when it has none.
  const Type* findType(const char* uri, const char* name) const;
  // Inserts object at position (size() appends), making the containing object the container
  // of an uncontained element of a containment list, and updates the owner's sequence.
  void place(size_t position, DataObjectImpl* object);
  // Adds a sequence setting for the property at position when the owner keeps a sequence.
  void addSequenceSetting(size_t position);

  std::vector<Element> elements;
  std::unique_ptr<char[]> typeURI;
  std::unique_ptr<char[]> typeName;
  bool typeUndetermined;
  DataFactory* factory;
  DataObjectImpl* containingObject;
  uint32_t propertyIndex;
  bool isReferenceList;
  // The elements again, for the duplicate check of append and insert in constant time.
  PointerSet members;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_DATAOBJECTLISTIMPL_H

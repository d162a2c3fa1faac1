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
class DataObjectListImpl final : public DataObjectList {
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

  const DataObjectPtr operator[](unsigned int index) const override;
  DataObjectPtr operator[](unsigned int index) override;

  int size() const override;

  bool getBoolean(unsigned int index) const override;
  char getByte(unsigned int index) const override;
  wchar_t getCharacter(unsigned int index) const override;

  unsigned int getString(unsigned int index, wchar_t* buf, unsigned int max) const override;
  unsigned int getBytes(unsigned int index, char* buf, unsigned int max) const override;
  short getShort(unsigned int index) const override;
  long getInteger(unsigned int index) const override;
  int64_t getLong(unsigned int index) const override;
  float getFloat(unsigned int index) const override;
  long double getDouble(unsigned int index) const override;
  const SDODate getDate(unsigned int index) const override;

  const char* getCString(unsigned int index) const override;
  DataObjectPtr getDataObject(unsigned int index) const override;

  void setBoolean(unsigned int index, bool value) override;
  void setByte(unsigned int index, char value) override;
  void setCharacter(unsigned int index, wchar_t value) override;
  void setString(unsigned int index, const wchar_t* value, unsigned int len) override;
  void setBytes(unsigned int index, const char* value, unsigned int len) override;
  void setShort(unsigned int index, short value) override;
  void setInteger(unsigned int index, long value) override;
  void setLong(unsigned int index, int64_t value) override;
  void setFloat(unsigned int index, float value) override;
  void setDouble(unsigned int index, long double value) override;
  void setDate(unsigned int index, const SDODate value) override;
  void setCString(unsigned int index, const char* value) override;
  void setCString(unsigned int index, const SDOString& value) override;

  void setDataObject(unsigned int index, DataObjectPtr value) override;

  unsigned int getLength(unsigned int index) const override;

  void insert(unsigned int index, long double value) override;
  void insert(unsigned int index, float value) override;
  void insert(unsigned int index, long long value) override;
  void insert(unsigned int index, long value) override;
  void insert(unsigned int index, const SDODate value) override;
  void insert(unsigned int index, short value) override;
  void insert(unsigned int index, const char* value) override;
  void insert(unsigned int index, const SDOString& value) override;
  void insert(unsigned int index, const char* value, unsigned int len) override;
  void insert(unsigned int index, const wchar_t* value, unsigned int len) override;
  void insert(unsigned int index, wchar_t value) override;
  void insert(unsigned int index, char value) override;
  void insert(unsigned int index, bool value) override;

  void insert(unsigned int index, DataObjectPtr value) override;

  void append(long double value) override;
  void append(float value) override;
  void append(long long value) override;
  void append(long value) override;
  void append(const SDODate value) override;
  void append(short value) override;
  void append(const SDOValue& value) override;
  void append(const char* value) override;
  void append(const SDOString& value) override;
  void append(const char* value, unsigned int len) override;
  void append(const wchar_t* value, unsigned int len) override;
  void append(wchar_t value) override;
  void append(char value) override;
  void append(bool value) override;

  void append(DataObjectPtr value) override;

  DataObjectPtr remove(unsigned int index) override;

  const Type& getType() const override;

  Type::Types getTypeEnum() const override;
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
  // Element index for a write: index checked, the change noted on the containing object.
  DataObjectImpl& elementToWrite(unsigned int index);
  // Records a change of the property on the containing object, when there is one.
  void noteChange();
  // Creates an element of the list's type, lets `store` set its value, then appends it (atEnd)
  // or inserts it before index.
  template <typename Store>
  void addValue(unsigned int index, bool atEnd, const char* kindTypeName, Store store);
  // addValue for a narrow text (const char* or SDOString).
  template <typename Text>
  void addText(unsigned int index, bool atEnd, const Text& value);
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

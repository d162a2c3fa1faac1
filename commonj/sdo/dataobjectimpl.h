#ifndef COMMONJ_SDO_DATAOBJECTIMPL_H
#define COMMONJ_SDO_DATAOBJECTIMPL_H

#include <cstdint>
#include <list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/Property.h"
#include "commonj/sdo/PropertyList.h"
#include "commonj/sdo/RefCountingObject.h"
#include "commonj/sdo/RefCountingPointer.h"
#include "commonj/sdo/SDOValue.h"
#include "commonj/sdo/Sequence.h"
#include "commonj/sdo/dataobjectpath.h"
#include "commonj/sdo/propertyimpl.h"

namespace commonj::sdo {

class ChangeSummaryImpl;
class DataObjectImpl;
class DataObjectListImpl;
class SequenceImpl;
class TypeImpl;

typedef RefCountingPointer<DataObjectImpl> DataObjectImplPtr;

// One property value entry of a data object: the property index and the holder of its value
// (a primitive value holder, the contained or referenced object, a list holder, or null).
class rdo {
 public:
  rdo(unsigned int propertyIndex, DataObjectImpl* holder);
  rdo(const rdo& other);
  rdo& operator=(const rdo& other);
  virtual ~rdo();

  unsigned int propertyIndex;
  DataObjectImplPtr holder;
};

// The one implementation of DataObject. Besides the objects clients create, it serves as the
// holder of a primitive value (its type is a commonj.sdo data type and `heldValue` holds the
// value) and as the holder of a many-valued property's list (`ownedList`).
//
// Ownership: an object owns its value entries (holders are counted), its list, open
// properties, sequence and change summary; it holds its factory counted. The container link
// and the referrers are not counted: a contained object is released by its container, and a
// referrer is removed whenever its reference entry goes away.
class DataObjectImpl : public RefCountingObjectImpl<DataObject> {
 public:
  // Called by the factory (and for holders by this class); `factory` is held counted.
  DataObjectImpl(DataFactory* factory, const Type& type);
  DataObjectImpl(const DataObjectImpl&) = delete;
  DataObjectImpl& operator=(const DataObjectImpl&) = delete;
  // Unsets every property (contained objects lose their container) and releases the factory.
  // The user data block is the caller's and is not freed.
  ~DataObjectImpl() override;

  // Writes the diagnostic dump of the object and its contents; returns `os`.
  std::ostream& printSelf(std::ostream& os) override;

  SDO_DATAOBJECT_INTERFACE(override)

  // Property by index or name (type's lookup, then open properties); null when none.
  virtual PropertyImpl* findPropertyImpl(unsigned int propertyIndex);
  virtual PropertyImpl* findPropertyImpl(const SDOString& name);

  // Object value of a holder of type OtherTypes or DataObject. Throws
  // SDOInvalidConversionException for other types.
  virtual DataObjectPtr getDataObject();
  virtual void setDataObject(DataObject* value);

  // The core object setter: factory, type, graph, many and read-only checks, then the entry.
  virtual void setDataObject(const Property& property, DataObjectPtr value, bool updateSequence);

  // Holder accessors: read `heldValue` converted with the holder's type, or store a value
  // after checking that the holder's type accepts the kind (SDOInvalidConversionException).
#define SDO_HOLDER_ACCESSORS(T, Kind) \
  virtual T get##Kind();              \
  virtual void set##Kind(T value);
  SDO_HOLDER_ACCESSORS(bool, Boolean)
  SDO_HOLDER_ACCESSORS(char, Byte)
  SDO_HOLDER_ACCESSORS(wchar_t, Character)
  virtual unsigned int getBytes(char* buf, unsigned int max);
  virtual void setBytes(const char* value, unsigned int len);
  virtual unsigned int getString(wchar_t* buf, unsigned int max);
  virtual void setString(const wchar_t* value, unsigned int len);
  SDO_HOLDER_ACCESSORS(SDODate, Date)
  SDO_HOLDER_ACCESSORS(long double, Double)
  SDO_HOLDER_ACCESSORS(float, Float)
  SDO_HOLDER_ACCESSORS(long, Integer)
  SDO_HOLDER_ACCESSORS(int64_t, Long)
  SDO_HOLDER_ACCESSORS(short, Short)
#undef SDO_HOLDER_ACCESSORS
  virtual const char* getCString();
  virtual void setCString(const char* value);
  virtual void setCString(const SDOString& value);

  // The explicit null marker of a holder.
  virtual void setNull();
  virtual bool isNull();

  // True when the property at propertyIndex has an entry (for a list: a non-empty list).
  virtual bool isSet(const Property& property, unsigned int propertyIndex);

  // The object's own sequence; null unless the type is sequenced.
  virtual SequenceImpl* sequenceImpl();

  // Creates an object of (typeURI, typeName) in the containment property. Throws
  // SDOUnsupportedOperationException for a non-containment property.
  virtual DataObjectPtr createDataObject(const Property& property, const char* typeURI,
                                         const char* typeName);

  // The list of a list holder (same as getList()).
  virtual DataObjectListImpl* listImpl();

  // Stores a primitive value in a single-valued property, creating its holder on first use.
  virtual void setSDOValue(const Property& property, const SDOValue& value,
                           const SDOString& dataType, bool updateSequence);
  virtual void setSDOValue(const Property& property, const SDOValue& value,
                           const SDOString& dataType);
  virtual void setSDOValue(unsigned int propertyIndex, const SDOValue& value,
                           const SDOString& dataType, bool updateSequence);
  virtual void setSDOValue(unsigned int propertyIndex, const SDOValue& value,
                           const SDOString& dataType);
  // Path form: a path that reaches no object changes nothing.
  virtual void setSDOValue(const SDOString& path, const SDOValue& value, const SDOString& dataType);
  // Replaces a holder's own value.
  virtual void setSDOValue(const SDOValue& value);
  virtual void clearNull();

  // Change-summary hooks; they do nothing unless a logging change summary covers the object.
  virtual void noteChange(unsigned int propertyIndex);
  virtual void noteChange(const Property& property);
  virtual void noteDeletion();
  virtual void noteCreation(DataObjectImpl* created, DataObjectImpl* container,
                            const Property& property);

  // Objects that refer to this one through reference properties (not counted).
  virtual void addReferrer(DataObject* referrer, const Property& property);
  virtual void removeReferrer(DataObject* referrer, const Property& property);
  // Unsets the referring property on every referrer, then forgets them.
  virtual void dropReferrers();

  virtual void setContainerObject(DataObjectImpl* container);
  // Finds the nearest container (self excluded) whose type keeps a change summary.
  virtual void bindChangeSummary();

  // Open properties of this instance (indexes from firstOpenIndex on).
  virtual void retypeOpenProperty(unsigned int propertyIndex, const Type& type);
  virtual const PropertyImpl& addOpenProperty(const SDOString& name, const Type& type);
  virtual const PropertyImpl& addOpenPropertyForValue(const SDOString& name, const SDOValue& value);
  // One definer per value kind, with the commonj.sdo type of that kind (CString: String).
// clang-format off
#define SDO_OPEN_DEFINER_KINDS(X)                                             \
  X(Boolean, "Boolean") X(Byte, "Byte") X(Character, "Character")             \
  X(String, "String") X(Bytes, "Bytes") X(Short, "Short") X(Integer, "Integer") \
  X(Long, "Long") X(Float, "Float") X(Double, "Double") X(Date, "Date")       \
  X(CString, "String")
// clang-format on
#define SDO_DECLARE_OPEN_DEFINER(Kind, typeText) \
  virtual const PropertyImpl& define##Kind(const SDOString& name);
  SDO_OPEN_DEFINER_KINDS(SDO_DECLARE_OPEN_DEFINER)
#undef SDO_DECLARE_OPEN_DEFINER
  // A single-valued containment property of `type`.
  virtual const PropertyImpl& defineDataObject(const SDOString& name, const Type& type);
  virtual const PropertyImpl& defineDataObject(const SDOString& name, const char* typeURI,
                                               const char* typeName);
  // A many-valued property of type commonj.sdo OpenDataObject (element type undetermined).
  virtual const PropertyImpl& defineList(const SDOString& name);
  // Removes an open property; later open properties move down by one index.
  virtual void removeOpenProperty(unsigned int propertyIndex);

  virtual const TypeImpl& getTypeImpl();
  // Re-resolves the type by URI and name in `factory` and holds that factory instead.
  virtual void moveToFactory(DataFactory* factory);

  // Reads a value without conversion. When the result is unset, *propertyForDefault names
  // the property whose default applies (null otherwise). Path and index forms throw as the
  // typed getters do.
  virtual const SDOValue& getSDOValue(const SDOString& path, PropertyImpl** propertyForDefault);
  virtual const SDOValue& getSDOValue(const Property& property, PropertyImpl** propertyForDefault);
  virtual const SDOValue& getSDOValue(unsigned int propertyIndex,
                                      PropertyImpl** propertyForDefault);
  virtual const SDOValue& getSDOValue(PropertyImpl** propertyForDefault);

  // getPropertyIndex, defining the property on an open object when it is not there yet.
  virtual unsigned int resolvePropertyIndex(const Property& property);
  // Throws SDOIndexOutOfRangeException unless the index names a property of this object.
  virtual void checkPropertyIndex(unsigned int propertyIndex);
  // Throws SDOInvalidConversionException when value comes from another factory and is
  // contained elsewhere.
  virtual void checkFactory(DataObjectPtr value, unsigned int propertyIndex);
  // Throws SDOInvalidConversionException unless objectType fits the property's type.
  virtual void typeCheck(const Property& property, const Type& objectType);
  // Removes the child from the entry or list that contains it; true when it was found.
  virtual bool releaseChild(DataObjectImpl* child);

  // The holder of a property (null when unset or null) and the object at a path.
  virtual DataObjectImpl* findHolder(const Property& property);
  virtual DataObjectImpl* findHolder(unsigned int propertyIndex);
  // Throws SDOPathNotFoundException / SDOIndexOutOfRangeException as getDataObject(path) does.
  virtual DataObjectImpl* findObjectAtPath(const SDOString& path);

  // The container as a plain pointer (null for a root).
  DataObjectImpl* getContainerImpl() const { return containerObject; }
  // The first value entry (null when there is none), without reading the entry itself: lets
  // a scan over many elements fetch their entries ahead of use.
  const rdo* firstEntry() const { return valueEntries.empty() ? nullptr : &valueEntries.front(); }

 private:
  // Contiguous, reserved once for the type's properties: no allocation per entry. Insertion and
  // erasure move later entries, so no iterator or reference into it is held across a call
  // that may add or remove entries (change logging, referrer and container updates).
  using Entries = std::vector<rdo>;
  struct Referrer {
    DataObject* object;
    const Property* property;
  };

  Entries::iterator findEntry(unsigned int propertyIndex);
  // The property at propertyIndex after the checks of a single-value write: many-valued
  // (manyMessage + name, manyFunction) and read-only (name + "is read-only.",
  // readOnlyFunction) properties throw SDOUnsupportedOperationException.
  PropertyImpl& writableSingle(unsigned int propertyIndex, const char* manyMessage,
                               const char* manyFunction, const char* readOnlyFunction);
  // Erases an entry; a holder that this object contained loses its container.
  void eraseEntry(Entries::iterator entry);
  // Erases the entry of propertyIndex, if any, looked up afresh.
  void eraseEntry(unsigned int propertyIndex);
  // Clears the container of a holder that left a reference entry, unless this object still
  // contains it through another property.
  void forgetHolder(DataObjectImpl* holder);
  // unset without the read-only check (internal clean-up); dropOpenProperty also removes an
  // open property.
  void releaseProperty(unsigned int propertyIndex, bool dropOpenProperty);
  // Removes every element of a list holder's list.
  void clearList(DataObjectImpl& listHolder);
  // The property through which this object contains child (and child's list position).
  PropertyImpl* containmentOf(const DataObjectImpl* child, unsigned int* position);
  // The object whose user data a path form addresses (null when unset).
  DataObjectImpl* userDataHolder(const SDOString& path, PathOperation operation);
  // The type property or open property at propertyIndex; throws like getProperty(index).
  PropertyImpl& propertyAt(unsigned int propertyIndex);
  // A list holder entry for the property, created on first use.
  DataObjectListImpl& listFor(const Property& property, unsigned int propertyIndex);
  // A fresh holder of (uri, name) made with this object's factory and contained by it.
  DataObjectImpl* newHolder(const char* uri, const char* name);
  // Checks and stores a holder value (kind accepted by the holder's type).
  void storeHeldValue(const SDOValue& value, bool accepted, const char* stem, const char* function);
  // The change summary that logs this object now, or null: the one place the hooks use.
  ChangeSummaryImpl* loggingSummary();
  DataObjectImpl* rootObject();
  void dump(std::ostream& os, DataObjectImpl* object, int level);
  void dumpValue(std::ostream& os, const Property& property, DataObjectImpl* value, int level);

  DataObjectImpl* containerObject = nullptr;
  Entries valueEntries;
  const TypeImpl* typeImpl;
  DataObjectListImpl* ownedList = nullptr;
  SDOValue heldValue;
  DataObjectPtr heldObject;
  std::string pathTextBuffer;
  DataFactoryPtr factoryRef;
  uint32_t firstOpenIndex;
  std::list<PropertyImpl> openPropertyList;
  bool nullMarker = false;
  void* userDataBlock;
  SequenceImpl* ownSequence = nullptr;
  ChangeSummaryImpl* ownChangeSummary = nullptr;
  DataObjectImpl* changeSummaryOwner = nullptr;
  std::list<Referrer> referrers;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_DATAOBJECTIMPL_H

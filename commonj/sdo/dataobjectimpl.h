#ifndef COMMONJ_SDO_DATAOBJECTIMPL_H
#define COMMONJ_SDO_DATAOBJECTIMPL_H

#include <cstdint>
#include <list>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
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
#include "commonj/sdo/dataobjectforms.h"
#include "commonj/sdo/dataobjectpath.h"
#include "commonj/sdo/propertyimpl.h"

namespace commonj::sdo {

class ChangeSummaryImpl;
class DataObjectImpl;
class DataObjectListImpl;
class SequenceImpl;
class TypeImpl;

typedef RefCountingPointer<DataObjectImpl> DataObjectImplPtr;

// rdo: one property value entry of a data object (the design fixes this name): the property
// index and the holder of its value (a primitive value holder, the contained or referenced
// object, a list holder, or null).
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
//
// Units: dataobjectimpl.cpp (life cycle, properties, value entries, object values, null and
// set state, user data, sequence and change-summary hooks), dataobjectvalues.cpp (primitive
// values by index and path, lengths, holder accessors), dataobjectcontainment.cpp (container,
// children, referrers, path from the root), dataobjectlists.cpp (lists, open properties),
// dataobjectdump.cpp (the diagnostic dump); the forwarding forms are in dataobjectforms.cpp.
class DataObjectImpl final : public DataObjectForms {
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

  // The main forms of the data object's operations; DataObjectForms forwards the others here.
  unsigned int getPropertyIndex(const Property& property) override;
  PropertyList getInstanceProperties() override;
  bool hasPropertyNamed(const SDOString& name) override;
  const Property& getProperty(const SDOString& name) override;
  const Property& getProperty(unsigned int propertyIndex) override;
  DataFactory* getDataFactory() override;
  DataObjectPtr getContainer() override;
  const Property& getContainmentProperty() override;
  const Type& getType() override;
  Type::Types getTypeEnum() override;

  DataObjectPtr getDataObject(unsigned int propertyIndex) override;
  DataObjectPtr getDataObject(const SDOString& path) override;
  void setDataObject(const SDOString& path, DataObjectPtr value, bool updateSequence) override;

  bool getBoolean(unsigned int propertyIndex) override;
  bool getBoolean(const SDOString& path) override;
  void setBoolean(unsigned int propertyIndex, bool value) override;
  void setBoolean(const SDOString& path, bool value) override;

  char getByte(unsigned int propertyIndex) override;
  char getByte(const SDOString& path) override;
  void setByte(unsigned int propertyIndex, char value) override;
  void setByte(const SDOString& path, char value) override;

  wchar_t getCharacter(unsigned int propertyIndex) override;
  wchar_t getCharacter(const SDOString& path) override;
  void setCharacter(unsigned int propertyIndex, wchar_t value) override;
  void setCharacter(const SDOString& path, wchar_t value) override;

  unsigned int getLength() override;
  unsigned int getLength(const Property& property) override;
  unsigned int getLength(const SDOString& path) override;

  unsigned int getBytes(unsigned int propertyIndex, char* buf, unsigned int max) override;
  unsigned int getBytes(const SDOString& path, char* buf, unsigned int max) override;
  void setBytes(unsigned int propertyIndex, const char* value, unsigned int len) override;
  void setBytes(const SDOString& path, const char* value, unsigned int len) override;

  unsigned int getString(unsigned int propertyIndex, wchar_t* buf, unsigned int max) override;
  unsigned int getString(const SDOString& path, wchar_t* buf, unsigned int max) override;
  void setString(unsigned int propertyIndex, const wchar_t* value, unsigned int len) override;
  void setString(const SDOString& path, const wchar_t* value, unsigned int len) override;

  SDODate getDate(unsigned int propertyIndex) override;
  SDODate getDate(const SDOString& path) override;
  void setDate(unsigned int propertyIndex, SDODate value) override;
  void setDate(const SDOString& path, SDODate value) override;

  long double getDouble(unsigned int propertyIndex) override;
  long double getDouble(const SDOString& path) override;
  void setDouble(unsigned int propertyIndex, long double value) override;
  void setDouble(const SDOString& path, long double value) override;

  float getFloat(unsigned int propertyIndex) override;
  float getFloat(const SDOString& path) override;
  void setFloat(unsigned int propertyIndex, float value) override;
  void setFloat(const SDOString& path, float value) override;

  long getInteger(unsigned int propertyIndex) override;
  long getInteger(const SDOString& path) override;
  void setInteger(unsigned int propertyIndex, long value) override;
  void setInteger(const SDOString& path, long value) override;

  int64_t getLong(unsigned int propertyIndex) override;
  int64_t getLong(const SDOString& path) override;
  void setLong(unsigned int propertyIndex, int64_t value) override;
  void setLong(const SDOString& path, int64_t value) override;

  short getShort(unsigned int propertyIndex) override;
  short getShort(const SDOString& path) override;
  void setShort(unsigned int propertyIndex, short value) override;
  void setShort(const SDOString& path, short value) override;

  const char* getCString(unsigned int propertyIndex) override;
  const char* getCString(const SDOString& path) override;
  void setCString(unsigned int propertyIndex, const SDOString& value) override;
  void setCString(const SDOString& path, const SDOString& value) override;

  void setNull(unsigned int propertyIndex) override;
  void setNull(const SDOString& path) override;

  bool isNull(unsigned int propertyIndex) override;
  bool isNull(const SDOString& path) override;

  bool isSet(const SDOString& path) override;

  bool hasValue(const Property& property) override;
  bool hasValue(const SDOString& path) override;

  void unset(const Property& property) override;
  void unset(const SDOString& path) override;

  void setUserData(void* value) override;
  void setUserData(const Property& property, void* value) override;
  void setUserData(const SDOString& path, void* value) override;
  void* getUserData() override;
  void* getUserData(const Property& property) override;
  void* getUserData(const SDOString& path) override;

  SequencePtr getSequence() override;

  DataObjectPtr createDataObject(const Property& property) override;

  void detach() override;

  void unsetAll() override;

  DataObjectList& getList() override;
  DataObjectList& getList(const Property& property) override;
  DataObjectList& getList(const SDOString& path) override;

  ChangeSummary* getChangeSummary(const Property& property) override;
  ChangeSummary* getChangeSummary(unsigned int propertyIndex) override;
  ChangeSummary* getChangeSummary(const SDOString& path) override;
  ChangeSummary* getChangeSummary() override;

  const char* pathFromRoot() override;

  // The forwarding forms stay visible beside the main forms of the same name.
  using DataObjectForms::createDataObject;
  using DataObjectForms::getBoolean;
  using DataObjectForms::getByte;
  using DataObjectForms::getBytes;
  using DataObjectForms::getChangeSummary;
  using DataObjectForms::getCharacter;
  using DataObjectForms::getCString;
  using DataObjectForms::getDataObject;
  using DataObjectForms::getDate;
  using DataObjectForms::getDouble;
  using DataObjectForms::getFloat;
  using DataObjectForms::getInteger;
  using DataObjectForms::getLength;
  using DataObjectForms::getList;
  using DataObjectForms::getLong;
  using DataObjectForms::getProperty;
  using DataObjectForms::getSequence;
  using DataObjectForms::getShort;
  using DataObjectForms::getString;
  using DataObjectForms::getUserData;
  using DataObjectForms::hasPropertyNamed;
  using DataObjectForms::hasValue;
  using DataObjectForms::isNull;
  using DataObjectForms::isSet;
  using DataObjectForms::setBoolean;
  using DataObjectForms::setByte;
  using DataObjectForms::setBytes;
  using DataObjectForms::setCharacter;
  using DataObjectForms::setCString;
  using DataObjectForms::setDataObject;
  using DataObjectForms::setDate;
  using DataObjectForms::setDouble;
  using DataObjectForms::setFloat;
  using DataObjectForms::setInteger;
  using DataObjectForms::setLong;
  using DataObjectForms::setNull;
  using DataObjectForms::setShort;
  using DataObjectForms::setString;
  using DataObjectForms::setUserData;
  using DataObjectForms::unset;

  // Property by index or name (type's lookup, then open properties); null when none.
  virtual PropertyImpl* findPropertyImpl(unsigned int propertyIndex);
  virtual PropertyImpl* findPropertyImpl(const SDOString& name);

  // Object value of a holder of type OtherTypes or DataObject. Throws
  // SDOInvalidConversionException for other types.
  virtual DataObjectPtr getDataObject();
  virtual void setDataObject(DataObject* value);

  // The core object setter: factory, type, graph, many and read-only checks, then the entry.
  void setDataObject(const Property& property, DataObjectPtr value, bool updateSequence) override;

  // Holder accessors: read `heldValue` converted with the holder's type, or store a value
  // after checking that the holder's type accepts the kind (SDOInvalidConversionException).
  virtual bool getBoolean();
  virtual void setBoolean(bool value);
  virtual char getByte();
  virtual void setByte(char value);
  virtual wchar_t getCharacter();
  virtual void setCharacter(wchar_t value);
  virtual unsigned int getBytes(char* buf, unsigned int max);
  virtual void setBytes(const char* value, unsigned int len);
  virtual unsigned int getString(wchar_t* buf, unsigned int max);
  virtual void setString(const wchar_t* value, unsigned int len);
  virtual SDODate getDate();
  virtual void setDate(SDODate value);
  virtual long double getDouble();
  virtual void setDouble(long double value);
  virtual float getFloat();
  virtual void setFloat(float value);
  virtual long getInteger();
  virtual void setInteger(long value);
  virtual int64_t getLong();
  virtual void setLong(int64_t value);
  virtual short getShort();
  virtual void setShort(short value);
  virtual const char* getCString();
  virtual void setCString(const char* value);
  virtual void setCString(const SDOString& value);

  // The explicit null marker of a holder.
  virtual void setNull();
  virtual bool isNull();

  // True when the property at propertyIndex has an entry (for a list: a non-empty list).
  bool isSet(const Property& property, unsigned int propertyIndex) override;

  // The object's own sequence; null unless the type is sequenced.
  virtual SequenceImpl* sequenceImpl();

  // Creates an object of (typeURI, typeName) in the containment property. Throws
  // SDOUnsupportedOperationException for a non-containment property.
  virtual DataObjectPtr createDataObject(const Property& property, const char* typeURI,
                                         const char* typeName);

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
  virtual const PropertyImpl& defineBoolean(const SDOString& name);
  virtual const PropertyImpl& defineByte(const SDOString& name);
  virtual const PropertyImpl& defineCharacter(const SDOString& name);
  virtual const PropertyImpl& defineString(const SDOString& name);
  virtual const PropertyImpl& defineBytes(const SDOString& name);
  virtual const PropertyImpl& defineShort(const SDOString& name);
  virtual const PropertyImpl& defineInteger(const SDOString& name);
  virtual const PropertyImpl& defineLong(const SDOString& name);
  virtual const PropertyImpl& defineFloat(const SDOString& name);
  virtual const PropertyImpl& defineDouble(const SDOString& name);
  virtual const PropertyImpl& defineDate(const SDOString& name);
  virtual const PropertyImpl& defineCString(const SDOString& name);
  // A single-valued containment property of `type`.
  virtual const PropertyImpl& defineDataObject(const SDOString& name, const Type& type);
  virtual const PropertyImpl& defineDataObject(const SDOString& name, const char* typeURI,
                                               const char* typeName);
  // A many-valued property of type commonj.sdo OpenDataObject (element type undetermined).
  virtual const PropertyImpl& defineList(const SDOString& name);
  // Removes an open property; later open properties move down by one index.
  virtual void removeOpenProperty(unsigned int propertyIndex);

  virtual const TypeImpl& getTypeImpl();

  // Reads a value without conversion. When the result is unset, *propertyForDefault names
  // the property whose default applies (null otherwise). Path and index forms throw as the
  // typed getters do.
  virtual const SDOValue& getSDOValue(const SDOString& path, PropertyImpl** propertyForDefault);
  virtual const SDOValue& getSDOValue(const Property& property, PropertyImpl** propertyForDefault);
  virtual const SDOValue& getSDOValue(unsigned int propertyIndex,
                                      PropertyImpl** propertyForDefault);
  virtual const SDOValue& getSDOValue(PropertyImpl** propertyForDefault);

  // getPropertyIndex, defining the property on an open object when it is not there yet.
  unsigned int resolvePropertyIndex(const Property& property) override;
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
  // Adds the entry of a property that has none.
  void appendEntry(unsigned int propertyIndex, DataObjectImpl* holder);
  // Rebuilds entryPositions from the entries (after their property indexes moved).
  void indexEntries();
  // Adds an open property after the others and indexes its name.
  const PropertyImpl& appendOpenProperty(std::unique_ptr<PropertyImpl> property);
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
  // The open properties in the order they were defined (index firstOpenIndex + position), and
  // each name's position: the first of equal names answers, as a walk in order would.
  std::vector<std::unique_ptr<PropertyImpl>> openProperties;
  std::unordered_map<std::string, unsigned int> openPositions;
  // The position openPositions last answered (NoOpenFound: none); a property found by name
  // is then indexed without a second look at the names.
  static constexpr unsigned int NoOpenFound = ~0u;
  unsigned int lastOpenFound = NoOpenFound;
  // Position + 1 in valueEntries by property index (0: no entry); built only once the entries
  // are too many for a walk, and kept in step with them from then on.
  std::vector<uint32_t> entryPositions;
  bool nullMarker = false;
  void* userDataBlock;
  SequenceImpl* ownSequence = nullptr;
  ChangeSummaryImpl* ownChangeSummary = nullptr;
  DataObjectImpl* changeSummaryOwner = nullptr;
  std::list<Referrer> referrers;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_DATAOBJECTIMPL_H

#ifndef COMMONJ_SDO_DATAOBJECT_H
#define COMMONJ_SDO_DATAOBJECT_H

#include <cstdint>

#include "commonj/sdo/RefCountingObject.h"
#include "commonj/sdo/RefCountingPointer.h"
#include "commonj/sdo/SDODate.h"
#include "commonj/sdo/SDOString.h"
#include "commonj/sdo/Type.h"

namespace commonj::sdo {

class ChangeSummary;
class DataFactory;
class DataObjectList;
class Property;
class PropertyList;

// A node of a tree of typed records. Clients hold data objects through DataObjectPtr and
// create them through their DataFactory; failures are SDORuntimeException subclasses.
//
// Most operations come in four addressing forms: by property, by property index, and by path
// text (SDOString and NUL-terminated). The order of the forms differs between families and is
// part of the vtable layout, as is the order of the families: keep both.
class DataObject : public RefCountingObject {
 public:
  ~DataObject() override = default;

  // Index of the property of this name (type's properties first, then open ones). Throws
  // SDOPropertyNotFoundException.
  virtual unsigned int getPropertyIndex(const Property& property) = 0;

  // The type's properties followed by the open properties of this instance.
  virtual PropertyList getInstanceProperties() = 0;

  // True when a property of that name or alias exists on the type or among the open
  // properties.
  virtual bool hasPropertyNamed(const SDOString& name) = 0;
  virtual bool hasPropertyNamed(const char* name) = 0;

  // Property by name, alias or index. Throws SDOPropertyNotFoundException or
  // SDOIndexOutOfRangeException.
  virtual const Property& getProperty(const SDOString& name) = 0;
  virtual const Property& getProperty(const char* name) = 0;
  virtual const Property& getProperty(unsigned int propertyIndex) = 0;

  // The creating factory, owned by the caller's pointers.
  virtual DataFactory* getDataFactory() = 0;

  // The containing object; null for a root. Never throws.
  virtual DataObjectPtr getContainer() = 0;

  // The property of the container that holds this object. Throws
  // SDOPropertyNotFoundException on a root.
  virtual const Property& getContainmentProperty() = 0;

  // The object's type (owned by the factory) and its enum.
  virtual const Type& getType() = 0;
  virtual Type::Types getTypeEnum() = 0;

  // The object held by a single-valued property or addressed by a path; null when unset.
  virtual DataObjectPtr getDataObject(const Property& property) = 0;
  virtual DataObjectPtr getDataObject(unsigned int propertyIndex) = 0;
  virtual DataObjectPtr getDataObject(const char* path) = 0;
  virtual DataObjectPtr getDataObject(const SDOString& path) = 0;

  // Stores an object (or null) in a single-valued property; checks factory, type, graph.
  virtual void setDataObject(const Property& property, DataObjectPtr value) = 0;
  virtual void setDataObject(unsigned int propertyIndex, DataObjectPtr value,
                             bool updateSequence) = 0;
  virtual void setDataObject(unsigned int propertyIndex, DataObjectPtr value) = 0;
  virtual void setDataObject(const SDOString& path, DataObjectPtr value, bool updateSequence) = 0;
  virtual void setDataObject(const SDOString& path, DataObjectPtr value) = 0;
  virtual void setDataObject(const char* path, DataObjectPtr value, bool updateSequence) = 0;
  virtual void setDataObject(const char* path, DataObjectPtr value) = 0;

  // Typed reads return the property default when unset and the zero value when null;
  // conversions may throw SDOInvalidConversionException.
  virtual bool getBoolean(const Property& property) = 0;
  virtual bool getBoolean(unsigned int propertyIndex) = 0;
  virtual bool getBoolean(const SDOString& path) = 0;
  virtual bool getBoolean(const char* path) = 0;
  virtual void setBoolean(const Property& property, bool value) = 0;
  virtual void setBoolean(unsigned int propertyIndex, bool value) = 0;
  virtual void setBoolean(const SDOString& path, bool value) = 0;
  virtual void setBoolean(const char* path, bool value) = 0;

  // Byte values (char).
  virtual char getByte(const Property& property) = 0;
  virtual char getByte(unsigned int propertyIndex) = 0;
  virtual char getByte(const SDOString& path) = 0;
  virtual char getByte(const char* path) = 0;
  virtual void setByte(const Property& property, char value) = 0;
  virtual void setByte(unsigned int propertyIndex, char value) = 0;
  virtual void setByte(const SDOString& path, char value) = 0;
  virtual void setByte(const char* path, char value) = 0;

  // Character values (16-bit code units).
  virtual wchar_t getCharacter(const Property& property) = 0;
  virtual wchar_t getCharacter(unsigned int propertyIndex) = 0;
  virtual wchar_t getCharacter(const SDOString& path) = 0;
  virtual wchar_t getCharacter(const char* path) = 0;
  virtual void setCharacter(const Property& property, wchar_t value) = 0;
  virtual void setCharacter(unsigned int propertyIndex, wchar_t value) = 0;
  virtual void setCharacter(const SDOString& path, wchar_t value) = 0;
  virtual void setCharacter(const char* path, wchar_t value) = 0;

  // Length of the value as text or bytes (fixed widths for numbers).
  virtual unsigned int getLength() = 0;
  virtual unsigned int getLength(const Property& property) = 0;
  virtual unsigned int getLength(unsigned int propertyIndex) = 0;
  virtual unsigned int getLength(const SDOString& path) = 0;
  virtual unsigned int getLength(const char* path) = 0;

  // Bytes. Buffer reads (here and for wide text) copy at most max elements, no terminator,
  // and return the count; with a null buffer or max 0 they return the full length. Writes take
  // len elements of value.
  virtual unsigned int getBytes(const Property& property, char* buf, unsigned int max) = 0;
  virtual unsigned int getBytes(unsigned int propertyIndex, char* buf, unsigned int max) = 0;
  virtual unsigned int getBytes(const SDOString& path, char* buf, unsigned int max) = 0;
  virtual unsigned int getBytes(const char* path, char* buf, unsigned int max) = 0;
  virtual void setBytes(const Property& property, const char* value, unsigned int len) = 0;
  virtual void setBytes(unsigned int propertyIndex, const char* value, unsigned int len) = 0;
  virtual void setBytes(const SDOString& path, const char* value, unsigned int len) = 0;
  virtual void setBytes(const char* path, const char* value, unsigned int len) = 0;

  // Wide text (16-bit code units); the reads put the const char* form before the SDOString one.
  virtual unsigned int getString(const Property& property, wchar_t* buf, unsigned int max) = 0;
  virtual unsigned int getString(unsigned int propertyIndex, wchar_t* buf, unsigned int max) = 0;
  virtual unsigned int getString(const char* path, wchar_t* buf, unsigned int max) = 0;
  virtual unsigned int getString(const SDOString& path, wchar_t* buf, unsigned int max) = 0;
  virtual void setString(const Property& property, const wchar_t* value, unsigned int len) = 0;
  virtual void setString(unsigned int propertyIndex, const wchar_t* value, unsigned int len) = 0;
  virtual void setString(const SDOString& path, const wchar_t* value, unsigned int len) = 0;
  virtual void setString(const char* path, const wchar_t* value, unsigned int len) = 0;

  // Date values.
  virtual SDODate getDate(const Property& property) = 0;
  virtual SDODate getDate(unsigned int propertyIndex) = 0;
  virtual SDODate getDate(const SDOString& path) = 0;
  virtual SDODate getDate(const char* path) = 0;
  virtual void setDate(const Property& property, SDODate value) = 0;
  virtual void setDate(unsigned int propertyIndex, SDODate value) = 0;
  virtual void setDate(const SDOString& path, SDODate value) = 0;
  virtual void setDate(const char* path, SDODate value) = 0;

  // Double values (64-bit). From here to Short the const char* path form comes before the
  // SDOString form.
  virtual long double getDouble(const Property& property) = 0;
  virtual long double getDouble(unsigned int propertyIndex) = 0;
  virtual long double getDouble(const char* path) = 0;
  virtual long double getDouble(const SDOString& path) = 0;
  virtual void setDouble(const Property& property, long double value) = 0;
  virtual void setDouble(unsigned int propertyIndex, long double value) = 0;
  virtual void setDouble(const char* path, long double value) = 0;
  virtual void setDouble(const SDOString& path, long double value) = 0;

  // Float values.
  virtual float getFloat(const Property& property) = 0;
  virtual float getFloat(unsigned int propertyIndex) = 0;
  virtual float getFloat(const char* path) = 0;
  virtual float getFloat(const SDOString& path) = 0;
  virtual void setFloat(const Property& property, float value) = 0;
  virtual void setFloat(unsigned int propertyIndex, float value) = 0;
  virtual void setFloat(const char* path, float value) = 0;
  virtual void setFloat(const SDOString& path, float value) = 0;

  // Integer values (32-bit).
  virtual long getInteger(const Property& property) = 0;
  virtual long getInteger(unsigned int propertyIndex) = 0;
  virtual long getInteger(const char* path) = 0;
  virtual long getInteger(const SDOString& path) = 0;
  virtual void setInteger(const Property& property, long value) = 0;
  virtual void setInteger(unsigned int propertyIndex, long value) = 0;
  virtual void setInteger(const char* path, long value) = 0;
  virtual void setInteger(const SDOString& path, long value) = 0;

  // Long values (64-bit).
  virtual int64_t getLong(const Property& property) = 0;
  virtual int64_t getLong(unsigned int propertyIndex) = 0;
  virtual int64_t getLong(const char* path) = 0;
  virtual int64_t getLong(const SDOString& path) = 0;
  virtual void setLong(const Property& property, int64_t value) = 0;
  virtual void setLong(unsigned int propertyIndex, int64_t value) = 0;
  virtual void setLong(const char* path, int64_t value) = 0;
  virtual void setLong(const SDOString& path, int64_t value) = 0;

  // Short values.
  virtual short getShort(const Property& property) = 0;
  virtual short getShort(unsigned int propertyIndex) = 0;
  virtual short getShort(const char* path) = 0;
  virtual short getShort(const SDOString& path) = 0;
  virtual void setShort(const Property& property, short value) = 0;
  virtual void setShort(unsigned int propertyIndex, short value) = 0;
  virtual void setShort(const char* path, short value) = 0;
  virtual void setShort(const SDOString& path, short value) = 0;

  // Text owned by the model; valid until the next read of the same value. Null when the
  // property is null.
  virtual const char* getCString(const Property& property) = 0;
  virtual const char* getCString(unsigned int propertyIndex) = 0;
  virtual const char* getCString(const SDOString& path) = 0;
  virtual const char* getCString(const char* path) = 0;

  // Narrow text writes; a null const char* text sets the property null.
  virtual void setCString(const Property& property, const SDOString& value) = 0;
  virtual void setCString(unsigned int propertyIndex, const SDOString& value) = 0;
  virtual void setCString(const SDOString& path, const SDOString& value) = 0;
  virtual void setCString(const Property& property, const char* value) = 0;
  virtual void setCString(unsigned int propertyIndex, const char* value) = 0;
  virtual void setCString(const char* path, const char* value) = 0;

  // Sets the property to the null value. Throws SDOUnsupportedOperationException for a
  // read-only or many-valued property.
  virtual void setNull(const Property& property) = 0;
  virtual void setNull(unsigned int propertyIndex) = 0;
  virtual void setNull(const SDOString& path) = 0;
  virtual void setNull(const char* path) = 0;

  // True when the property holds the null value.
  virtual bool isNull(const Property& property) = 0;
  virtual bool isNull(unsigned int propertyIndex) = 0;
  virtual bool isNull(const SDOString& path) = 0;
  virtual bool isNull(const char* path) = 0;

  // True when the property has a value of its own (for a list: a non-empty list).
  virtual bool isSet(const Property& property) = 0;
  virtual bool isSet(unsigned int propertyIndex) = 0;
  virtual bool isSet(const SDOString& path) = 0;
  virtual bool isSet(const char* path) = 0;

  // True when the property is set or has a default.
  virtual bool hasValue(const Property& property) = 0;
  virtual bool hasValue(unsigned int propertyIndex) = 0;
  virtual bool hasValue(const SDOString& path) = 0;
  virtual bool hasValue(const char* path) = 0;

  // Removes the property's value and its sequence settings. Throws
  // SDOUnsupportedOperationException for a read-only property.
  virtual void unset(const Property& property) = 0;
  virtual void unset(unsigned int propertyIndex) = 0;
  virtual void unset(const SDOString& path) = 0;
  virtual void unset(const char* path) = 0;

  // The caller's data block, null when none was given; never freed.
  virtual void setUserData(void* value) = 0;
  virtual void setUserData(const Property& property, void* value) = 0;
  virtual void setUserData(unsigned int propertyIndex, void* value) = 0;
  virtual void setUserData(const SDOString& path, void* value) = 0;
  virtual void setUserData(const char* path, void* value) = 0;

  // The user data of this object or of the object a property or path holds.
  virtual void* getUserData() = 0;
  virtual void* getUserData(const Property& property) = 0;
  virtual void* getUserData(unsigned int propertyIndex) = 0;
  virtual void* getUserData(const SDOString& path) = 0;
  virtual void* getUserData(const char* path) = 0;

  // The sequence of a sequenced object; null otherwise.
  virtual SequencePtr getSequence(const Property& property) = 0;
  virtual SequencePtr getSequence(unsigned int propertyIndex) = 0;
  virtual SequencePtr getSequence(const SDOString& path) = 0;
  virtual SequencePtr getSequence(const char* path) = 0;
  virtual SequencePtr getSequence() = 0;

  // Creates an object of the property's type and stores it in this containment property
  // (appended when many-valued).
  virtual DataObjectPtr createDataObject(const Property& property) = 0;
  virtual DataObjectPtr createDataObject(unsigned int propertyIndex) = 0;
  virtual DataObjectPtr createDataObject(const SDOString& path) = 0;
  virtual DataObjectPtr createDataObject(const char* path) = 0;

  // Removes this object from its container and drops every reference to it.
  virtual void detach() = 0;

  // Unsets every property.
  virtual void unsetAll() = 0;

  // The list of a many-valued property, created on first use and owned by this object.
  virtual DataObjectList& getList() = 0;
  virtual DataObjectList& getList(const Property& property) = 0;
  virtual DataObjectList& getList(unsigned int propertyIndex) = 0;
  virtual DataObjectList& getList(const SDOString& path) = 0;
  virtual DataObjectList& getList(const char* path) = 0;

  // The change summary that logs this object; null when none. Owned by its data object.
  virtual ChangeSummary* getChangeSummary(const Property& property) = 0;
  virtual ChangeSummary* getChangeSummary(unsigned int propertyIndex) = 0;
  virtual ChangeSummary* getChangeSummary(const SDOString& path) = 0;
  virtual ChangeSummary* getChangeSummary(const char* path) = 0;
  virtual ChangeSummary* getChangeSummary() = 0;

  // "#/" followed by the steps from the root; valid until the next call on this object.
  virtual const char* pathFromRoot() = 0;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_DATAOBJECT_H

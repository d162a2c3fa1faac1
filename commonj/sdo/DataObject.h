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

// The four addressing forms of one operation: by property, by property index, by path text
// (std::string and NUL-terminated). The order of the forms is part of the vtable layout, so
// each family names its order: PISC = Property, index, SDOString, const char*; PICS puts the
// const char* form before the SDOString form. TAIL is `= 0` here and `override` in the
// implementation.
#define SDO_FORMS_PISC(R, name, TAIL)              \
  virtual R name(const Property& property) TAIL;   \
  virtual R name(unsigned int propertyIndex) TAIL; \
  virtual R name(const SDOString& path) TAIL;      \
  virtual R name(const char* path) TAIL;
#define SDO_SETTERS_PISC(name, V, TAIL)                        \
  virtual void name(const Property& property, V value) TAIL;   \
  virtual void name(unsigned int propertyIndex, V value) TAIL; \
  virtual void name(const SDOString& path, V value) TAIL;      \
  virtual void name(const char* path, V value) TAIL;
#define SDO_FORMS_PICS(R, name, TAIL)              \
  virtual R name(const Property& property) TAIL;   \
  virtual R name(unsigned int propertyIndex) TAIL; \
  virtual R name(const char* path) TAIL;           \
  virtual R name(const SDOString& path) TAIL;
#define SDO_SETTERS_PICS(name, V, TAIL)                        \
  virtual void name(const Property& property, V value) TAIL;   \
  virtual void name(unsigned int propertyIndex, V value) TAIL; \
  virtual void name(const char* path, V value) TAIL;           \
  virtual void name(const SDOString& path, V value) TAIL;

// A scalar value family: four getters then four setters, in the family's form order.
#define SDO_SCALAR_PISC(T, Kind, TAIL) \
  SDO_FORMS_PISC(T, get##Kind, TAIL)   \
  SDO_SETTERS_PISC(set##Kind, T, TAIL)
#define SDO_SCALAR_PICS(T, Kind, TAIL) \
  SDO_FORMS_PICS(T, get##Kind, TAIL)   \
  SDO_SETTERS_PICS(set##Kind, T, TAIL)

// The whole public interface of a data object, in vtable order after the four counting slots.
// TAIL is `= 0` for the interface and `override` for its implementation.
#define SDO_DATAOBJECT_INTERFACE(TAIL)                                                             \
  /* Index of the property of this name (type's properties first, then open ones). Throws */       \
  /* SDOPropertyNotFoundException. */                                                              \
  virtual unsigned int getPropertyIndex(const Property& property) TAIL;                            \
  /* The type's properties followed by the open properties of this instance. */                    \
  virtual PropertyList getInstanceProperties() TAIL;                                               \
  virtual bool hasPropertyNamed(const SDOString& name) TAIL;                                       \
  virtual bool hasPropertyNamed(const char* name) TAIL;                                            \
  /* Property by name, alias or index. Throws SDOPropertyNotFoundException or */                   \
  /* SDOIndexOutOfRangeException. */                                                               \
  virtual const Property& getProperty(const SDOString& name) TAIL;                                 \
  virtual const Property& getProperty(const char* name) TAIL;                                      \
  virtual const Property& getProperty(unsigned int propertyIndex) TAIL;                            \
  /* The creating factory, owned by the caller's pointers. */                                      \
  virtual DataFactory* getDataFactory() TAIL;                                                      \
  /* The containing object; null for a root. Never throws. */                                      \
  virtual DataObjectPtr getContainer() TAIL;                                                       \
  /* The property of the container that holds this object. Throws */                               \
  /* SDOPropertyNotFoundException on a root. */                                                    \
  virtual const Property& getContainmentProperty() TAIL;                                           \
  virtual const Type& getType() TAIL;                                                              \
  virtual Type::Types getTypeEnum() TAIL;                                                          \
  /* The object held by a single-valued property or addressed by a path; null when unset. */       \
  virtual DataObjectPtr getDataObject(const Property& property) TAIL;                              \
  virtual DataObjectPtr getDataObject(unsigned int propertyIndex) TAIL;                            \
  virtual DataObjectPtr getDataObject(const char* path) TAIL;                                      \
  virtual DataObjectPtr getDataObject(const SDOString& path) TAIL;                                 \
  /* Stores an object (or null) in a single-valued property; checks factory, type, graph. */       \
  virtual void setDataObject(const Property& property, DataObjectPtr value) TAIL;                  \
  virtual void setDataObject(unsigned int propertyIndex, DataObjectPtr value, bool updateSequence) \
      TAIL;                                                                                        \
  virtual void setDataObject(unsigned int propertyIndex, DataObjectPtr value) TAIL;                \
  virtual void setDataObject(const SDOString& path, DataObjectPtr value, bool updateSequence)      \
      TAIL;                                                                                        \
  virtual void setDataObject(const SDOString& path, DataObjectPtr value) TAIL;                     \
  virtual void setDataObject(const char* path, DataObjectPtr value, bool updateSequence) TAIL;     \
  virtual void setDataObject(const char* path, DataObjectPtr value) TAIL;                          \
  /* Typed reads return the property default when unset and the zero value when null; */           \
  /* conversions may throw SDOInvalidConversionException. */                                       \
  SDO_SCALAR_PISC(bool, Boolean, TAIL)                                                             \
  SDO_SCALAR_PISC(char, Byte, TAIL)                                                                \
  SDO_SCALAR_PISC(wchar_t, Character, TAIL)                                                        \
  /* Length of the value as text or bytes (fixed widths for numbers). */                           \
  virtual unsigned int getLength() TAIL;                                                           \
  SDO_FORMS_PISC(unsigned int, getLength, TAIL)                                                    \
  /* Buffer reads copy at most max elements (no terminator) and return the count; with a */        \
  /* null buffer or max 0 they return the full length. */                                          \
  virtual unsigned int getBytes(const Property& property, char* buf, unsigned int max) TAIL;       \
  virtual unsigned int getBytes(unsigned int propertyIndex, char* buf, unsigned int max) TAIL;     \
  virtual unsigned int getBytes(const SDOString& path, char* buf, unsigned int max) TAIL;          \
  virtual unsigned int getBytes(const char* path, char* buf, unsigned int max) TAIL;               \
  virtual void setBytes(const Property& property, const char* value, unsigned int len) TAIL;       \
  virtual void setBytes(unsigned int propertyIndex, const char* value, unsigned int len) TAIL;     \
  virtual void setBytes(const SDOString& path, const char* value, unsigned int len) TAIL;          \
  virtual void setBytes(const char* path, const char* value, unsigned int len) TAIL;               \
  virtual unsigned int getString(const Property& property, wchar_t* buf, unsigned int max) TAIL;   \
  virtual unsigned int getString(unsigned int propertyIndex, wchar_t* buf, unsigned int max) TAIL; \
  virtual unsigned int getString(const char* path, wchar_t* buf, unsigned int max) TAIL;           \
  virtual unsigned int getString(const SDOString& path, wchar_t* buf, unsigned int max) TAIL;      \
  virtual void setString(const Property& property, const wchar_t* value, unsigned int len) TAIL;   \
  virtual void setString(unsigned int propertyIndex, const wchar_t* value, unsigned int len) TAIL; \
  virtual void setString(const SDOString& path, const wchar_t* value, unsigned int len) TAIL;      \
  virtual void setString(const char* path, const wchar_t* value, unsigned int len) TAIL;           \
  SDO_SCALAR_PISC(SDODate, Date, TAIL)                                                             \
  SDO_SCALAR_PICS(long double, Double, TAIL)                                                       \
  SDO_SCALAR_PICS(float, Float, TAIL)                                                              \
  SDO_SCALAR_PICS(long, Integer, TAIL)                                                             \
  SDO_SCALAR_PICS(int64_t, Long, TAIL)                                                             \
  SDO_SCALAR_PICS(short, Short, TAIL)                                                              \
  /* Text owned by the model; valid until the next read of the same value. Null when the */        \
  /* property is null. */                                                                          \
  SDO_FORMS_PISC(const char*, getCString, TAIL)                                                    \
  virtual void setCString(const Property& property, const SDOString& value) TAIL;                  \
  virtual void setCString(unsigned int propertyIndex, const SDOString& value) TAIL;                \
  virtual void setCString(const SDOString& path, const SDOString& value) TAIL;                     \
  virtual void setCString(const Property& property, const char* value) TAIL;                       \
  virtual void setCString(unsigned int propertyIndex, const char* value) TAIL;                     \
  virtual void setCString(const char* path, const char* value) TAIL;                               \
  /* Null and set state; setNull and unset throw on read-only properties. */                       \
  SDO_FORMS_PISC(void, setNull, TAIL)                                                              \
  SDO_FORMS_PISC(bool, isNull, TAIL)                                                               \
  SDO_FORMS_PISC(bool, isSet, TAIL)                                                                \
  SDO_FORMS_PISC(bool, hasValue, TAIL)                                                             \
  SDO_FORMS_PISC(void, unset, TAIL)                                                                \
  /* The caller's data block, null when none was given; never freed. */                            \
  virtual void setUserData(void* value) TAIL;                                                      \
  SDO_SETTERS_PISC(setUserData, void*, TAIL)                                                       \
  virtual void* getUserData() TAIL;                                                                \
  SDO_FORMS_PISC(void*, getUserData, TAIL)                                                         \
  /* The sequence of a sequenced object; null otherwise. */                                        \
  SDO_FORMS_PISC(SequencePtr, getSequence, TAIL)                                                   \
  virtual SequencePtr getSequence() TAIL;                                                          \
  /* Creates an object of the property's type and stores it in this containment property */        \
  /* (appended when many-valued). */                                                               \
  SDO_FORMS_PISC(DataObjectPtr, createDataObject, TAIL)                                            \
  /* Removes this object from its container and drops every reference to it. */                    \
  virtual void detach() TAIL;                                                                      \
  virtual void unsetAll() TAIL;                                                                    \
  /* The list of a many-valued property, created on first use and owned by this object. */         \
  virtual DataObjectList& getList() TAIL;                                                          \
  SDO_FORMS_PISC(DataObjectList&, getList, TAIL)                                                   \
  /* The change summary that logs this object; null when none. Owned by its data object. */        \
  SDO_FORMS_PISC(ChangeSummary*, getChangeSummary, TAIL)                                           \
  virtual ChangeSummary* getChangeSummary() TAIL;                                                  \
  /* "#/" followed by the steps from the root; valid until the next call on this object. */        \
  virtual const char* pathFromRoot() TAIL;

// A node of a tree of typed records. Clients hold data objects through DataObjectPtr and
// create them through their DataFactory; failures are SDORuntimeException subclasses.
class DataObject : public RefCountingObject {
 public:
  ~DataObject() override = default;

  SDO_DATAOBJECT_INTERFACE(= 0)
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_DATAOBJECT_H

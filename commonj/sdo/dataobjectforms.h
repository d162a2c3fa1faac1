/*
 * Declares an abstract layer between the DataObject interface and the object implementation. It
 * overrides the convenience overloads that only forward to a main form, and leaves the
 * implementation three pure virtual hooks that those forwarders call. Every declaration is marked
 * override, so each one must match a virtual declared by DataObject. A change to the interface
 * therefore fails to compile here rather than adding a silent new overload. The closing
 * using-declarations are needed because declaring any overload of a name in a derived class hides
 * all base overloads of that name. Without them, calling a main form through a DataObjectForms
 * would not compile.
 */
#ifndef COMMONJ_SDO_DATAOBJECTFORMS_H
#define COMMONJ_SDO_DATAOBJECTFORMS_H

#include <cstdint>

#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/RefCountingObject.h"

namespace commonj::sdo {

// The addressing forms of the data object that only forward: a const char* path goes to the
// SDOString form (a null path addresses the object itself), a Property goes to its index (a
// setter defines the property first on an open object), an index goes to its Property, and a
// form without the sequence flag passes false. The data object implements the main forms and
// the three operations below that the forwarding needs.
class DataObjectForms : public RefCountingObjectImpl<DataObject> {
 public:
  // The index of property, defining it on an open object when it is not there yet.
  virtual unsigned int resolvePropertyIndex(const Property& property) = 0;
  // The core object setter (factory, type, graph, many and read-only checks).
  virtual void setDataObject(const Property& property, DataObjectPtr value,
                             bool updateSequence) = 0;
  // True when the property at propertyIndex has a value entry (for a list: a non-empty list).
  virtual bool isSet(const Property& property, unsigned int propertyIndex) = 0;

  // The const char* forms let a string literal or C string bind as an exact match, without first
  // building an SDOString. A const char* form and its SDOString counterpart are separate virtuals,
  // so overriding one leaves the other as the implementation defines it.
  bool hasPropertyNamed(const char* name) override;

  // A name that matches no property reaches the SDOString form, and that form decides whether it
  // throws. Callers that cannot be sure the name exists should ask hasPropertyNamed first.
  const Property& getProperty(const char* name) override;

  // Several forms share this name: the Property, index and path forms. Overload resolution picks
  // one by argument type. Only the forms listed here are defined by this class; the others come
  // from the implementation and stay callable through the using-declaration below.
  DataObjectPtr getDataObject(const Property& property) override;
  DataObjectPtr getDataObject(const char* path) override;
  // This two-argument Property form sits beside the pure virtual three-argument Property form
  // above. The same name carries both, and each call picks one by the number of arguments.
  void setDataObject(const Property& property, DataObjectPtr value) override;
  void setDataObject(unsigned int propertyIndex, DataObjectPtr value, bool updateSequence) override;
  void setDataObject(unsigned int propertyIndex, DataObjectPtr value) override;
  void setDataObject(const SDOString& path, DataObjectPtr value) override;
  // This path form takes an explicit sequence flag. The flagless path form below is a separate
  // virtual, so a subclass overriding one must not assume the other follows.
  void setDataObject(const char* path, DataObjectPtr value, bool updateSequence) override;
  void setDataObject(const char* path, DataObjectPtr value) override;

  bool getBoolean(const Property& property) override;
  bool getBoolean(const char* path) override;
  void setBoolean(const Property& property, bool value) override;
  void setBoolean(const char* path, bool value) override;

  char getByte(const Property& property) override;
  char getByte(const char* path) override;
  void setByte(const Property& property, char value) override;
  void setByte(const char* path, char value) override;

  wchar_t getCharacter(const Property& property) override;
  wchar_t getCharacter(const char* path) override;
  void setCharacter(const Property& property, wchar_t value) override;
  void setCharacter(const char* path, wchar_t value) override;

  // getLength has an index form and a path form but no Property form here, so code holding a
  // Property has to look up the index or pass a path.
  unsigned int getLength(unsigned int propertyIndex) override;
  unsigned int getLength(const char* path) override;

  unsigned int getBytes(const Property& property, char* buf, unsigned int max) override;
  unsigned int getBytes(const char* path, char* buf, unsigned int max) override;
  void setBytes(const Property& property, const char* value, unsigned int len) override;
  void setBytes(const char* path, const char* value, unsigned int len) override;

  unsigned int getString(const Property& property, wchar_t* buf, unsigned int max) override;
  unsigned int getString(const char* path, wchar_t* buf, unsigned int max) override;
  void setString(const Property& property, const wchar_t* value, unsigned int len) override;
  void setString(const char* path, const wchar_t* value, unsigned int len) override;

  SDODate getDate(const Property& property) override;
  SDODate getDate(const char* path) override;
  void setDate(const Property& property, SDODate value) override;
  void setDate(const char* path, SDODate value) override;

  long double getDouble(const Property& property) override;
  long double getDouble(const char* path) override;
  void setDouble(const Property& property, long double value) override;
  void setDouble(const char* path, long double value) override;

  float getFloat(const Property& property) override;
  float getFloat(const char* path) override;
  void setFloat(const Property& property, float value) override;
  void setFloat(const char* path, float value) override;

  long getInteger(const Property& property) override;
  long getInteger(const char* path) override;
  void setInteger(const Property& property, long value) override;
  void setInteger(const char* path, long value) override;

  int64_t getLong(const Property& property) override;
  int64_t getLong(const char* path) override;
  void setLong(const Property& property, int64_t value) override;
  void setLong(const char* path, int64_t value) override;

  short getShort(const Property& property) override;
  short getShort(const char* path) override;
  void setShort(const Property& property, short value) override;
  void setShort(const char* path, short value) override;

  const char* getCString(const Property& property) override;
  const char* getCString(const char* path) override;
  // Both an SDOString and a const char* value are accepted for a Property. A caller holding either
  // kind of string reaches a declared override without a conversion in between.
  void setCString(const Property& property, const SDOString& value) override;
  void setCString(const Property& property, const char* value) override;
  // The index form of setCString is an override here, unlike most index forms, which belong to the
  // implementation.
  void setCString(unsigned int propertyIndex, const char* value) override;
  void setCString(const char* path, const char* value) override;

  void setNull(const Property& property) override;
  void setNull(const char* path) override;

  bool isNull(const Property& property) override;
  bool isNull(const char* path) override;

  // These one-argument forms sit beside the pure virtual two-argument isSet above, which takes the
  // already resolved index as its extra parameter. A call with a Property and an unsigned int
  // reaches the hook, not these.
  bool isSet(const Property& property) override;
  bool isSet(unsigned int propertyIndex) override;
  bool isSet(const char* path) override;

  bool hasValue(unsigned int propertyIndex) override;
  bool hasValue(const char* path) override;

  void unset(unsigned int propertyIndex) override;
  void unset(const char* path) override;

  void setUserData(unsigned int propertyIndex, void* value) override;
  void setUserData(const char* path, void* value) override;
  void* getUserData(unsigned int propertyIndex) override;
  void* getUserData(const char* path) override;

  // Four sequence forms are overridden, including the SDOString path form. A caller passing either
  // string type or a Property reaches a declaration of this class.
  SequencePtr getSequence(const Property& property) override;
  SequencePtr getSequence(unsigned int propertyIndex) override;
  SequencePtr getSequence(const SDOString& path) override;
  SequencePtr getSequence(const char* path) override;

  DataObjectPtr createDataObject(unsigned int propertyIndex) override;
  DataObjectPtr createDataObject(const SDOString& path) override;
  DataObjectPtr createDataObject(const char* path) override;

  DataObjectList& getList(unsigned int propertyIndex) override;
  DataObjectList& getList(const char* path) override;

  // Only the path form of getChangeSummary is overridden here. The forms without arguments, with a
  // Property and with an index come from the implementation through the using-declaration.
  ChangeSummary* getChangeSummary(const char* path) override;

  // The main forms, declared by the interface, stay visible beside the forms above.
  using DataObject::createDataObject;
  using DataObject::getBoolean;
  using DataObject::getByte;
  using DataObject::getBytes;
  using DataObject::getChangeSummary;
  using DataObject::getCharacter;
  using DataObject::getCString;
  using DataObject::getDataObject;
  using DataObject::getDate;
  using DataObject::getDouble;
  using DataObject::getFloat;
  using DataObject::getInteger;
  using DataObject::getLength;
  using DataObject::getList;
  using DataObject::getLong;
  using DataObject::getProperty;
  using DataObject::getSequence;
  using DataObject::getShort;
  using DataObject::getString;
  using DataObject::getUserData;
  using DataObject::hasPropertyNamed;
  using DataObject::hasValue;
  using DataObject::isNull;
  using DataObject::isSet;
  using DataObject::setBoolean;
  using DataObject::setByte;
  using DataObject::setBytes;
  using DataObject::setCharacter;
  using DataObject::setCString;
  using DataObject::setDataObject;
  using DataObject::setDate;
  using DataObject::setDouble;
  using DataObject::setFloat;
  using DataObject::setInteger;
  using DataObject::setLong;
  using DataObject::setNull;
  using DataObject::setShort;
  using DataObject::setString;
  using DataObject::setUserData;
  using DataObject::unset;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_DATAOBJECTFORMS_H

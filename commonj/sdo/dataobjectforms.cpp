/*
 * Convenience overloads of the data object interface, each turning a Property, a property index or
 * a C-string path into the argument of one main form and calling it. A Property becomes an index
 * through getPropertyIndex for reads and resolvePropertyIndex for writes, an index becomes a
 * Property through getProperty, and a C string becomes an SDOString through pathText. The
 * setDataObject forms without a flag pass updateSequence as false. The per-kind getters and
 * setters are stamped out by macros over the SDO_READ_KINDS, SDO_SCALAR_KINDS and SDO_BUFFER_KINDS
 * lists.
 */
#include "commonj/sdo/dataobjectforms.h"

#include "commonj/sdo/DataObjectList.h"
#include "commonj/sdo/Property.h"
#include "commonj/sdo/Sequence.h"
#include "commonj/sdo/dataobjectinternal.h"
#include "commonj/sdo/valuekinds.h"

namespace commonj::sdo {

using internal::pathText;

bool DataObjectForms::hasPropertyNamed(const char* name) {
  return hasPropertyNamed(pathText(name));
}
const Property& DataObjectForms::getProperty(const char* name) {
  return getProperty(pathText(name));
}

DataObjectPtr DataObjectForms::getDataObject(const Property& property) {
  return getDataObject(getPropertyIndex(property));
}
DataObjectPtr DataObjectForms::getDataObject(const char* path) {
  return getDataObject(pathText(path));
}
void DataObjectForms::setDataObject(const Property& property, DataObjectPtr value) {
  setDataObject(property, value, false);
}
void DataObjectForms::setDataObject(unsigned int propertyIndex, DataObjectPtr value,
                                    bool updateSequence) {
  // The index form turns into the three-argument Property form; the other setDataObject overloads
  // here all end either there or at the SDOString path form.
  setDataObject(getProperty(propertyIndex), value, updateSequence);
}
void DataObjectForms::setDataObject(unsigned int propertyIndex, DataObjectPtr value) {
  setDataObject(propertyIndex, value, false);
}
void DataObjectForms::setDataObject(const SDOString& path, DataObjectPtr value) {
  setDataObject(path, value, false);
}
void DataObjectForms::setDataObject(const char* path, DataObjectPtr value, bool updateSequence) {
  setDataObject(pathText(path), value, updateSequence);
}
void DataObjectForms::setDataObject(const char* path, DataObjectPtr value) {
  setDataObject(pathText(path), value, false);
}

// The Property and const char* forms of every kind read as one value, and of the scalar
// setters.
#define SDO_READ_FORMS(Kind, T, sdoType, Arg, zero)                                          \
  T DataObjectForms::get##Kind(const Property& p) { return get##Kind(getPropertyIndex(p)); } \
  T DataObjectForms::get##Kind(const char* path) { return get##Kind(pathText(path)); }
// Expands to a Property getter and a path getter for every read kind: the Property form reads by
// index, the path form by SDOString.
SDO_READ_KINDS(SDO_READ_FORMS)
#undef SDO_READ_FORMS
#define SDO_SET_FORMS(Kind, T, sdoType, Arg, zero)              \
  void DataObjectForms::set##Kind(const Property& p, T value) { \
    set##Kind(resolvePropertyIndex(p), value);                  \
  }                                                             \
  void DataObjectForms::set##Kind(const char* path, T value) { set##Kind(pathText(path), value); }
SDO_SCALAR_KINDS(SDO_SET_FORMS)
#undef SDO_SET_FORMS
#define SDO_BUFFER_FORMS(Kind, E, typeName)                                              \
  unsigned int DataObjectForms::get##Kind(const Property& p, E* buf, unsigned int max) { \
    return get##Kind(getPropertyIndex(p), buf, max);                                     \
  }                                                                                      \
  unsigned int DataObjectForms::get##Kind(const char* path, E* buf, unsigned int max) {  \
    return get##Kind(pathText(path), buf, max);                                          \
  }                                                                                      \
  void DataObjectForms::set##Kind(const Property& p, const E* value, unsigned int len) { \
    set##Kind(resolvePropertyIndex(p), value, len);                                      \
  }                                                                                      \
  void DataObjectForms::set##Kind(const char* path, const E* value, unsigned int len) {  \
    set##Kind(pathText(path), value, len);                                               \
  }
SDO_BUFFER_KINDS(SDO_BUFFER_FORMS)
#undef SDO_BUFFER_FORMS

unsigned int DataObjectForms::getLength(unsigned int propertyIndex) {
  // Length by index goes through the Property form, while a C-string path goes through the
  // SDOString form.
  return getLength(getProperty(propertyIndex));
}
unsigned int DataObjectForms::getLength(const char* path) { return getLength(pathText(path)); }

// A null text sets the property null.
void DataObjectForms::setCString(const Property& property, const SDOString& value) {
  setCString(resolvePropertyIndex(property), value);
}
void DataObjectForms::setCString(const Property& property, const char* value) {
  // Unlike the SDOString overload above, this one reaches the index form below, so a null text
  // given with a Property also ends in setNull.
  setCString(resolvePropertyIndex(property), value);
}
void DataObjectForms::setCString(unsigned int propertyIndex, const char* value) {
  if (value == nullptr) return setNull(propertyIndex);
  setCString(propertyIndex, SDOString(value));
}
void DataObjectForms::setCString(const char* path, const char* value) {
  // The path is converted in either branch, and a non-null text is wrapped as an SDOString before
  // the path form is called.
  if (value == nullptr) return setNull(pathText(path));
  setCString(pathText(path), SDOString(value));
}

void DataObjectForms::setNull(const Property& property) { setNull(getPropertyIndex(property)); }
void DataObjectForms::setNull(const char* path) { setNull(pathText(path)); }
bool DataObjectForms::isNull(const Property& property) {
  return isNull(getPropertyIndex(property));
}
bool DataObjectForms::isNull(const char* path) { return isNull(pathText(path)); }
bool DataObjectForms::isSet(const Property& property) {
  // isSet is answered by a form taking both the Property and its index; the Property and index
  // overloads each look up the other one.
  return isSet(property, getPropertyIndex(property));
}
bool DataObjectForms::isSet(unsigned int propertyIndex) {
  return isSet(getProperty(propertyIndex), propertyIndex);
}
bool DataObjectForms::isSet(const char* path) { return isSet(pathText(path)); }
// hasValue and unset by index go through their Property forms, and paths go through their
// SDOString forms.
bool DataObjectForms::hasValue(unsigned int propertyIndex) {
  return hasValue(getProperty(propertyIndex));
}
bool DataObjectForms::hasValue(const char* path) { return hasValue(pathText(path)); }
void DataObjectForms::unset(unsigned int propertyIndex) { unset(getProperty(propertyIndex)); }
void DataObjectForms::unset(const char* path) { unset(pathText(path)); }

void DataObjectForms::setUserData(unsigned int propertyIndex, void* value) {
  // User data by index goes through the Property form.
  setUserData(getProperty(propertyIndex), value);
}
void DataObjectForms::setUserData(const char* path, void* value) {
  setUserData(pathText(path), value);
}
void* DataObjectForms::getUserData(unsigned int propertyIndex) {
  return getUserData(getProperty(propertyIndex));
}
void* DataObjectForms::getUserData(const char* path) { return getUserData(pathText(path)); }

SequencePtr DataObjectForms::getSequence(const Property& property) {
  // Returns the sequence of the data object held by the property, not the sequence of this object.
  return getDataObject(property)->getSequence();
}
SequencePtr DataObjectForms::getSequence(unsigned int propertyIndex) {
  return getDataObject(propertyIndex)->getSequence();
}
SequencePtr DataObjectForms::getSequence(const SDOString& path) {
  // The path is followed to a data object first, and that object's sequence is returned.
  return getDataObject(path)->getSequence();
}
SequencePtr DataObjectForms::getSequence(const char* path) { return getSequence(pathText(path)); }

DataObjectPtr DataObjectForms::createDataObject(unsigned int propertyIndex) {
  return createDataObject(getProperty(propertyIndex));
}
DataObjectPtr DataObjectForms::createDataObject(const SDOString& name) {
  return createDataObject(getProperty(name));
}
// The converted text is looked up with getProperty as a property name, so the new object is
// created for that property.
DataObjectPtr DataObjectForms::createDataObject(const char* name) {
  return createDataObject(pathText(name));
}

DataObjectList& DataObjectForms::getList(unsigned int propertyIndex) {
  return getList(getProperty(propertyIndex));
}
DataObjectList& DataObjectForms::getList(const char* path) { return getList(pathText(path)); }

// Converted by pathText and answered by the SDOString form.
ChangeSummary* DataObjectForms::getChangeSummary(const char* path) {
  return getChangeSummary(pathText(path));
}

}  // namespace commonj::sdo

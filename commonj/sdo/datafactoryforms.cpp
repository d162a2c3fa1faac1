/*
 * Turns each convenience form of the data factory into a call on one of the const char* main
 * forms, so the rules about names, lookups and errors are kept in one place. An SDOString argument
 * passes its c_str(), and a const Type& argument passes its getURI() and getName(), so the target
 * is found again by name in this factory rather than by object identity. The short forms fill in
 * the flags they leave out. The setDefault forms are produced by macros, one set per value kind
 * that valuekinds.h lists.
 */
#include "commonj/sdo/datafactoryforms.h"

#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/TypeList.h"
#include "commonj/sdo/valuekinds.h"

namespace commonj::sdo {

// The type is looked up again by its URI and name. A Type from another factory therefore works
// here when this factory holds a type, or an alias in that URI, with the same names. In
// DataFactoryImpl the main form throws for an unknown or abstract type.
DataObjectPtr DataFactoryForms::create(const Type& type) {
  return create(type.getURI(), type.getName());
}

// The c_str() pointers stay valid until this call returns, which covers the whole forwarded call;
// this function keeps neither pointer.
DataObjectPtr DataFactoryForms::create(const SDOString& uri, const SDOString& typeName) {
  return create(uri.c_str(), typeName.c_str());
}

// The main form throws when neither the exact name nor an alias matches. In DataFactoryImpl the
// returned reference is the factory's own TypeImpl.
const Type& DataFactoryForms::getType(const SDOString& uri, const SDOString& typeName) const {
  return getType(uri.c_str(), typeName.c_str());
}

// The short forms always pass false for the list-type flag, so a list type can only be made
// through the seven-argument addType that the header declares pure virtual.
void DataFactoryForms::addType(const SDOString& uri, const SDOString& typeName, bool isSequenced,
                               bool isOpen, bool isAbstract, bool isDataType) {
  return addType(uri.c_str(), typeName.c_str(), isSequenced, isOpen, isAbstract, isDataType, false);
}

// The call names all seven arguments, so it selects the pure virtual seven-argument declaration
// rather than this six-argument override, and it does not recurse.
void DataFactoryForms::addType(const char* uri, const char* typeName, bool isSequenced, bool isOpen,
                               bool isAbstract, bool isDataType) {
  return addType(uri, typeName, isSequenced, isOpen, isAbstract, isDataType, false);
}

// The base and derived types are each found by name. In DataFactoryImpl the base may be an alias,
// but the derived type must be registered under its exact name or the call throws.
void DataFactoryForms::setBaseType(const SDOString& typeUri, const SDOString& typeName,
                                   const SDOString& baseUri, const SDOString& baseName,
                                   bool isRestriction) {
  return setBaseType(typeUri.c_str(), typeName.c_str(), baseUri.c_str(), baseName.c_str(),
                     isRestriction);
}

// Only names are passed on, so both types must be known to this factory by those names even when
// the Type objects come from another factory.
void DataFactoryForms::setBaseType(const Type& type, const Type& base, bool isRestriction) {
  return setBaseType(type.getURI(), type.getName(), base.getURI(), base.getName(), isRestriction);
}

// The result is whatever the main form reports; DataFactoryImpl returns the interface generator's
// result unchanged.
bool DataFactoryForms::generateInterface(const SDOString& fileRoot, const SDOString& factoryName) {
  return generateInterface(fileRoot.c_str(), factoryName.c_str());
}

// This form aliases one property of the named type. In DataFactoryImpl an unknown type throws, and
// an unknown property is ignored without error.
void DataFactoryForms::setAlias(const SDOString& typeUri, const SDOString& typeName,
                                const SDOString& propertyName, const SDOString& alias) {
  return setAlias(typeUri.c_str(), typeName.c_str(), propertyName.c_str(), alias.c_str());
}

// This form aliases the type itself. DataFactoryImpl stores the alias as a second map key for the
// same type under the type's own URI, and ignores the call for an unknown type.
void DataFactoryForms::setAlias(const SDOString& typeUri, const SDOString& typeName,
                                const SDOString& alias) {
  return setAlias(typeUri.c_str(), typeName.c_str(), alias.c_str());
}

// This form leaves read-only and containment to the six-argument main form. In DataFactoryImpl
// that form marks the property as a containment exactly when its type is not a data type, and adds
// nothing, without error, when the property type is unknown.
void DataFactoryForms::addPropertyToType(const Type& type, const SDOString& propertyName,
                                         const SDOString& propertyTypeUri,
                                         const SDOString& propertyTypeName, bool isMany) {
  return addPropertyToType(type.getURI(), type.getName(), propertyName.c_str(),
                           propertyTypeUri.c_str(), propertyTypeName.c_str(), isMany);
}

// This form has the same six-argument route as the SDOString form above: only the owner type's
// names are added.
void DataFactoryForms::addPropertyToType(const Type& type, const char* propertyName,
                                         const char* propertyTypeUri, const char* propertyTypeName,
                                         bool isMany) {
  return addPropertyToType(type.getURI(), type.getName(), propertyName, propertyTypeUri,
                           propertyTypeName, isMany);
}

// Although a Type is given for the property, only its names go on. The property's type is
// therefore the one this factory holds under exactly those names; aliases are not consulted for
// it.
void DataFactoryForms::addPropertyToType(const Type& type, const SDOString& propertyName,
                                         const Type& propertyType, bool isMany) {
  return addPropertyToType(type.getURI(), type.getName(), propertyName.c_str(),
                           propertyType.getURI(), propertyType.getName(), isMany);
}

// This form takes the same route as the SDOString form above, so an unknown property type is
// skipped, not reported.
void DataFactoryForms::addPropertyToType(const Type& type, const char* propertyName,
                                         const Type& propertyType, bool isMany) {
  return addPropertyToType(type.getURI(), type.getName(), propertyName, propertyType.getURI(),
                           propertyType.getName(), isMany);
}

// Unlike the other five-argument forms, this one works out containment from the given Type itself
// and goes through the seven-argument forms. In DataFactoryImpl an unknown property type therefore
// throws SDOTypeNotFoundException here instead of being skipped. Example: a propertyType whose
// isDataType() is false gives isReadOnly false and isContainment true.
void DataFactoryForms::addPropertyToType(const SDOString& uri, const SDOString& typeName,
                                         const SDOString& propertyName, const Type& propertyType,
                                         bool isMany) {
  return addPropertyToType(uri.c_str(), typeName.c_str(), propertyName.c_str(), propertyType,
                           isMany, false, !propertyType.isDataType());
}

// This form has the same derivation as the SDOString form above, so the result for a given
// propertyType does not depend on which form the caller picks.
void DataFactoryForms::addPropertyToType(const char* uri, const char* typeName,
                                         const char* propertyName, const Type& propertyType,
                                         bool isMany) {
  return addPropertyToType(uri, typeName, propertyName, propertyType, isMany, false,
                           !propertyType.isDataType());
}

// This form goes to the six-argument main form, so the containment rule and the silent skip for an
// unknown property type both apply.
void DataFactoryForms::addPropertyToType(const SDOString& uri, const SDOString& typeName,
                                         const SDOString& propertyName,
                                         const SDOString& propertyTypeUri,
                                         const SDOString& propertyTypeName, bool isMany) {
  return addPropertyToType(uri.c_str(), typeName.c_str(), propertyName.c_str(),
                           propertyTypeUri.c_str(), propertyTypeName.c_str(), isMany);
}

// The seven-argument forms pass isReadOnly and isContainment through unchanged; only the way the
// owner and property types are named differs.
void DataFactoryForms::addPropertyToType(const Type& type, const SDOString& propertyName,
                                         const SDOString& propertyTypeUri,
                                         const SDOString& propertyTypeName, bool isMany,
                                         bool isReadOnly, bool isContainment) {
  return addPropertyToType(type.getURI(), type.getName(), propertyName.c_str(),
                           propertyTypeUri.c_str(), propertyTypeName.c_str(), isMany, isReadOnly,
                           isContainment);
}

// This form has the same route as the form above, with the property and type names already given
// as C strings.
void DataFactoryForms::addPropertyToType(const Type& type, const char* propertyName,
                                         const char* propertyTypeUri, const char* propertyTypeName,
                                         bool isMany, bool isReadOnly, bool isContainment) {
  return addPropertyToType(type.getURI(), type.getName(), propertyName, propertyTypeUri,
                           propertyTypeName, isMany, isReadOnly, isContainment);
}

// The property type goes on by name, so the main form looks it up by exact name and throws if this
// factory lacks it.
void DataFactoryForms::addPropertyToType(const Type& type, const SDOString& propertyName,
                                         const Type& propertyType, bool isMany, bool isReadOnly,
                                         bool isContainment) {
  return addPropertyToType(type.getURI(), type.getName(), propertyName.c_str(),
                           propertyType.getURI(), propertyType.getName(), isMany, isReadOnly,
                           isContainment);
}

void DataFactoryForms::addPropertyToType(const Type& type, const char* propertyName,
                                         const Type& propertyType, bool isMany, bool isReadOnly,
                                         bool isContainment) {
  return addPropertyToType(type.getURI(), type.getName(), propertyName, propertyType.getURI(),
                           propertyType.getName(), isMany, isReadOnly, isContainment);
}

// The owner type is named by strings here and the property type by a Type; both reach the main
// form as C strings.
void DataFactoryForms::addPropertyToType(const SDOString& uri, const SDOString& typeName,
                                         const SDOString& propertyName, const Type& propertyType,
                                         bool isMany, bool isReadOnly, bool isContainment) {
  return addPropertyToType(uri.c_str(), typeName.c_str(), propertyName.c_str(),
                           propertyType.getURI(), propertyType.getName(), isMany, isReadOnly,
                           isContainment);
}

// Every seven-argument form, and the two five-argument forms that compute containment from a Type,
// ends in the main form. The main form's checks apply to all of them: empty names, an unknown
// owner or property type, a data-type owner, and an owner that is already initialised.
void DataFactoryForms::addPropertyToType(const char* uri, const char* typeName,
                                         const char* propertyName, const Type& propertyType,
                                         bool isMany, bool isReadOnly, bool isContainment) {
  return addPropertyToType(uri, typeName, propertyName, propertyType.getURI(),
                           propertyType.getName(), isMany, isReadOnly, isContainment);
}

// This form changes only the string representation; each flag reaches the main form as given.
void DataFactoryForms::addPropertyToType(const SDOString& uri, const SDOString& typeName,
                                         const SDOString& propertyName,
                                         const SDOString& propertyTypeUri,
                                         const SDOString& propertyTypeName, bool isMany,
                                         bool isReadOnly, bool isContainment) {
  return addPropertyToType(uri.c_str(), typeName.c_str(), propertyName.c_str(),
                           propertyTypeUri.c_str(), propertyTypeName.c_str(), isMany, isReadOnly,
                           isContainment);
}

// The types are passed as objects, not names. DataFactoryImpl's main form throws
// SDOUnsupportedOperationException for every call.
void DataFactoryForms::setOpposite(const Type& type, const SDOString& propertyName,
                                   const Type& oppositeType,
                                   const SDOString& oppositePropertyName) {
  return setOpposite(type, propertyName.c_str(), oppositeType, oppositePropertyName.c_str());
}

// The container and substitute types go on by name. In DataFactoryImpl the container may be an
// alias, while an unknown substitute type throws even when the property does not exist.
void DataFactoryForms::setPropertySubstitute(const Type& containerType,
                                             const SDOString& propertyName,
                                             const SDOString& substituteName,
                                             const Type& substituteType) {
  return setPropertySubstitute(containerType.getURI(), containerType.getName(),
                               propertyName.c_str(), substituteName.c_str(),
                               substituteType.getURI(), substituteType.getName());
}

// This form takes the same route as the form above, with the property and substitute names already
// given as C strings.
void DataFactoryForms::setPropertySubstitute(const Type& containerType, const char* propertyName,
                                             const char* substituteName,
                                             const Type& substituteType) {
  return setPropertySubstitute(containerType.getURI(), containerType.getName(), propertyName,
                               substituteName, substituteType.getURI(), substituteType.getName());
}

// All six names are strings, so any of them may name a type this factory does not know; the main
// form decides what that does.
void DataFactoryForms::setPropertySubstitute(const SDOString& uri, const SDOString& typeName,
                                             const SDOString& propertyName,
                                             const SDOString& substituteName,
                                             const SDOString& substituteTypeUri,
                                             const SDOString& substituteTypeName) {
  return setPropertySubstitute(uri.c_str(), typeName.c_str(), propertyName.c_str(),
                               substituteName.c_str(), substituteTypeUri.c_str(),
                               substituteTypeName.c_str());
}

// This form sets a property-level DAS value. DataFactoryImpl finds the type by exact name and
// ignores the call when the type or the property is missing.
void DataFactoryForms::setDASValue(const SDOString& typeUri, const SDOString& typeName,
                                   const SDOString& propertyName, const SDOString& name,
                                   DASValue* value) {
  return setDASValue(typeUri.c_str(), typeName.c_str(), propertyName.c_str(), name.c_str(), value);
}

// The type's URI and name replace the Type, so the lookup in the main form is by name as above.
void DataFactoryForms::setDASValue(const Type& type, const SDOString& propertyName,
                                   const SDOString& name, DASValue* value) {
  return setDASValue(type.getURI(), type.getName(), propertyName.c_str(), name.c_str(), value);
}

void DataFactoryForms::setDASValue(const Type& type, const char* propertyName, const char* name,
                                   DASValue* value) {
  return setDASValue(type.getURI(), type.getName(), propertyName, name, value);
}

// With no property name this form sets a type-level DAS value, stored on the type rather than on a
// property; the same silent ignore applies to an unknown type.
void DataFactoryForms::setDASValue(const SDOString& typeUri, const SDOString& typeName,
                                   const SDOString& name, DASValue* value) {
  return setDASValue(typeUri.c_str(), typeName.c_str(), name.c_str(), value);
}

void DataFactoryForms::setDASValue(const Type& type, const SDOString& name, DASValue* value) {
  return setDASValue(type.getURI(), type.getName(), name.c_str(), value);
}

void DataFactoryForms::setDASValue(const Type& type, const char* name, DASValue* value) {
  return setDASValue(type.getURI(), type.getName(), name, value);
}

// In DataFactoryImpl the result is nullptr when the type or the property is missing, so callers
// must check for it.
DASValue* DataFactoryForms::getDASValue(const SDOString& typeUri, const SDOString& typeName,
                                        const SDOString& propertyName,
                                        const SDOString& name) const {
  return getDASValue(typeUri.c_str(), typeName.c_str(), propertyName.c_str(), name.c_str());
}

DASValue* DataFactoryForms::getDASValue(const Type& type, const SDOString& propertyName,
                                        const SDOString& name) const {
  return getDASValue(type.getURI(), type.getName(), propertyName.c_str(), name.c_str());
}

DASValue* DataFactoryForms::getDASValue(const Type& type, const char* propertyName,
                                        const char* name) const {
  return getDASValue(type.getURI(), type.getName(), propertyName, name);
}

// This form is the type-level lookup. It returns nullptr in DataFactoryImpl when no type has
// exactly these names.
DASValue* DataFactoryForms::getDASValue(const SDOString& typeUri, const SDOString& typeName,
                                        const SDOString& name) const {
  return getDASValue(typeUri.c_str(), typeName.c_str(), name.c_str());
}

DASValue* DataFactoryForms::getDASValue(const Type& type, const SDOString& name) const {
  return getDASValue(type.getURI(), type.getName(), name.c_str());
}

DASValue* DataFactoryForms::getDASValue(const Type& type, const char* name) const {
  return getDASValue(type.getURI(), type.getName(), name);
}

// The forwarding setDefault forms of one value kind: by SDOString names, and by const Type&
// with an SDOString or a const char* property name (SP/SA: value parameters and arguments of
// the SDOString forms, CP/CA: of the const char* form).
#define SDO_DEFAULT_FORMS(SP, SA, CP, CA)                                                  \
  void DataFactoryForms::setDefault(const SDOString& typeUri, const SDOString& typeName,   \
                                    const SDOString& propertyName, SP) {                   \
    setDefault(typeUri.c_str(), typeName.c_str(), propertyName.c_str(), SA);               \
  }                                                                                        \
  void DataFactoryForms::setDefault(const Type& type, const SDOString& propertyName, SP) { \
    setDefault(type.getURI(), type.getName(), propertyName.c_str(), SA);                   \
  }                                                                                        \
  void DataFactoryForms::setDefault(const Type& type, const char* propertyName, CP) {      \
    setDefault(type.getURI(), type.getName(), propertyName, CA);                           \
  }
// Only Arg, the parameter type of a scalar kind, is used. The other columns of each
// SDO_SCALAR_KINDS entry are ignored here, and the one name value serves as both parameter and
// argument.
#define SDO_SCALAR_DEFAULT_FORMS(Kind, T, sdoType, Arg, zero) \
  SDO_DEFAULT_FORMS(Arg value, value, Arg value, value)
// This expands to three forwarding definitions per scalar kind. The text forms that follow pass
// text.c_str() for an SDOString. For each buffer kind, SDO_COMMA lets the pointer-and-length pair
// travel as a single macro argument. Each definition made here must match a declaration in the
// header and a main form in the factory.
SDO_SCALAR_KINDS(SDO_SCALAR_DEFAULT_FORMS)
SDO_DEFAULT_FORMS(const SDOString& text, text.c_str(), const char* text, text)
#define SDO_COMMA ,
#define SDO_BUFFER_DEFAULT_FORMS(Kind, E, sdoType)                                        \
  SDO_DEFAULT_FORMS(const E* value SDO_COMMA unsigned int length, value SDO_COMMA length, \
                    const E* value SDO_COMMA unsigned int length, value SDO_COMMA length)
SDO_BUFFER_KINDS(SDO_BUFFER_DEFAULT_FORMS)
#undef SDO_BUFFER_DEFAULT_FORMS
#undef SDO_COMMA
#undef SDO_SCALAR_DEFAULT_FORMS
#undef SDO_DEFAULT_FORMS

}  // namespace commonj::sdo

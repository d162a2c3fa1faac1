#ifndef COMMONJ_SDO_DATAFACTORY_H
#define COMMONJ_SDO_DATAFACTORY_H

#include <cstdint>

#include "commonj/sdo/DASValues.h"
#include "commonj/sdo/RefCountingObject.h"
#include "commonj/sdo/RefCountingPointer.h"
#include "commonj/sdo/SDODate.h"
#include "commonj/sdo/SDOString.h"
#include "commonj/sdo/Type.h"

namespace commonj::sdo {

#define SDO_UNPAREN(...) __VA_ARGS__

// One value kind of the setDefault family, by type URI and name: the SDOString form, then the
// const char* form (the main form of that kind). SP/CP are the value parameters of the two forms,
// SA/CA the arguments they pass on.
#define SDO_DF_DEFAULT_BY_NAME(FWD, SP, CP, SA, CA)                                          \
  FWD(void, setDefault,                                                                      \
      (const SDOString& typeUri, const SDOString& typeName, const SDOString& propertyName,   \
       SDO_UNPAREN SP),                                                                      \
      setDefault(typeUri.c_str(), typeName.c_str(), propertyName.c_str(), SDO_UNPAREN SA))   \
  FWD(void, setDefault,                                                                      \
      (const char* typeUri, const char* typeName, const char* propertyName, SDO_UNPAREN CP), \
      setPropertyDefault(typeUri, typeName, propertyName, SDO_UNPAREN CA))

// One value kind of the setDefault family, by const Type&: the SDOString-name form, then the
// const char*-name form.
#define SDO_DF_DEFAULT_BY_TYPE(FWD, SP, CP, SA, CA)                                        \
  FWD(void, setDefault, (const Type& type, const SDOString& propertyName, SDO_UNPAREN SP), \
      setDefault(type.getURI(), type.getName(), propertyName.c_str(), SDO_UNPAREN SA))     \
  FWD(void, setDefault, (const Type& type, const char* propertyName, SDO_UNPAREN CP),      \
      setDefault(type.getURI(), type.getName(), propertyName, SDO_UNPAREN CA))

// The value kinds of setDefault in slot order, applied to one of the two macros above.
#define SDO_DF_DEFAULT_KINDS(KIND, ...)                                                  \
  KIND(__VA_ARGS__, (const SDODate date), (const SDODate date), (date), (date))          \
  KIND(__VA_ARGS__, (const char* bytes, unsigned int length),                            \
       (const char* bytes, unsigned int length), (bytes, length), (bytes, length))       \
  KIND(__VA_ARGS__, (const wchar_t* text, unsigned int length),                          \
       (const wchar_t* text, unsigned int length), (text, length), (text, length))       \
  KIND(__VA_ARGS__, (long double value), (long double value), (value), (value))          \
  KIND(__VA_ARGS__, (float value), (float value), (value), (value))                      \
  KIND(__VA_ARGS__, (long long value), (long long value), (value), (value))              \
  KIND(__VA_ARGS__, (long value), (long value), (value), (value))                        \
  KIND(__VA_ARGS__, (short value), (short value), (value), (value))                      \
  KIND(__VA_ARGS__, (const SDOString& text), (const char* text), (text.c_str()), (text)) \
  KIND(__VA_ARGS__, (wchar_t value), (wchar_t value), (value), (value))                  \
  KIND(__VA_ARGS__, (char value), (char value), (value), (value))                        \
  KIND(__VA_ARGS__, (bool value), (bool value), (value), (value))

// The whole interface of a data factory, in vtable order after the four counting slots.
// MAIN(R, name, PARAMS) declares a main form; FWD(R, name, PARAMS, CALL) declares a form that
// forwards to CALL (the interface ignores CALL, the implementation uses it as the body).
// Strings of the SDOString forms pass their characters; const Type& forms pass the type's URI
// and name.
#define SDO_DATAFACTORY_INTERFACE(MAIN, FWD)                                                       \
  /* A new factory holding copies of this factory's types and properties (see clone). */           \
  MAIN(DataFactoryPtr, clone, ())                                                                  \
  /* Completes pending types, then creates an object of the type. Throws */                        \
  /* SDOTypeNotFoundException for an unknown type, SDOUnsupportedOperationException for */         \
  /* an abstract one. */                                                                           \
  FWD(DataObjectPtr, create, (const Type& type), create(type.getURI(), type.getName()))            \
  FWD(DataObjectPtr, create, (const SDOString& uri, const SDOString& typeName),                    \
      create(uri.c_str(), typeName.c_str()))                                                       \
  MAIN(DataObjectPtr, create, (const char* uri, const char* typeName))                             \
  /* The type of that URI and name or alias; owned by the factory. Throws */                       \
  /* SDOTypeNotFoundException. */                                                                  \
  FWD(const Type&, getType, (const SDOString& uri, const SDOString& typeName) const,               \
      getType(uri.c_str(), typeName.c_str()))                                                      \
  MAIN(const Type&, getType, (const char* uri, const char* typeName) const)                        \
  /* A new list of every type (no alias entries), in key order. */                                 \
  MAIN(TypeListPtr, getTypes, () const)                                                            \
  /* Defines a type; nothing happens when the name or an alias is already defined. Throws */       \
  /* SDOIllegalArgumentException for an empty name. */                                             \
  FWD(void, addType,                                                                               \
      (const SDOString& uri, const SDOString& typeName, bool isSequenced = false,                  \
       bool isOpen = false, bool isAbstract = false, bool isDataType = false),                     \
      addType(uri.c_str(), typeName.c_str(), isSequenced, isOpen, isAbstract, isDataType, false))  \
  FWD(void, addType,                                                                               \
      (const char* uri, const char* typeName, bool isSequenced = false, bool isOpen = false,       \
       bool isAbstract = false, bool isDataType = false),                                          \
      addType(uri, typeName, isSequenced, isOpen, isAbstract, isDataType, false))                  \
  /* Makes base the base type of the type. Throws SDOTypeNotFoundException or */                   \
  /* SDOIllegalArgumentException (a type would become its own ancestor). */                        \
  FWD(void, setBaseType,                                                                           \
      (const SDOString& typeUri, const SDOString& typeName, const SDOString& baseUri,              \
       const SDOString& baseName, bool isRestriction = false),                                     \
      setBaseType(typeUri.c_str(), typeName.c_str(), baseUri.c_str(), baseName.c_str(),            \
                  isRestriction))                                                                  \
  MAIN(void, setBaseType,                                                                          \
       (const char* typeUri, const char* typeName, const char* baseUri, const char* baseName,      \
        bool isRestriction = false))                                                               \
  FWD(void, setBaseType, (const Type& type, const Type& base, bool isRestriction = false),         \
      setBaseType(type.getURI(), type.getName(), base.getURI(), base.getName(), isRestriction))    \
  /* Writes typed wrapper sources fileRoot.h and fileRoot.cpp; false when nothing could be */      \
  /* written. */                                                                                   \
  FWD(bool, generateInterface, (const SDOString& fileRoot, const SDOString& factoryName),          \
      generateInterface(fileRoot.c_str(), factoryName.c_str()))                                    \
  MAIN(bool, generateInterface, (const char* fileRoot, const char* factoryName))                   \
  /* Gives a property an alias. Throws SDOTypeNotFoundException for an unknown type; an */         \
  /* unknown property is ignored. */                                                               \
  FWD(void, setAlias,                                                                              \
      (const SDOString& typeUri, const SDOString& typeName, const SDOString& propertyName,         \
       const SDOString& alias),                                                                    \
      setAlias(typeUri.c_str(), typeName.c_str(), propertyName.c_str(), alias.c_str()))            \
  MAIN(void, setAlias,                                                                             \
       (const char* typeUri, const char* typeName, const char* propertyName, const char* alias))   \
  /* Gives a type an alias; an unknown type is ignored. */                                         \
  FWD(void, setAlias,                                                                              \
      (const SDOString& typeUri, const SDOString& typeName, const SDOString& alias),               \
      setAlias(typeUri.c_str(), typeName.c_str(), alias.c_str()))                                  \
  MAIN(void, setAlias, (const char* typeUri, const char* typeName, const char* alias))             \
  /* Adds a property to a type not yet completed. Short forms: not read-only, containment */       \
  /* exactly when the property type is not a data type. A property of type commonj.sdo */          \
  /* ChangeSummary marks the type as a change-summary type instead. Throws */                      \
  /* SDOIllegalArgumentException, SDOTypeNotFoundException or */                                   \
  /* SDOUnsupportedOperationException (type already completed). */                                 \
  FWD(void, addPropertyToType,                                                                     \
      (const Type& type, const SDOString& propertyName, const SDOString& propertyTypeUri,          \
       const SDOString& propertyTypeName, bool isMany = false),                                    \
      addPropertyToType(type.getURI(), type.getName(), propertyName.c_str(),                       \
                        propertyTypeUri.c_str(), propertyTypeName.c_str(), isMany))                \
  FWD(void, addPropertyToType,                                                                     \
      (const Type& type, const char* propertyName, const char* propertyTypeUri,                    \
       const char* propertyTypeName, bool isMany = false),                                         \
      addPropertyToType(type.getURI(), type.getName(), propertyName, propertyTypeUri,              \
                        propertyTypeName, isMany))                                                 \
  FWD(void, addPropertyToType,                                                                     \
      (const Type& type, const SDOString& propertyName, const Type& propertyType,                  \
       bool isMany = false),                                                                       \
      addPropertyToType(type.getURI(), type.getName(), propertyName.c_str(),                       \
                        propertyType.getURI(), propertyType.getName(), isMany))                    \
  FWD(void, addPropertyToType,                                                                     \
      (const Type& type, const char* propertyName, const Type& propertyType, bool isMany = false), \
      addPropertyToType(type.getURI(), type.getName(), propertyName, propertyType.getURI(),        \
                        propertyType.getName(), isMany))                                           \
  FWD(void, addPropertyToType,                                                                     \
      (const SDOString& uri, const SDOString& typeName, const SDOString& propertyName,             \
       const Type& propertyType, bool isMany = false),                                             \
      addPropertyToType(uri.c_str(), typeName.c_str(), propertyName.c_str(), propertyType, isMany, \
                        false, !propertyType.isDataType()))                                        \
  FWD(void, addPropertyToType,                                                                     \
      (const char* uri, const char* typeName, const char* propertyName, const Type& propertyType,  \
       bool isMany = false),                                                                       \
      addPropertyToType(uri, typeName, propertyName, propertyType, isMany, false,                  \
                        !propertyType.isDataType()))                                               \
  FWD(void, addPropertyToType,                                                                     \
      (const SDOString& uri, const SDOString& typeName, const SDOString& propertyName,             \
       const SDOString& propertyTypeUri, const SDOString& propertyTypeName, bool isMany = false),  \
      addPropertyToType(uri.c_str(), typeName.c_str(), propertyName.c_str(),                       \
                        propertyTypeUri.c_str(), propertyTypeName.c_str(), isMany))                \
  /* Does nothing when the property type is not defined. */                                        \
  MAIN(void, addPropertyToType,                                                                    \
       (const char* uri, const char* typeName, const char* propertyName,                           \
        const char* propertyTypeUri, const char* propertyTypeName, bool isMany = false))           \
  FWD(void, addPropertyToType,                                                                     \
      (const Type& type, const SDOString& propertyName, const SDOString& propertyTypeUri,          \
       const SDOString& propertyTypeName, bool isMany, bool isReadOnly, bool isContainment),       \
      addPropertyToType(type.getURI(), type.getName(), propertyName.c_str(),                       \
                        propertyTypeUri.c_str(), propertyTypeName.c_str(), isMany, isReadOnly,     \
                        isContainment))                                                            \
  FWD(void, addPropertyToType,                                                                     \
      (const Type& type, const char* propertyName, const char* propertyTypeUri,                    \
       const char* propertyTypeName, bool isMany, bool isReadOnly, bool isContainment),            \
      addPropertyToType(type.getURI(), type.getName(), propertyName, propertyTypeUri,              \
                        propertyTypeName, isMany, isReadOnly, isContainment))                      \
  FWD(void, addPropertyToType,                                                                     \
      (const Type& type, const SDOString& propertyName, const Type& propertyType, bool isMany,     \
       bool isReadOnly, bool isContainment),                                                       \
      addPropertyToType(type.getURI(), type.getName(), propertyName.c_str(),                       \
                        propertyType.getURI(), propertyType.getName(), isMany, isReadOnly,         \
                        isContainment))                                                            \
  FWD(void, addPropertyToType,                                                                     \
      (const Type& type, const char* propertyName, const Type& propertyType, bool isMany,          \
       bool isReadOnly, bool isContainment),                                                       \
      addPropertyToType(type.getURI(), type.getName(), propertyName, propertyType.getURI(),        \
                        propertyType.getName(), isMany, isReadOnly, isContainment))                \
  FWD(void, addPropertyToType,                                                                     \
      (const SDOString& uri, const SDOString& typeName, const SDOString& propertyName,             \
       const Type& propertyType, bool isMany, bool isReadOnly, bool isContainment),                \
      addPropertyToType(uri.c_str(), typeName.c_str(), propertyName.c_str(),                       \
                        propertyType.getURI(), propertyType.getName(), isMany, isReadOnly,         \
                        isContainment))                                                            \
  FWD(void, addPropertyToType,                                                                     \
      (const char* uri, const char* typeName, const char* propertyName, const Type& propertyType,  \
       bool isMany, bool isReadOnly, bool isContainment),                                          \
      addPropertyToType(uri, typeName, propertyName, propertyType.getURI(),                        \
                        propertyType.getName(), isMany, isReadOnly, isContainment))                \
  FWD(void, addPropertyToType,                                                                     \
      (const SDOString& uri, const SDOString& typeName, const SDOString& propertyName,             \
       const SDOString& propertyTypeUri, const SDOString& propertyTypeName, bool isMany,           \
       bool isReadOnly, bool isContainment),                                                       \
      addPropertyToType(uri.c_str(), typeName.c_str(), propertyName.c_str(),                       \
                        propertyTypeUri.c_str(), propertyTypeName.c_str(), isMany, isReadOnly,     \
                        isContainment))                                                            \
  MAIN(void, addPropertyToType,                                                                    \
       (const char* uri, const char* typeName, const char* propertyName,                           \
        const char* propertyTypeUri, const char* propertyTypeName, bool isMany, bool isReadOnly,   \
        bool isContainment))                                                                       \
  /* Opposites are not supported: always throws SDOUnsupportedOperationException. */               \
  FWD(void, setOpposite,                                                                           \
      (const Type& type, const SDOString& propertyName, const Type& oppositeType,                  \
       const SDOString& oppositePropertyName),                                                     \
      setOpposite(type, propertyName.c_str(), oppositeType, oppositePropertyName.c_str()))         \
  MAIN(void, setOpposite,                                                                          \
       (const Type& type, const char* propertyName, const Type& oppositeType,                      \
        const char* oppositePropertyName))                                                         \
  /* Lets a property also appear under substituteName with substituteType. Throws */               \
  /* SDOTypeNotFoundException when either type is unknown. */                                      \
  FWD(void, setPropertySubstitute,                                                                 \
      (const Type& containerType, const SDOString& propertyName, const SDOString& substituteName,  \
       const Type& substituteType),                                                                \
      setPropertySubstitute(containerType.getURI(), containerType.getName(), propertyName.c_str(), \
                            substituteName.c_str(), substituteType.getURI(),                       \
                            substituteType.getName()))                                             \
  FWD(void, setPropertySubstitute,                                                                 \
      (const Type& containerType, const char* propertyName, const char* substituteName,            \
       const Type& substituteType),                                                                \
      setPropertySubstitute(containerType.getURI(), containerType.getName(), propertyName,         \
                            substituteName, substituteType.getURI(), substituteType.getName()))    \
  FWD(void, setPropertySubstitute,                                                                 \
      (const SDOString& uri, const SDOString& typeName, const SDOString& propertyName,             \
       const SDOString& substituteName, const SDOString& substituteTypeUri,                        \
       const SDOString& substituteTypeName),                                                       \
      setPropertySubstitute(uri.c_str(), typeName.c_str(), propertyName.c_str(),                   \
                            substituteName.c_str(), substituteTypeUri.c_str(),                     \
                            substituteTypeName.c_str()))                                           \
  MAIN(                                                                                            \
      void, setPropertySubstitute,                                                                 \
      (const char* uri, const char* typeName, const char* propertyName,                            \
       const char* substituteName, const char* substituteTypeUri, const char* substituteTypeName)) \
  /* Sets a property's default value; ignored when the type or property is unknown. Throws */      \
  /* SDOInvalidConversionException when the property's type refuses the value kind. */             \
  SDO_DF_DEFAULT_KINDS(SDO_DF_DEFAULT_BY_NAME, FWD)                                                \
  SDO_DF_DEFAULT_KINDS(SDO_DF_DEFAULT_BY_TYPE, FWD)                                                \
  /* Stores a DAS value on a property; ownership passes to the factory's property. The */          \
  /* value is not stored when the type or property is unknown. */                                  \
  FWD(void, setDASValue,                                                                           \
      (const SDOString& typeUri, const SDOString& typeName, const SDOString& propertyName,         \
       const SDOString& name, DASValue* value),                                                    \
      setDASValue(typeUri.c_str(), typeName.c_str(), propertyName.c_str(), name.c_str(), value))   \
  MAIN(void, setDASValue,                                                                          \
       (const char* typeUri, const char* typeName, const char* propertyName, const char* name,     \
        DASValue* value))                                                                          \
  FWD(void, setDASValue,                                                                           \
      (const Type& type, const SDOString& propertyName, const SDOString& name, DASValue* value),   \
      setDASValue(type.getURI(), type.getName(), propertyName.c_str(), name.c_str(), value))       \
  FWD(void, setDASValue,                                                                           \
      (const Type& type, const char* propertyName, const char* name, DASValue* value),             \
      setDASValue(type.getURI(), type.getName(), propertyName, name, value))                       \
  /* Stores a DAS value on a type (same ownership rules). */                                       \
  FWD(void, setDASValue,                                                                           \
      (const SDOString& typeUri, const SDOString& typeName, const SDOString& name,                 \
       DASValue* value),                                                                           \
      setDASValue(typeUri.c_str(), typeName.c_str(), name.c_str(), value))                         \
  MAIN(void, setDASValue,                                                                          \
       (const char* typeUri, const char* typeName, const char* name, DASValue* value))             \
  FWD(void, setDASValue, (const Type& type, const SDOString& name, DASValue* value),               \
      setDASValue(type.getURI(), type.getName(), name.c_str(), value))                             \
  FWD(void, setDASValue, (const Type& type, const char* name, DASValue* value),                    \
      setDASValue(type.getURI(), type.getName(), name, value))                                     \
  /* The DAS value stored on a property, or null; owned by the property. */                        \
  FWD(DASValue*, getDASValue,                                                                      \
      (const SDOString& typeUri, const SDOString& typeName, const SDOString& propertyName,         \
       const SDOString& name) const,                                                               \
      getDASValue(typeUri.c_str(), typeName.c_str(), propertyName.c_str(), name.c_str()))          \
  MAIN(DASValue*, getDASValue,                                                                     \
       (const char* typeUri, const char* typeName, const char* propertyName, const char* name)     \
           const)                                                                                  \
  FWD(DASValue*, getDASValue,                                                                      \
      (const Type& type, const SDOString& propertyName, const SDOString& name) const,              \
      getDASValue(type.getURI(), type.getName(), propertyName.c_str(), name.c_str()))              \
  FWD(DASValue*, getDASValue,                                                                      \
      (const Type& type, const char* propertyName, const char* name) const,                        \
      getDASValue(type.getURI(), type.getName(), propertyName, name))                              \
  /* The DAS value stored on a type, or null; owned by the type. */                                \
  FWD(DASValue*, getDASValue,                                                                      \
      (const SDOString& typeUri, const SDOString& typeName, const SDOString& name) const,          \
      getDASValue(typeUri.c_str(), typeName.c_str(), name.c_str()))                                \
  MAIN(DASValue*, getDASValue,                                                                     \
       (const char* typeUri, const char* typeName, const char* name) const)                        \
  FWD(DASValue*, getDASValue, (const Type& type, const SDOString& name) const,                     \
      getDASValue(type.getURI(), type.getName(), name.c_str()))                                    \
  FWD(DASValue*, getDASValue, (const Type& type, const char* name) const,                          \
      getDASValue(type.getURI(), type.getName(), name))                                            \
  /* Completes every type added since the last completion. Throws */                               \
  /* SDOUnsupportedOperationException (circular base types, a data type with properties, */        \
  /* a nested change summary); the pending types then stay pending. */                             \
  MAIN(void, resolvePending, ())

#define SDO_DF_PURE(R, name, PARAMS) virtual R name PARAMS = 0;
#define SDO_DF_PURE_FWD(R, name, PARAMS, CALL) virtual R name PARAMS = 0;

// The registry of types and the source of data objects. Clients hold a factory through
// DataFactoryPtr; it owns every type and property it holds and lives at least as long as the
// last data object it created.
class DataFactory : public RefCountingObject {
 public:
  ~DataFactory() override = default;

  // A new, empty factory holding the built-in types of URI "commonj.sdo".
  static DataFactoryPtr getDataFactory();

  SDO_DATAFACTORY_INTERFACE(SDO_DF_PURE, SDO_DF_PURE_FWD)
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_DATAFACTORY_H

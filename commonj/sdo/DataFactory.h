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

// The registry of types and the source of data objects. Clients hold a factory through
// DataFactoryPtr; it owns every type and property it holds and lives at least as long as the
// last data object it created.
//
// Operations come in families: the main form takes const char* texts; an SDOString form passes
// its strings' characters to it, and a const Type& form passes the type's URI and name. The
// order of the operations is the vtable layout: keep it.
class DataFactory : public RefCountingObject {
 public:
  ~DataFactory() override = default;

  // A new, empty factory holding the built-in types of URI "commonj.sdo".
  static DataFactoryPtr getDataFactory();

  // A new factory holding copies of this factory's types and properties (see clone).
  virtual DataFactoryPtr clone() = 0;

  // Completes pending types, then creates an object of the type. Throws
  // SDOTypeNotFoundException for an unknown type, SDOUnsupportedOperationException for
  // an abstract one.
  virtual DataObjectPtr create(const Type& type) = 0;
  virtual DataObjectPtr create(const SDOString& uri, const SDOString& typeName) = 0;
  virtual DataObjectPtr create(const char* uri, const char* typeName) = 0;

  // The type of that URI and name or alias; owned by the factory. Throws
  // SDOTypeNotFoundException.
  virtual const Type& getType(const SDOString& uri, const SDOString& typeName) const = 0;
  virtual const Type& getType(const char* uri, const char* typeName) const = 0;

  // A new list of every type (no alias entries), in key order.
  virtual TypeListPtr getTypes() const = 0;

  // Defines a type; nothing happens when the name or an alias is already defined. Throws
  // SDOIllegalArgumentException for an empty name.
  virtual void addType(const SDOString& uri, const SDOString& typeName, bool isSequenced = false,
                       bool isOpen = false, bool isAbstract = false, bool isDataType = false) = 0;
  virtual void addType(const char* uri, const char* typeName, bool isSequenced = false,
                       bool isOpen = false, bool isAbstract = false, bool isDataType = false) = 0;

  // Makes base the base type of the type. Throws SDOTypeNotFoundException or
  // SDOIllegalArgumentException (a type would become its own ancestor).
  virtual void setBaseType(const SDOString& typeUri, const SDOString& typeName,
                           const SDOString& baseUri, const SDOString& baseName,
                           bool isRestriction = false) = 0;
  virtual void setBaseType(const char* typeUri, const char* typeName, const char* baseUri,
                           const char* baseName, bool isRestriction = false) = 0;
  virtual void setBaseType(const Type& type, const Type& base, bool isRestriction = false) = 0;

  // Writes typed wrapper sources fileRoot.h and fileRoot.cpp; false when nothing could be
  // written.
  virtual bool generateInterface(const SDOString& fileRoot, const SDOString& factoryName) = 0;
  virtual bool generateInterface(const char* fileRoot, const char* factoryName) = 0;

  // Gives a property an alias. Throws SDOTypeNotFoundException for an unknown type; an
  // unknown property is ignored.
  virtual void setAlias(const SDOString& typeUri, const SDOString& typeName,
                        const SDOString& propertyName, const SDOString& alias) = 0;
  virtual void setAlias(const char* typeUri, const char* typeName, const char* propertyName,
                        const char* alias) = 0;

  // Gives a type an alias; an unknown type is ignored.
  virtual void setAlias(const SDOString& typeUri, const SDOString& typeName,
                        const SDOString& alias) = 0;
  virtual void setAlias(const char* typeUri, const char* typeName, const char* alias) = 0;

  // Adds a property to a type not yet completed. Short forms: not read-only, containment
  // exactly when the property type is not a data type. A property of type commonj.sdo
  // ChangeSummary marks the type as a change-summary type instead. Throws
  // SDOIllegalArgumentException, SDOTypeNotFoundException or
  // SDOUnsupportedOperationException (type already completed).
  virtual void addPropertyToType(const Type& type, const SDOString& propertyName,
                                 const SDOString& propertyTypeUri,
                                 const SDOString& propertyTypeName, bool isMany = false) = 0;
  virtual void addPropertyToType(const Type& type, const char* propertyName,
                                 const char* propertyTypeUri, const char* propertyTypeName,
                                 bool isMany = false) = 0;
  virtual void addPropertyToType(const Type& type, const SDOString& propertyName,
                                 const Type& propertyType, bool isMany = false) = 0;
  virtual void addPropertyToType(const Type& type, const char* propertyName,
                                 const Type& propertyType, bool isMany = false) = 0;
  virtual void addPropertyToType(const SDOString& uri, const SDOString& typeName,
                                 const SDOString& propertyName, const Type& propertyType,
                                 bool isMany = false) = 0;
  virtual void addPropertyToType(const char* uri, const char* typeName, const char* propertyName,
                                 const Type& propertyType, bool isMany = false) = 0;
  virtual void addPropertyToType(const SDOString& uri, const SDOString& typeName,
                                 const SDOString& propertyName, const SDOString& propertyTypeUri,
                                 const SDOString& propertyTypeName, bool isMany = false) = 0;

  // Does nothing when the property type is not defined.
  virtual void addPropertyToType(const char* uri, const char* typeName, const char* propertyName,
                                 const char* propertyTypeUri, const char* propertyTypeName,
                                 bool isMany = false) = 0;
  virtual void addPropertyToType(const Type& type, const SDOString& propertyName,
                                 const SDOString& propertyTypeUri,
                                 const SDOString& propertyTypeName, bool isMany, bool isReadOnly,
                                 bool isContainment) = 0;
  virtual void addPropertyToType(const Type& type, const char* propertyName,
                                 const char* propertyTypeUri, const char* propertyTypeName,
                                 bool isMany, bool isReadOnly, bool isContainment) = 0;
  virtual void addPropertyToType(const Type& type, const SDOString& propertyName,
                                 const Type& propertyType, bool isMany, bool isReadOnly,
                                 bool isContainment) = 0;
  virtual void addPropertyToType(const Type& type, const char* propertyName,
                                 const Type& propertyType, bool isMany, bool isReadOnly,
                                 bool isContainment) = 0;
  virtual void addPropertyToType(const SDOString& uri, const SDOString& typeName,
                                 const SDOString& propertyName, const Type& propertyType,
                                 bool isMany, bool isReadOnly, bool isContainment) = 0;
  virtual void addPropertyToType(const char* uri, const char* typeName, const char* propertyName,
                                 const Type& propertyType, bool isMany, bool isReadOnly,
                                 bool isContainment) = 0;
  virtual void addPropertyToType(const SDOString& uri, const SDOString& typeName,
                                 const SDOString& propertyName, const SDOString& propertyTypeUri,
                                 const SDOString& propertyTypeName, bool isMany, bool isReadOnly,
                                 bool isContainment) = 0;
  virtual void addPropertyToType(const char* uri, const char* typeName, const char* propertyName,
                                 const char* propertyTypeUri, const char* propertyTypeName,
                                 bool isMany, bool isReadOnly, bool isContainment) = 0;

  // Opposites are not supported: always throws SDOUnsupportedOperationException.
  virtual void setOpposite(const Type& type, const SDOString& propertyName,
                           const Type& oppositeType, const SDOString& oppositePropertyName) = 0;
  virtual void setOpposite(const Type& type, const char* propertyName, const Type& oppositeType,
                           const char* oppositePropertyName) = 0;

  // Lets a property also appear under substituteName with substituteType. Throws
  // SDOTypeNotFoundException when either type is unknown.
  virtual void setPropertySubstitute(const Type& containerType, const SDOString& propertyName,
                                     const SDOString& substituteName,
                                     const Type& substituteType) = 0;
  virtual void setPropertySubstitute(const Type& containerType, const char* propertyName,
                                     const char* substituteName, const Type& substituteType) = 0;
  virtual void setPropertySubstitute(const SDOString& uri, const SDOString& typeName,
                                     const SDOString& propertyName, const SDOString& substituteName,
                                     const SDOString& substituteTypeUri,
                                     const SDOString& substituteTypeName) = 0;
  virtual void setPropertySubstitute(const char* uri, const char* typeName,
                                     const char* propertyName, const char* substituteName,
                                     const char* substituteTypeUri,
                                     const char* substituteTypeName) = 0;

  // Sets a property's default value; ignored when the type or property is unknown. Throws
  // SDOInvalidConversionException when the property's type refuses the value kind.
  virtual void setDefault(const SDOString& typeUri, const SDOString& typeName,
                          const SDOString& propertyName, const SDODate date) = 0;
  virtual void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                          const SDODate date) = 0;
  virtual void setDefault(const SDOString& typeUri, const SDOString& typeName,
                          const SDOString& propertyName, const char* bytes,
                          unsigned int length) = 0;
  virtual void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                          const char* bytes, unsigned int length) = 0;
  virtual void setDefault(const SDOString& typeUri, const SDOString& typeName,
                          const SDOString& propertyName, const wchar_t* text,
                          unsigned int length) = 0;
  virtual void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                          const wchar_t* text, unsigned int length) = 0;
  virtual void setDefault(const SDOString& typeUri, const SDOString& typeName,
                          const SDOString& propertyName, long double value) = 0;
  virtual void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                          long double value) = 0;
  virtual void setDefault(const SDOString& typeUri, const SDOString& typeName,
                          const SDOString& propertyName, float value) = 0;
  virtual void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                          float value) = 0;
  virtual void setDefault(const SDOString& typeUri, const SDOString& typeName,
                          const SDOString& propertyName, long long value) = 0;
  virtual void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                          long long value) = 0;
  virtual void setDefault(const SDOString& typeUri, const SDOString& typeName,
                          const SDOString& propertyName, long value) = 0;
  virtual void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                          long value) = 0;
  virtual void setDefault(const SDOString& typeUri, const SDOString& typeName,
                          const SDOString& propertyName, short value) = 0;
  virtual void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                          short value) = 0;
  virtual void setDefault(const SDOString& typeUri, const SDOString& typeName,
                          const SDOString& propertyName, const SDOString& text) = 0;
  virtual void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                          const char* text) = 0;
  virtual void setDefault(const SDOString& typeUri, const SDOString& typeName,
                          const SDOString& propertyName, wchar_t value) = 0;
  virtual void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                          wchar_t value) = 0;
  virtual void setDefault(const SDOString& typeUri, const SDOString& typeName,
                          const SDOString& propertyName, char value) = 0;
  virtual void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                          char value) = 0;
  virtual void setDefault(const SDOString& typeUri, const SDOString& typeName,
                          const SDOString& propertyName, bool value) = 0;
  virtual void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                          bool value) = 0;
  virtual void setDefault(const Type& type, const SDOString& propertyName, const SDODate date) = 0;
  virtual void setDefault(const Type& type, const char* propertyName, const SDODate date) = 0;
  virtual void setDefault(const Type& type, const SDOString& propertyName, const char* bytes,
                          unsigned int length) = 0;
  virtual void setDefault(const Type& type, const char* propertyName, const char* bytes,
                          unsigned int length) = 0;
  virtual void setDefault(const Type& type, const SDOString& propertyName, const wchar_t* text,
                          unsigned int length) = 0;
  virtual void setDefault(const Type& type, const char* propertyName, const wchar_t* text,
                          unsigned int length) = 0;
  virtual void setDefault(const Type& type, const SDOString& propertyName, long double value) = 0;
  virtual void setDefault(const Type& type, const char* propertyName, long double value) = 0;
  virtual void setDefault(const Type& type, const SDOString& propertyName, float value) = 0;
  virtual void setDefault(const Type& type, const char* propertyName, float value) = 0;
  virtual void setDefault(const Type& type, const SDOString& propertyName, long long value) = 0;
  virtual void setDefault(const Type& type, const char* propertyName, long long value) = 0;
  virtual void setDefault(const Type& type, const SDOString& propertyName, long value) = 0;
  virtual void setDefault(const Type& type, const char* propertyName, long value) = 0;
  virtual void setDefault(const Type& type, const SDOString& propertyName, short value) = 0;
  virtual void setDefault(const Type& type, const char* propertyName, short value) = 0;
  virtual void setDefault(const Type& type, const SDOString& propertyName,
                          const SDOString& text) = 0;
  virtual void setDefault(const Type& type, const char* propertyName, const char* text) = 0;
  virtual void setDefault(const Type& type, const SDOString& propertyName, wchar_t value) = 0;
  virtual void setDefault(const Type& type, const char* propertyName, wchar_t value) = 0;
  virtual void setDefault(const Type& type, const SDOString& propertyName, char value) = 0;
  virtual void setDefault(const Type& type, const char* propertyName, char value) = 0;
  virtual void setDefault(const Type& type, const SDOString& propertyName, bool value) = 0;
  virtual void setDefault(const Type& type, const char* propertyName, bool value) = 0;

  // Stores a DAS value on a property; ownership passes to the factory's property. The
  // value is not stored when the type or property is unknown.
  virtual void setDASValue(const SDOString& typeUri, const SDOString& typeName,
                           const SDOString& propertyName, const SDOString& name,
                           DASValue* value) = 0;
  virtual void setDASValue(const char* typeUri, const char* typeName, const char* propertyName,
                           const char* name, DASValue* value) = 0;
  virtual void setDASValue(const Type& type, const SDOString& propertyName, const SDOString& name,
                           DASValue* value) = 0;
  virtual void setDASValue(const Type& type, const char* propertyName, const char* name,
                           DASValue* value) = 0;

  // Stores a DAS value on a type (same ownership rules).
  virtual void setDASValue(const SDOString& typeUri, const SDOString& typeName,
                           const SDOString& name, DASValue* value) = 0;
  virtual void setDASValue(const char* typeUri, const char* typeName, const char* name,
                           DASValue* value) = 0;
  virtual void setDASValue(const Type& type, const SDOString& name, DASValue* value) = 0;
  virtual void setDASValue(const Type& type, const char* name, DASValue* value) = 0;

  // The DAS value stored on a property, or null; owned by the property.
  virtual DASValue* getDASValue(const SDOString& typeUri, const SDOString& typeName,
                                const SDOString& propertyName, const SDOString& name) const = 0;
  virtual DASValue* getDASValue(const char* typeUri, const char* typeName, const char* propertyName,
                                const char* name) const = 0;
  virtual DASValue* getDASValue(const Type& type, const SDOString& propertyName,
                                const SDOString& name) const = 0;
  virtual DASValue* getDASValue(const Type& type, const char* propertyName,
                                const char* name) const = 0;

  // The DAS value stored on a type, or null; owned by the type.
  virtual DASValue* getDASValue(const SDOString& typeUri, const SDOString& typeName,
                                const SDOString& name) const = 0;
  virtual DASValue* getDASValue(const char* typeUri, const char* typeName,
                                const char* name) const = 0;
  virtual DASValue* getDASValue(const Type& type, const SDOString& name) const = 0;
  virtual DASValue* getDASValue(const Type& type, const char* name) const = 0;

  // Completes every type added since the last completion. Throws
  // SDOUnsupportedOperationException (circular base types, a data type with properties,
  // a nested change summary); the pending types then stay pending.
  virtual void resolvePending() = 0;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_DATAFACTORY_H

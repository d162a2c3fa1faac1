/*
 * Declares the convenience overloads of the DataFactory interface as overrides that only forward
 * to the main const char* forms, on top of RefCountingObjectImpl<DataFactory>. A concrete factory
 * derives from this class and supplies the main forms plus the pure virtual seven-argument
 * addType, which the short addType forms call. Declaring any overload of a name here hides every
 * base overload of that name. The using declarations at the end bring the interface's main forms
 * back into scope for calls made through this class or its subclasses.
 */
#ifndef COMMONJ_SDO_DATAFACTORYFORMS_H
#define COMMONJ_SDO_DATAFACTORYFORMS_H

#include "commonj/sdo/DASValues.h"
#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/RefCountingObject.h"
#include "commonj/sdo/SDODate.h"
#include "commonj/sdo/SDOString.h"
#include "commonj/sdo/Type.h"

namespace commonj::sdo {

// The forms of the data factory's operations that only forward to the main const char* form:
// an SDOString passes its characters, a const Type& its URI and name, a short form its default
// flags. The factory implements the main forms and the addType below that the forwarding needs.
class DataFactoryForms : public RefCountingObjectImpl<DataFactory> {
 public:
  // addType with the list-type flag. Throws SDOIllegalArgumentException for an empty name.
  virtual void addType(const char* uri, const char* typeName, bool isSequenced, bool isOpen,
                       bool isAbstract, bool isDataType, bool isFromList) = 0;

  // Both create forms end in the main form by name, so the checks for unknown and abstract types
  // happen there.
  DataObjectPtr create(const Type& type) override;
  DataObjectPtr create(const SDOString& uri, const SDOString& typeName) override;

  // In DataFactoryImpl this lookup does not resolve pending types, unlike create; it only finds
  // them.
  const Type& getType(const SDOString& uri, const SDOString& typeName) const override;

  // Default arguments of a virtual function come from the static type of the call. These defaults
  // therefore apply only to calls made through DataFactoryForms or a subclass; through a
  // DataFactory reference, the interface's own defaults are used.
  void addType(const SDOString& uri, const SDOString& typeName, bool isSequenced = false,
               bool isOpen = false, bool isAbstract = false, bool isDataType = false) override;
  // With only two arguments through this class, the new type is plain: not sequenced, open,
  // abstract, a data type or a list.
  void addType(const char* uri, const char* typeName, bool isSequenced = false, bool isOpen = false,
               bool isAbstract = false, bool isDataType = false) override;

  // isRestriction is passed unchanged to the derived type's setBaseType in DataFactoryImpl.
  void setBaseType(const SDOString& typeUri, const SDOString& typeName, const SDOString& baseUri,
                   const SDOString& baseName, bool isRestriction = false) override;
  // Both types are reduced to names, so the base may be known here only as an alias.
  void setBaseType(const Type& type, const Type& base, bool isRestriction = false) override;

  // The two strings reach the main form as C strings; the bool result comes from there.
  bool generateInterface(const SDOString& fileRoot, const SDOString& factoryName) override;

  // Four strings alias a property; the three-string form below aliases the type itself, so the
  // argument count alone selects the meaning.
  void setAlias(const SDOString& typeUri, const SDOString& typeName, const SDOString& propertyName,
                const SDOString& alias) override;
  void setAlias(const SDOString& typeUri, const SDOString& typeName,
                const SDOString& alias) override;

  // In the forms with a defaulted isMany, the factory chooses read-only and containment. Forms
  // naming the property type by strings, or by a Type whose names are forwarded, use the
  // six-argument main form. The two forms taking an owner by strings and a const Type& compute
  // containment from that Type instead.
  void addPropertyToType(const Type& type, const SDOString& propertyName,
                         const SDOString& propertyTypeUri, const SDOString& propertyTypeName,
                         bool isMany = false) override;
  void addPropertyToType(const Type& type, const char* propertyName, const char* propertyTypeUri,
                         const char* propertyTypeName, bool isMany = false) override;
  void addPropertyToType(const Type& type, const SDOString& propertyName, const Type& propertyType,
                         bool isMany = false) override;
  void addPropertyToType(const Type& type, const char* propertyName, const Type& propertyType,
                         bool isMany = false) override;
  // This form and the next derive containment from propertyType.isDataType() directly, so an
  // unknown property type throws instead of being skipped.
  void addPropertyToType(const SDOString& uri, const SDOString& typeName,
                         const SDOString& propertyName, const Type& propertyType,
                         bool isMany = false) override;
  void addPropertyToType(const char* uri, const char* typeName, const char* propertyName,
                         const Type& propertyType, bool isMany = false) override;
  void addPropertyToType(const SDOString& uri, const SDOString& typeName,
                         const SDOString& propertyName, const SDOString& propertyTypeUri,
                         const SDOString& propertyTypeName, bool isMany = false) override;
  // From here on, all three flags are required, so no call can reach these forms by leaving flags
  // out. Each of them ends in the eight-argument main form.
  void addPropertyToType(const Type& type, const SDOString& propertyName,
                         const SDOString& propertyTypeUri, const SDOString& propertyTypeName,
                         bool isMany, bool isReadOnly, bool isContainment) override;
  void addPropertyToType(const Type& type, const char* propertyName, const char* propertyTypeUri,
                         const char* propertyTypeName, bool isMany, bool isReadOnly,
                         bool isContainment) override;
  void addPropertyToType(const Type& type, const SDOString& propertyName, const Type& propertyType,
                         bool isMany, bool isReadOnly, bool isContainment) override;
  void addPropertyToType(const Type& type, const char* propertyName, const Type& propertyType,
                         bool isMany, bool isReadOnly, bool isContainment) override;
  void addPropertyToType(const SDOString& uri, const SDOString& typeName,
                         const SDOString& propertyName, const Type& propertyType, bool isMany,
                         bool isReadOnly, bool isContainment) override;
  void addPropertyToType(const char* uri, const char* typeName, const char* propertyName,
                         const Type& propertyType, bool isMany, bool isReadOnly,
                         bool isContainment) override;
  // The string values are read only through c_str() during the call, so temporaries passed here
  // are enough.
  void addPropertyToType(const SDOString& uri, const SDOString& typeName,
                         const SDOString& propertyName, const SDOString& propertyTypeUri,
                         const SDOString& propertyTypeName, bool isMany, bool isReadOnly,
                         bool isContainment) override;

  // Only this form is declared here. The C-string-named form it forwards to comes from the
  // interface through the using declaration.
  void setOpposite(const Type& type, const SDOString& propertyName, const Type& oppositeType,
                   const SDOString& oppositePropertyName) override;

  // The substitute is given as a Type, but only its URI and name reach the main form.
  void setPropertySubstitute(const Type& containerType, const SDOString& propertyName,
                             const SDOString& substituteName, const Type& substituteType) override;
  void setPropertySubstitute(const Type& containerType, const char* propertyName,
                             const char* substituteName, const Type& substituteType) override;
  // The type, the property and the substitute type are all named by strings, so nothing is checked
  // until the main form runs.
  void setPropertySubstitute(const SDOString& uri, const SDOString& typeName,
                             const SDOString& propertyName, const SDOString& substituteName,
                             const SDOString& substituteTypeUri,
                             const SDOString& substituteTypeName) override;

  // There is one overload per value kind and naming style. The definitions are generated by macros
  // over the kinds in valuekinds.h, so a kind added there needs matching declarations here and
  // main forms in the factory, or the build fails. The date is taken by value.
  void setDefault(const SDOString& typeUri, const SDOString& typeName,
                  const SDOString& propertyName, const SDODate date) override;
  // For buffer kinds the length travels unchanged with the pointer, together forming one value.
  void setDefault(const SDOString& typeUri, const SDOString& typeName,
                  const SDOString& propertyName, const char* bytes, unsigned int length) override;
  void setDefault(const SDOString& typeUri, const SDOString& typeName,
                  const SDOString& propertyName, const wchar_t* text, unsigned int length) override;
  void setDefault(const SDOString& typeUri, const SDOString& typeName,
                  const SDOString& propertyName, long double value) override;
  void setDefault(const SDOString& typeUri, const SDOString& typeName,
                  const SDOString& propertyName, float value) override;
  void setDefault(const SDOString& typeUri, const SDOString& typeName,
                  const SDOString& propertyName, long long value) override;
  void setDefault(const SDOString& typeUri, const SDOString& typeName,
                  const SDOString& propertyName, long value) override;
  void setDefault(const SDOString& typeUri, const SDOString& typeName,
                  const SDOString& propertyName, short value) override;
  // An SDOString default passes only its c_str(). That reaches the const char* text main form, not
  // the char buffer form, because no length is added.
  void setDefault(const SDOString& typeUri, const SDOString& typeName,
                  const SDOString& propertyName, const SDOString& text) override;
  // A single wchar_t or char is a distinct overload from the pointer forms, so one character is
  // never read as text.
  void setDefault(const SDOString& typeUri, const SDOString& typeName,
                  const SDOString& propertyName, wchar_t value) override;
  void setDefault(const SDOString& typeUri, const SDOString& typeName,
                  const SDOString& propertyName, char value) override;
  // A pointer argument still selects a pointer form over bool, because a pointer-to-bool
  // conversion ranks below an exact match.
  void setDefault(const SDOString& typeUri, const SDOString& typeName,
                  const SDOString& propertyName, bool value) override;
  // The const Type& forms come in pairs, with an SDOString or a const char* property name, and
  // each passes the type's URI and name.
  void setDefault(const Type& type, const SDOString& propertyName, const SDODate date) override;
  void setDefault(const Type& type, const char* propertyName, const SDODate date) override;
  void setDefault(const Type& type, const SDOString& propertyName, const char* bytes,
                  unsigned int length) override;
  void setDefault(const Type& type, const char* propertyName, const char* bytes,
                  unsigned int length) override;
  void setDefault(const Type& type, const SDOString& propertyName, const wchar_t* text,
                  unsigned int length) override;
  void setDefault(const Type& type, const char* propertyName, const wchar_t* text,
                  unsigned int length) override;
  void setDefault(const Type& type, const SDOString& propertyName, long double value) override;
  void setDefault(const Type& type, const char* propertyName, long double value) override;
  void setDefault(const Type& type, const SDOString& propertyName, float value) override;
  void setDefault(const Type& type, const char* propertyName, float value) override;
  void setDefault(const Type& type, const SDOString& propertyName, long long value) override;
  void setDefault(const Type& type, const char* propertyName, long long value) override;
  void setDefault(const Type& type, const SDOString& propertyName, long value) override;
  void setDefault(const Type& type, const char* propertyName, long value) override;
  void setDefault(const Type& type, const SDOString& propertyName, short value) override;
  void setDefault(const Type& type, const char* propertyName, short value) override;
  void setDefault(const Type& type, const SDOString& propertyName, const SDOString& text) override;
  // With a const char* property name, the text is also a const char*, so a string literal selects
  // this text form.
  void setDefault(const Type& type, const char* propertyName, const char* text) override;
  void setDefault(const Type& type, const SDOString& propertyName, wchar_t value) override;
  void setDefault(const Type& type, const char* propertyName, wchar_t value) override;
  void setDefault(const Type& type, const SDOString& propertyName, char value) override;
  void setDefault(const Type& type, const char* propertyName, char value) override;
  void setDefault(const Type& type, const SDOString& propertyName, bool value) override;
  void setDefault(const Type& type, const char* propertyName, bool value) override;

  // Four names select a property-level value; the forms without a property name below address the
  // type itself.
  void setDASValue(const SDOString& typeUri, const SDOString& typeName,
                   const SDOString& propertyName, const SDOString& name, DASValue* value) override;
  void setDASValue(const Type& type, const SDOString& propertyName, const SDOString& name,
                   DASValue* value) override;
  void setDASValue(const Type& type, const char* propertyName, const char* name,
                   DASValue* value) override;
  // The type-level form is told apart from the property form only by having one name fewer.
  void setDASValue(const SDOString& typeUri, const SDOString& typeName, const SDOString& name,
                   DASValue* value) override;
  void setDASValue(const Type& type, const SDOString& name, DASValue* value) override;
  void setDASValue(const Type& type, const char* name, DASValue* value) override;

  // The lookups are const and return the stored pointer, or nullptr in DataFactoryImpl when the
  // type or property is missing.
  DASValue* getDASValue(const SDOString& typeUri, const SDOString& typeName,
                        const SDOString& propertyName, const SDOString& name) const override;
  DASValue* getDASValue(const Type& type, const SDOString& propertyName,
                        const SDOString& name) const override;
  DASValue* getDASValue(const Type& type, const char* propertyName,
                        const char* name) const override;
  DASValue* getDASValue(const SDOString& typeUri, const SDOString& typeName,
                        const SDOString& name) const override;
  // These two forms are the type-level lookups by a Type's names.
  DASValue* getDASValue(const Type& type, const SDOString& name) const override;
  DASValue* getDASValue(const Type& type, const char* name) const override;

  // The main forms, declared by the interface, stay visible beside the forms above.
  using DataFactory::addPropertyToType;
  using DataFactory::addType;
  using DataFactory::create;
  using DataFactory::generateInterface;
  using DataFactory::getDASValue;
  using DataFactory::getType;
  using DataFactory::setAlias;
  using DataFactory::setBaseType;
  using DataFactory::setDASValue;
  using DataFactory::setDefault;
  using DataFactory::setOpposite;
  using DataFactory::setPropertySubstitute;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_DATAFACTORYFORMS_H

#ifndef COMMONJ_SDO_DATAFACTORYIMPL_H
#define COMMONJ_SDO_DATAFACTORYIMPL_H

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/RefCountingObject.h"
#include "commonj/sdo/SDOString.h"
#include "commonj/sdo/datafactoryforms.h"
#include "commonj/sdo/propertyimpl.h"
#include "commonj/sdo/typeimpl.h"

namespace commonj::sdo {

// The one implementation of DataFactory. Types are kept under the key URI + "#" + name; a
// type alias is entered again under "ALIAS::" + URI + "#" + alias (that entry does not own
// the type). Types added since the last completion are pending until the next create.
class DataFactoryImpl final : public DataFactoryForms {
 public:
  // Registers the built-in types of URI "commonj.sdo" (pending until the first create).
  DataFactoryImpl();
  DataFactoryImpl& operator=(const DataFactoryImpl&) = delete;
  // Deletes every type (and so every property) the factory owns.
  ~DataFactoryImpl() override;

  // Writes one line per type and one per property (see clone's documentation).
  std::ostream& printSelf(std::ostream& os) override;

  // The main forms of the factory's operations; DataFactoryForms forwards the others here.
  DataFactoryPtr clone() override;
  DataObjectPtr create(const char* uri, const char* typeName) override;
  const Type& getType(const char* uri, const char* typeName) const override;
  TypeListPtr getTypes() const override;
  void setBaseType(const char* typeUri, const char* typeName, const char* baseUri,
                   const char* baseName, bool isRestriction = false) override;
  bool generateInterface(const char* fileRoot, const char* factoryName) override;
  void setAlias(const char* typeUri, const char* typeName, const char* propertyName,
                const char* alias) override;
  void setAlias(const char* typeUri, const char* typeName, const char* alias) override;
  void addPropertyToType(const char* uri, const char* typeName, const char* propertyName,
                         const char* propertyTypeUri, const char* propertyTypeName,
                         bool isMany = false) override;
  void addPropertyToType(const char* uri, const char* typeName, const char* propertyName,
                         const char* propertyTypeUri, const char* propertyTypeName, bool isMany,
                         bool isReadOnly, bool isContainment) override;
  void setOpposite(const Type& type, const char* propertyName, const Type& oppositeType,
                   const char* oppositePropertyName) override;
  void setPropertySubstitute(const char* uri, const char* typeName, const char* propertyName,
                             const char* substituteName, const char* substituteTypeUri,
                             const char* substituteTypeName) override;
  void setDASValue(const char* typeUri, const char* typeName, const char* propertyName,
                   const char* name, DASValue* value) override;
  void setDASValue(const char* typeUri, const char* typeName, const char* name,
                   DASValue* value) override;
  DASValue* getDASValue(const char* typeUri, const char* typeName, const char* propertyName,
                        const char* name) const override;
  DASValue* getDASValue(const char* typeUri, const char* typeName, const char* name) const override;
  void resolvePending() override;

  // Sets a property's default value (the main form of each value kind).
  void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                  SDODate value) override;
  void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                  const char* value, unsigned int length) override;
  void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                  const wchar_t* value, unsigned int length) override;
  void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                  long double value) override;
  void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                  float value) override;
  void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                  long long value) override;
  void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                  long value) override;
  void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                  short value) override;
  void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                  const char* text) override;
  void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                  wchar_t value) override;
  void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                  char value) override;
  void setDefault(const char* typeUri, const char* typeName, const char* propertyName,
                  bool value) override;

  // The forwarding forms stay visible beside the main forms of the same name.
  using DataFactoryForms::addPropertyToType;
  using DataFactoryForms::addType;
  using DataFactoryForms::create;
  using DataFactoryForms::generateInterface;
  using DataFactoryForms::getDASValue;
  using DataFactoryForms::getType;
  using DataFactoryForms::setAlias;
  using DataFactoryForms::setBaseType;
  using DataFactoryForms::setDASValue;
  using DataFactoryForms::setDefault;
  using DataFactoryForms::setOpposite;
  using DataFactoryForms::setPropertySubstitute;

  void addType(const char* uri, const char* typeName, bool isSequenced, bool isOpen,
               bool isAbstract, bool isDataType, bool isFromList) override;
  // The type of that URI and name or alias. Throws SDOTypeNotFoundException.
  virtual TypeImpl& getTypeImpl(const SDOString& uri, const SDOString& typeName) const;
  virtual const SDOString& getRootName() const;
  virtual void setRootName(const SDOString& rootName);

  // The type under uri + "#" + name, else under its alias key; null when neither exists.
  TypeImpl* findType(const char* uri, const char* name) const;

 private:
  // The copy that clone() fills: empty containers and the root name.
  DataFactoryImpl(const DataFactoryImpl& other);

  // The type under the exact key uri + "#" + name (aliases not followed), or null.
  TypeImpl* findTypeExact(const char* uri, const char* name) const;
  // True when type is accepted as a change-summary type (then it is recorded).
  bool checkForValidChangeSummary(TypeImpl* type);
  // Fills a new factory from other: each type (once per key, alias keys included) with its
  // aliases and its properties (inherited ones included) with theirs.
  void copyTypesFrom(const DataFactoryImpl& other);
  // Main form of setDefault for every value kind: the property's own setDefault; nothing
  // happens when the type or the property is unknown.
  template <typename... Value>
  void setPropertyDefault(const char* typeUri, const char* typeName, const char* propertyName,
                          Value... value) {
    const TypeImpl* type = findType(typeUri, typeName);
    PropertyImpl* property =
        type != nullptr ? type->getPropertyImpl(propertyName != nullptr ? propertyName : "")
                        : nullptr;
    if (property != nullptr) property->setDefault(value...);
  }
  // The last step of create: a new data object of type, held by this factory.
  DataObjectPtr newDataObject(const TypeImpl& type);

  std::map<std::string, TypeImpl*> types;
  std::map<std::string, TypeImpl*> pendingTypes;
  std::string rootName;
  std::vector<TypeImpl*> changeSummaryTypes;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_DATAFACTORYIMPL_H

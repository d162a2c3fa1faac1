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
#include "commonj/sdo/propertyimpl.h"
#include "commonj/sdo/typeimpl.h"

namespace commonj::sdo {

#define SDO_DF_OVERRIDE(R, name, PARAMS) R name PARAMS override;
#define SDO_DF_FORWARD(R, name, PARAMS, CALL) \
  R name PARAMS override { return CALL; }

// The one implementation of DataFactory. Types are kept under the key URI + "#" + name; a
// type alias is entered again under "ALIAS::" + URI + "#" + alias (that entry does not own
// the type). Types added since the last completion are pending until the next create.
class DataFactoryImpl : public RefCountingObjectImpl<DataFactory> {
 public:
  // Registers the built-in types of URI "commonj.sdo" (pending until the first create).
  DataFactoryImpl();
  DataFactoryImpl& operator=(const DataFactoryImpl&) = delete;
  // Deletes every type (and so every property) the factory owns.
  ~DataFactoryImpl() override;

  // Writes one line per type and one per property (see clone's documentation).
  std::ostream& printSelf(std::ostream& os) override;

  SDO_DATAFACTORY_INTERFACE(SDO_DF_OVERRIDE, SDO_DF_FORWARD)

  // addType with the list-type flag. Throws SDOIllegalArgumentException for an empty name.
  virtual void addType(const SDOString& uri, const SDOString& typeName, bool isSequenced,
                       bool isOpen, bool isAbstract, bool isDataType, bool isFromList);
  virtual void addType(const char* uri, const char* typeName, bool isSequenced, bool isOpen,
                       bool isAbstract, bool isDataType, bool isFromList);
  // The type of that URI and name or alias. Throws SDOTypeNotFoundException.
  virtual TypeImpl& getTypeImpl(const SDOString& uri, const SDOString& typeName) const;
  virtual const SDOString& getRootName() const;
  virtual void setRootName(const SDOString& rootName);

  // The type under uri + "#" + name, else under its alias key; null when neither exists.
  TypeImpl* findType(const char* uri, const char* name) const;
  // Properties defined on open data objects, by name (kept for the data objects).
  std::map<std::string, PropertyImpl>& getOpenProperties() { return openProperties; }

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
  std::map<std::string, PropertyImpl> openProperties;
  std::vector<TypeImpl*> changeSummaryTypes;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_DATAFACTORYIMPL_H

/*
 * Keeps the factory's types in one map keyed by "uri#name". Each type alias is an extra entry,
 * with the "ALIAS::" prefix, that points to the same TypeImpl; only non-alias entries own their
 * type. Every type added also goes into pendingTypes. When create is given any type other than
 * commonj.sdo Type or Property, it first resolves all pending types, initialising their compound
 * properties and validating their change summaries, then instantiates the requested type.
 * Properties may be added only until a type is initialised. At most one ChangeSummary marker per
 * nesting chain is accepted, as tracked in changeSummaryTypes.
 */
#include "commonj/sdo/datafactoryimpl.h"

#include <cstring>
#include <functional>
#include <set>

#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/dataobjectimpl.h"
#include "commonj/sdo/interfacegenerator.h"
#include "commonj/sdo/typelistimpl.h"
#include "commonj/sdo/valuekinds.h"

namespace commonj::sdo {

namespace {

// The URI of the built-in types, and of the Type and Property names that create may instantiate
// without resolving pending types.
const char* const kSdoUri = "commonj.sdo";
// The prefix marks alias entries in the types map. isAliasKey compares exactly its seven
// characters, so a change here needs that count changed too.
const char* const kAliasPrefix = "ALIAS::";

// The key of a type (or, with the alias prefix, of an alias) in the factory's maps.
std::string typeKey(const char* uri, const char* name) {
  // A null URI or name is treated as empty, so null and "" give the same key. Example:
  // ("commonj.sdo", "String") gives "commonj.sdo#String", and the matching alias key is
  // "ALIAS::commonj.sdo#String".
  return std::string(uri != nullptr ? uri : "") + "#" + (name != nullptr ? name : "");
}

bool isAliasKey(const std::string& key) { return key.compare(0, 7, kAliasPrefix) == 0; }

// Flags print as 1 or 0 whatever the stream's bool format.
int flag(bool value) { return value ? 1 : 0; }

bool isEmpty(const char* text) { return text == nullptr || *text == '\0'; }

bool textEquals(const char* text, const char* expected) {
  return text != nullptr && std::strcmp(text, expected) == 0;
}

// True when from (or a type reachable from it through its properties' types) is not a data
// type and has target's URI and name. Each type is visited once, so cyclic graphs end.
bool reaches(const TypeImpl& from, const TypeImpl& target, std::set<const TypeImpl*>& visited) {
  // Data types end the walk because their properties are not followed. The visited set is filled
  // before the comparison, so the starting type itself counts as visited.
  if (from.isDataType() || !visited.insert(&from).second) return false;
  if (from.equals(target)) return true;
  for (const PropertyImpl* property : from.getPropertyListReference()) {
    if (reaches(property->getTypeImpl(), target, visited)) return true;
  }
  return false;
}

}  // namespace

// Each call makes a new factory with only the built-in types, handed to the caller in a counted
// pointer.
DataFactoryPtr DataFactory::getDataFactory() { return DataFactoryPtr(new DataFactoryImpl()); }

DataFactoryImpl::DataFactoryImpl() {
  static const char* const kBuiltIns[] = {
      "BigDecimal", "BigInteger", "Boolean",        "Byte", "Bytes",        "Character",
      "String",     "DataObject", "OpenDataObject", "Date", "Double",       "Float",
      "Integer",    "Long",       "Short",          "URI",  "ChangeSummary"};
  // Each built-in goes through addType, so each one is also pending until the first create that
  // resolves. OpenDataObject alone is made both sequenced and open; the others get all flags
  // false.
  for (const char* builtIn : kBuiltIns) {
    const bool openObject = std::strcmp(builtIn, "OpenDataObject") == 0;
    addType(kSdoUri, builtIn, openObject, openObject, false, false, false);
  }
  rootName.clear();
}

// Only the base and rootName are copied. The type maps start empty here, and no built-ins are
// added, so clone fills the maps afterwards through copyTypesFrom.
DataFactoryImpl::DataFactoryImpl(const DataFactoryImpl& other)
    : DataFactoryForms(other), rootName(other.rootName) {}

void DataFactoryImpl::copyTypesFrom(const DataFactoryImpl& other) {
  // Alias entries point to a type already copied under its own key, so addType for them finds the
  // existing copy and returns without making another.
  for (const auto& entry : other.types) {
    const TypeImpl& type = *entry.second;
    addType(type.getURI(), type.getName());
    TypeImpl* copy = findTypeExact(type.getURI(), type.getName());
    for (unsigned int i = 0; i < type.getAliasCount(); ++i) copy->setAlias(type.getAlias(i));
    for (const PropertyImpl* property : type.getPropertyListReference()) {
      const Type& propertyType = property->getType();
      // The property's type is registered first, so the main addPropertyToType's exact lookup
      // finds it instead of throwing SDOTypeNotFoundException.
      addType(propertyType.getURI(), propertyType.getName());
      addPropertyToType(type.getURI(), type.getName(), property->getName(), propertyType.getURI(),
                        propertyType.getName(), property->isMany(), property->isReadOnly(),
                        property->isContainment());
      PropertyImpl* propertyCopy = copy->findPropertyByName(property->getName());
      // The property copy may be missing, for example when its type is the ChangeSummary marker,
      // which is never added as a property, so the null check is part of the loop.
      for (unsigned int i = 0; propertyCopy != nullptr && i < property->getAliasCount(); ++i) {
        propertyCopy->setAlias(property->getAlias(i));
      }
    }
  }
}

DataFactoryImpl::~DataFactoryImpl() {
  // pendingTypes only shares pointers with types, so it is emptied rather than freed.
  pendingTypes.clear();
  for (auto& entry : types) {
    // A type with aliases appears under several keys; skipping the alias keys deletes each
    // TypeImpl once.
    if (!isAliasKey(entry.first)) delete entry.second;
  }
}

// Aliases are excluded because getTypes skips them. Example line: "Type:
// commonj.sdo#OpenDataObject isOpen: 1 isSequenced: 1", followed by one tab-indented line per
// property.
std::ostream& DataFactoryImpl::printSelf(std::ostream& os) {
  TypeListPtr list = getTypes();
  for (unsigned int i = 0; i < list->size(); ++i) {
    const Type& type = *(*list)[static_cast<int>(i)];
    os << "Type: " << type.getURI() << "#" << type.getName()
       << " isOpen: " << flag(type.isOpenType()) << " isSequenced: " << flag(type.isSequencedType())
       << std::endl;
    for (const PropertyImpl* property : type.getPropertyListReference()) {
      const Type& propertyType = property->getType();
      os << "\tProperty: " << property->getName() << " type: " << propertyType.getURI() << "#"
         << propertyType.getName() << " isMany: " << flag(property->isMany()) << std::endl;
    }
  }
  return os;
}

// The copy is held by a counted pointer while it is filled, so a failure releases it.
DataFactoryPtr DataFactoryImpl::clone() {
  auto* copy = new DataFactoryImpl(*this);
  DataFactoryPtr result(copy);
  // The copy is filled after result owns it, so an exception from copyTypesFrom frees the copy
  // when result is destroyed.
  copy->copyTypesFrom(*this);
  return result;
}

DataObjectPtr DataFactoryImpl::create(const char* uri, const char* typeName) {
  const TypeImpl* type = nullptr;
  // If pending types exist, Type and Property of commonj.sdo are fetched without resolving. They
  // also skip the abstract check, and getTypeImpl throws if they are not registered. Any other
  // name resolves every pending type first.
  if (!pendingTypes.empty()) {
    if (textEquals(uri, kSdoUri) &&
        (textEquals(typeName, "Type") || textEquals(typeName, "Property"))) {
      type = &getTypeImpl(uri, typeName);
    } else {
      resolvePending();
    }
  }
  if (type == nullptr) {
    // This lookup accepts an alias, so an alias name creates an object of the aliased type.
    type = findType(uri, typeName);
    if (type == nullptr) {
      SDO_THROW(SDOTypeNotFoundException, SDO_QUOTED("create"),
                "Instantiation of unknown type :", uri, " ", typeName);
    }
    if (type->isAbstractType()) {
      SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("create"),
                "Instantiation of abstract type :", uri, " ", typeName);
    }
  }
  return newDataObject(*type);
}

// The one step of create that needs the data object implementation.
DataObjectPtr DataFactoryImpl::newDataObject(const TypeImpl& type) {
  // The new object receives this factory and the resolved type.
  return DataObjectPtr(new DataObjectImpl(this, type));
}

const Type& DataFactoryImpl::getType(const char* uri, const char* typeName) const {
  // Unlike create, this never resolves pending types, so a type returned here may still be
  // uninitialised.
  const TypeImpl* type = findType(uri, typeName);
  if (type == nullptr) {
    SDO_THROW(SDOTypeNotFoundException, SDO_QUOTED("getType"), "Type not found :", uri, " ",
              typeName);
  }
  return *type;
}

TypeListPtr DataFactoryImpl::getTypes() const {
  std::vector<const Type*> list;
  for (const auto& entry : types) {
    // Alias entries are left out, so each type is listed once however many aliases it has.
    if (!isAliasKey(entry.first)) list.push_back(entry.second);
  }
  return TypeListPtr(new TypeListImpl(list));
}

void DataFactoryImpl::addType(const char* uri, const char* typeName, bool isSequenced, bool isOpen,
                              bool isAbstract, bool isDataType, bool isFromList) {
  if (isEmpty(typeName)) {
    SDO_THROW(SDOIllegalArgumentException, "DataFactory::addType", " Type has empty name");
  }
  // A duplicate, including a name that matches an alias, is ignored and keeps the existing type's
  // flags. Example: addType("u", "A") followed by addType("u", "A", true) leaves A not sequenced.
  if (findType(uri, typeName) != nullptr) return;
  auto* type = new TypeImpl(uri, typeName, isSequenced, isOpen, isAbstract, isDataType, isFromList);
  const std::string key = typeKey(uri, typeName);
  types[key] = type;
  pendingTypes[key] = type;
}

TypeImpl& DataFactoryImpl::getTypeImpl(const SDOString& uri, const SDOString& typeName) const {
  // The lookup allows aliases, and a missing type throws, so callers get a reference they can use
  // directly.
  TypeImpl* type = findType(uri.c_str(), typeName.c_str());
  if (type == nullptr) {
    SDO_THROW(SDOTypeNotFoundException, SDO_QUOTED("getTypeImpl"), "Type not found :", uri, " ",
              typeName);
  }
  return *type;
}

const SDOString& DataFactoryImpl::getRootName() const { return rootName; }

void DataFactoryImpl::setRootName(const SDOString& name) { rootName = name; }

TypeImpl* DataFactoryImpl::findTypeExact(const char* uri, const char* name) const {
  auto found = types.find(typeKey(uri, name));
  return found != types.end() ? found->second : nullptr;
}

TypeImpl* DataFactoryImpl::findType(const char* uri, const char* name) const {
  TypeImpl* type = findTypeExact(uri, name);
  if (type != nullptr) return type;
  // The exact name wins over an alias. An alias is only found when no type has the same URI and
  // name.
  auto alias = types.find(kAliasPrefix + typeKey(uri, name));
  return alias != types.end() ? alias->second : nullptr;
}

void DataFactoryImpl::setBaseType(const char* typeUri, const char* typeName, const char* baseUri,
                                  const char* baseName, bool isRestriction) {
  // The base may be found through an alias, while the derived type must have its exact name.
  const TypeImpl* base = findType(baseUri, baseName);
  if (base == nullptr) {
    SDO_THROW(SDOTypeNotFoundException, SDO_QUOTED("setBaseType"), "Type not found :", baseUri, " ",
              baseName);
  }
  TypeImpl* type = findTypeExact(typeUri, typeName);
  if (type == nullptr) {
    SDO_THROW(SDOTypeNotFoundException, SDO_QUOTED("setBaseType"), "Type not found :", typeUri, " ",
              typeName);
  }
  type->setBaseType(base, isRestriction);
}

bool DataFactoryImpl::generateInterface(const char* fileRoot, const char* factoryName) {
  return generateTypesafeInterface(*this, fileRoot, factoryName);
}

void DataFactoryImpl::setAlias(const char* typeUri, const char* typeName, const char* propertyName,
                               const char* alias) {
  // Nulls become "" before SDOString is built from them, because constructing a string from a null
  // pointer is undefined.
  TypeImpl& type =
      getTypeImpl(typeUri != nullptr ? typeUri : "", typeName != nullptr ? typeName : "");
  PropertyImpl* property = type.getPropertyImpl(propertyName != nullptr ? propertyName : "");
  // An unknown property is ignored; only an unknown type throws, from getTypeImpl.
  if (property != nullptr) property->setAlias(alias);
}

void DataFactoryImpl::setAlias(const char* typeUri, const char* typeName, const char* alias) {
  TypeImpl* type = findTypeExact(typeUri, typeName);
  if (type == nullptr || alias == nullptr) return;
  type->setAlias(alias);
  // The alias is keyed under the type's own URI. Example: type "u#Customer" with alias "Cust" adds
  // "ALIAS::u#Cust", which findType then resolves to Customer. A later alias with the same key
  // replaces the earlier one.
  types[kAliasPrefix + typeKey(typeUri, alias)] = type;
}

void DataFactoryImpl::addPropertyToType(const char* uri, const char* typeName,
                                        const char* propertyName, const char* propertyTypeUri,
                                        const char* propertyTypeName, bool isMany) {
  if (isEmpty(typeName)) {
    SDO_THROW(SDOIllegalArgumentException, "DataFactory::addPropertyToType",
              " Type has empty name");
  }
  if (isEmpty(propertyName)) {
    SDO_THROW(SDOIllegalArgumentException, "addPropertyToType", " Property has an empty name");
  }
  // An unknown property type makes this form do nothing and report nothing. A found type is made a
  // containment exactly when it is not a data type.
  const TypeImpl* propertyType = findTypeExact(propertyTypeUri, propertyTypeName);
  if (propertyType == nullptr) return;
  addPropertyToType(uri, typeName, propertyName, propertyTypeUri, propertyTypeName, isMany, false,
                    !propertyType->isDataType());
}

void DataFactoryImpl::addPropertyToType(const char* uri, const char* typeName,
                                        const char* propertyName, const char* propertyTypeUri,
                                        const char* propertyTypeName, bool isMany, bool isReadOnly,
                                        bool isContainment) {
  if (isEmpty(typeName)) {
    SDO_THROW(SDOIllegalArgumentException, "DataFactory::addPropertyToType",
              " Type has empty name");
  }
  if (isEmpty(propertyName)) {
    SDO_THROW(SDOIllegalArgumentException, "addPropertyToType", " Property has an empty name");
  }
  // The owner must have its exact name, so an alias cannot receive properties.
  TypeImpl* type = findTypeExact(uri, typeName);
  if (type == nullptr) {
    SDO_THROW(SDOTypeNotFoundException, SDO_QUOTED("addPropertyToType"), "Type not found: ", uri,
              " ", typeName);
  }
  if (type->isDataType()) {
    SDO_THROW(SDOIllegalArgumentException, SDO_QUOTED("addPropertyToType"), "Cannot add property ",
              propertyName, " of type ", propertyTypeUri, "#", propertyTypeName,
              " to this data type ", uri, "#", typeName);
  }
  const TypeImpl* propertyType = findTypeExact(propertyTypeUri, propertyTypeName);
  if (propertyType == nullptr) {
    SDO_THROW(SDOTypeNotFoundException, SDO_QUOTED("addPropertyToType"),
              "Type not found: ", propertyTypeUri, " ", propertyTypeName);
  }
  // A ChangeSummary property is not added as a property. It only marks the owner as a change
  // summary type when that is valid, and it returns before the completed-type check.
  if (textEquals(propertyType->getURI(), kSdoUri) &&
      textEquals(propertyType->getName(), "ChangeSummary")) {
    if (checkForValidChangeSummary(type)) type->setChangeSummaryType();
    return;
  }
  if (type->isInitialised()) {
    SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("DataFactory::addPropertyToType"),
              "Adding Properties after type completed");
  }
  type->addProperty(propertyName, *propertyType, isMany, isReadOnly, isContainment);
}

bool DataFactoryImpl::checkForValidChangeSummary(TypeImpl* type) {
  // This repeats the completed-type rule for the ChangeSummary path, which returns before the
  // check in addPropertyToType.
  if (type->isInitialised()) {
    SDO_THROW(SDOUnsupportedOperationException,
              SDO_QUOTED("DataFactory::checkForValidChangeSummary"),
              "Adding Change Summary after type completed");
  }
  for (const TypeImpl* accepted : changeSummaryTypes) {
    std::set<const TypeImpl*> visited;
    // Each accepted type gets a fresh visited set. The check rejects a type already accepted,
    // since a type reaches itself, and any type nested inside an accepted one, so the same type is
    // never listed twice.
    if (reaches(*accepted, *type, visited)) return false;
  }
  changeSummaryTypes.push_back(type);
  return true;
}

void DataFactoryImpl::setOpposite(const Type& /*type*/, const char* /*propertyName*/,
                                  const Type& /*oppositeType*/,
                                  const char* /*oppositePropertyName*/) {
  SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("setOpposite"), " Not implemented");
}

void DataFactoryImpl::setPropertySubstitute(const char* uri, const char* typeName,
                                            const char* propertyName, const char* substituteName,
                                            const char* substituteTypeUri,
                                            const char* substituteTypeName) {
  // The container may be an alias. The substitute type is looked up by getType before the property
  // is checked, so an unknown substitute throws even when the property is missing.
  const TypeImpl* type = findType(uri, typeName);
  if (type == nullptr) {
    SDO_THROW(SDOTypeNotFoundException, SDO_QUOTED("setPropertySubstitute"),
              "Type not found :", uri, " ", typeName);
  }
  PropertyImpl* property = type->getPropertyImpl(propertyName != nullptr ? propertyName : "");
  const Type& substituteType = getType(substituteTypeUri, substituteTypeName);
  if (property != nullptr) property->setSubstitution(*this, substituteName, substituteType);
}

void DataFactoryImpl::setDASValue(const char* typeUri, const char* typeName,
                                  const char* propertyName, const char* name, DASValue* value) {
  const TypeImpl* type = findTypeExact(typeUri, typeName);
  // An unknown type or property makes the call do nothing, without any error.
  PropertyImpl* property = type != nullptr ? type->findPropertyByName(propertyName) : nullptr;
  if (property != nullptr) property->setDASValue(name, value);
}

void DataFactoryImpl::setDASValue(const char* typeUri, const char* typeName, const char* name,
                                  DASValue* value) {
  TypeImpl* type = findTypeExact(typeUri, typeName);
  if (type != nullptr) type->setDASValue(name, value);
}

DASValue* DataFactoryImpl::getDASValue(const char* typeUri, const char* typeName,
                                       const char* propertyName, const char* name) const {
  const TypeImpl* type = findTypeExact(typeUri, typeName);
  const PropertyImpl* property =
      type != nullptr ? type->getPropertyImpl(propertyName != nullptr ? propertyName : "")
                      : nullptr;
  // nullptr means the type or the property was not found; otherwise the property's own lookup
  // decides the result.
  return property != nullptr ? property->getDASValue(name) : nullptr;
}

DASValue* DataFactoryImpl::getDASValue(const char* typeUri, const char* typeName,
                                       const char* name) const {
  const TypeImpl* type = findTypeExact(typeUri, typeName);
  return type != nullptr ? type->getDASValue(name) : nullptr;
}

// The main setDefault form of every value kind: the property's own setDefault.
#define SDO_FACTORY_DEFAULT(Kind, T, sdoType, Arg, zero)                      \
  void DataFactoryImpl::setDefault(const char* typeUri, const char* typeName, \
                                   const char* propertyName, Arg value) {     \
    setPropertyDefault(typeUri, typeName, propertyName, value);               \
  }
// Each scalar kind's main form hands its value unchanged to setPropertyDefault.
SDO_SCALAR_KINDS(SDO_FACTORY_DEFAULT)
#undef SDO_FACTORY_DEFAULT
void DataFactoryImpl::setDefault(const char* typeUri, const char* typeName,
                                 const char* propertyName, const char* text) {
  // The text main form is written out here because it takes no Arg column from the scalar kinds
  // list.
  setPropertyDefault(typeUri, typeName, propertyName, text);
}
#define SDO_FACTORY_BUFFER_DEFAULT(Kind, E, sdoType)                                           \
  void DataFactoryImpl::setDefault(const char* typeUri, const char* typeName,                  \
                                   const char* propertyName, const E* value, unsigned int n) { \
    setPropertyDefault(typeUri, typeName, propertyName, value, n);                             \
  }
// Each buffer kind's main form passes the pointer and the length through together.
SDO_BUFFER_KINDS(SDO_FACTORY_BUFFER_DEFAULT)
#undef SDO_FACTORY_BUFFER_DEFAULT

void DataFactoryImpl::resolvePending() {
  // Each pending type first initialises its compound properties and then validates its change
  // summary. The list is cleared only after the loop, so if a step throws, every pending type
  // stays pending and the next create tries again.
  for (auto& entry : pendingTypes) {
    entry.second->initCompoundProperties();
    entry.second->validateChangeSummary();
  }
  pendingTypes.clear();
}

}  // namespace commonj::sdo

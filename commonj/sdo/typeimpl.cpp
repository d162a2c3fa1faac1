/*
 * Holds the metadata of one SDO type: its name, URI, aliases, flags, optional base type and an
 * ordered list of properties. The constructor recognises built-in names under the "commonj.sdo"
 * URI. A caller adds properties with addProperty and sets the base with setBaseType, then
 * initCompoundProperties merges the inherited properties in front of the type's own, once per
 * type. Lookups by index, plain name or "/" path all read that merged list, and resolve checks
 * that no nested change summary type can be reached. Each type deletes only its own properties,
 * which sit at the tail of the list.
 */
#include "commonj/sdo/typeimpl.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string_view>

#include "commonj/sdo/PropertyList.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/propertyimpl.h"

namespace commonj::sdo {

Type::~Type() = default;
DASType::~DASType() = default;

namespace {

const char* const kSdoUri = "commonj.sdo";

// Names of the type enumeration in value order; a type of URI "commonj.sdo" with one of these
// names takes its value.
const char* const kTypeNames[] = {
    "Other Types", "BigDecimal", "BigInteger",    "Boolean", "Byte",          "Bytes", "Character",
    "Date",        "Double",     "Float",         "Integer", "Long",          "Short", "String",
    "URI",         "DataObject", "ChangeSummary", "Text",    "OpenDataObject"};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Metadata

TypeImpl::TypeImpl(const char* uri, const char* name, bool isSequenced, bool isOpen,
                   bool isAbstract, bool isDataType, bool isFromList)
    : fromList(isFromList),
      name(name != nullptr ? name : ""),
      uri(uri != nullptr ? uri : ""),
      dataType(isDataType),
      sequenced(isSequenced),
      open(isOpen),
      abstractType(isAbstract),
      typeEnum(DataObjectType) {
  // Only types under the SDO URI are matched against the built-in names, and the table's position
  // is taken as the enum value. "Boolean" comes before "URI" in the table, so it also becomes a
  // data type; "DataObject" comes after it and keeps the flag it was given.
  if (this->uri == kSdoUri) {
    for (int32_t value = OtherTypes; value <= OpenDataObjectType; ++value) {
      if (this->name == kTypeNames[value]) {
        typeEnum = value;
        if (value <= UriType) dataType = true;
        break;
      }
    }
  }
}

TypeImpl::~TypeImpl() {
  // Inherited properties sit at the front after completion and belong to the base type. With 3
  // inherited and 2 own properties, only indices 3 and 4 are deleted.
  for (size_t i = properties.size() - static_cast<size_t>(ownPropertyCount); i < properties.size();
       ++i) {
    delete properties[i];
  }
}

const char* TypeImpl::getName() const { return name.c_str(); }

const char* TypeImpl::getAlias(unsigned int index) const {
  // An out-of-range index gives the type's own name instead of failing.
  return index < aliases.size() ? aliases[index].c_str() : name.c_str();
}

unsigned int TypeImpl::getAliasCount() const { return static_cast<unsigned int>(aliases.size()); }

const Type* TypeImpl::getBaseType() const { return baseType; }

const char* TypeImpl::getURI() const { return uri.c_str(); }

PropertyList TypeImpl::getProperties() const { return PropertyList(properties); }

const PropertyImplList& TypeImpl::getPropertyListReference() const { return properties; }

const Property& TypeImpl::getProperty(unsigned int index) const {
  PropertyImpl* property = getPropertyImpl(index);
  if (property == nullptr) {
    SDO_THROW(SDOPropertyNotFoundException, SDO_QUOTED("getProperty"),
              "Property not found for index:", static_cast<int>(index));
  }
  return *property;
}

// The name may be a "/" path, because it goes through the path lookup. A miss throws rather than
// returning null.
const Property& TypeImpl::getProperty(const std::string& propertyName) const {
  PropertyImpl* property = getPropertyImpl(propertyName);
  if (property == nullptr) {
    SDO_THROW(SDOPropertyNotFoundException, SDO_QUOTED("getProperty"),
              "Property not found:", propertyName);
  }
  return *property;
}

const Property& TypeImpl::getProperty(const char* propertyName) const {
  // A null name becomes empty, which the path walk never matches, so the call throws.
  return getProperty(std::string(propertyName != nullptr ? propertyName : ""));
}

unsigned int TypeImpl::getPropertyIndex(const std::string& propertyName) const {
  // This is an exact match on the first hit, with no path or alias handling. After completion the
  // index counts inherited properties first.
  for (size_t i = 0; i < properties.size(); ++i) {
    if (propertyName == properties[i]->getName()) return static_cast<unsigned int>(i);
  }
  SDO_THROW(SDOPropertyNotFoundException, SDO_QUOTED("getPropertyIndex"),
            "Property not found:", propertyName);
}

unsigned int TypeImpl::getPropertyIndex(const char* propertyName) const {
  return getPropertyIndex(std::string(propertyName != nullptr ? propertyName : ""));
}

bool TypeImpl::isDataObjectType() const { return !dataType; }
bool TypeImpl::isSequencedType() const { return sequenced; }
bool TypeImpl::isOpenType() const { return open; }
bool TypeImpl::isAbstractType() const { return abstractType; }
bool TypeImpl::isDataType() const { return dataType; }
bool TypeImpl::isChangeSummaryType() const { return changeSummaryType; }
Type::Types TypeImpl::getTypeEnum() const { return static_cast<Types>(typeEnum); }

bool TypeImpl::equals(const Type& other) const {
  const char* otherUri = other.getURI();
  const char* otherName = other.getName();
  // Two types are equal when their URI and name match, whatever their flags or properties.
  return otherUri != nullptr && otherName != nullptr && uri == otherUri && name == otherName;
}

void TypeImpl::setOpen(bool isOpen) { open = isOpen; }

void TypeImpl::setSequenced(bool isSequenced) { sequenced = isSequenced; }

bool TypeImpl::hasAncestor(const TypeImpl* candidate) const {
  // The chain starts at this type, so a type counts as its own ancestor.
  for (const Type* type = this; type != nullptr; type = type->getBaseType()) {
    if (type == candidate) return true;
  }
  return false;
}

void TypeImpl::setBaseType(const Type* base, bool isRestriction) {
  if (base == nullptr) {
    baseType = nullptr;
    restriction = false;
    return;
  }
  const auto* baseImpl = static_cast<const TypeImpl*>(base);
  // This rejects a base that is this type or one that already derives from it, so the base chain
  // stays acyclic.
  if (baseImpl->hasAncestor(this)) {
    SDO_THROW(SDOIllegalArgumentException, "setBaseType", name, "\tis base type of\t",
              baseImpl->name);
  }
  baseType = const_cast<TypeImpl*>(baseImpl);
  restriction = isRestriction;
  // The derived type takes the base's data-type status and sequencing. Openness can only be
  // switched on here, never off.
  dataType = baseImpl->dataType;
  if (dataType) typeEnum = baseImpl->typeEnum;
  sequenced = baseImpl->sequenced;
  if (baseImpl->isOpenType()) open = true;
}

void TypeImpl::setAlias(const char* alias) { aliases.emplace_back(alias != nullptr ? alias : ""); }

bool TypeImpl::isFromList() const { return fromList; }

void TypeImpl::addProperty(const char* propertyName, const TypeImpl& type, bool isMany,
                           bool isReadOnly, bool isContainment) {
  // The check covers the current list, inherited names included after completion, and a duplicate
  // is silently dropped so the first one stays.
  if (findPropertyByName(propertyName) != nullptr) return;
  properties.push_back(
      new PropertyImpl(*this, propertyName, type, isMany, isReadOnly, isContainment));
  ++ownPropertyCount;
}

// Each "/" step continues in the type of the property found so far. The walk is a loop over
// views of the name, so a long path through a type that refers to itself costs neither stack
// depth nor a copy of the rest of the path per step.
PropertyImpl* TypeImpl::getPropertyImpl(const SDOString& propertyName) const {
  const TypeImpl* type = this;
  std::string_view rest(propertyName);
  while (!rest.empty()) {
    const size_t slash = rest.find('/');
    // The head of the path runs up to the first '.', '/' or '['. For "items[2]/name" the cut falls
    // at 5, so the head is "items", the slash is at 8, and the walk goes on with "name".
    const size_t cut = rest.find_first_of("./[");
    const std::string_view head =
        (cut == std::string_view::npos || cut == 0) ? rest : rest.substr(0, cut);
    const auto match =
        std::find_if(type->properties.begin(), type->properties.end(),
                     [&](PropertyImpl* property) { return property->answersTo(head); });
    if (match == type->properties.end()) return nullptr;
    // With no further slash, or only a trailing one, the property found so far is the answer, so
    // "address/" gives "address".
    if (slash == std::string_view::npos || slash + 1 >= rest.size()) return *match;
    type = &(*match)->getTypeImpl();
    rest.remove_prefix(slash + 1);
  }
  // This is reached only for an empty name.
  return nullptr;
}

PropertyImpl* TypeImpl::getPropertyImpl(unsigned int index) const {
  return index < properties.size() ? properties[index] : nullptr;
}

PropertyImpl* TypeImpl::findPropertyByName(const char* propertyName) const {
  if (propertyName == nullptr) return nullptr;
  for (PropertyImpl* property : properties) {
    if (std::strcmp(property->getName(), propertyName) == 0) return property;
  }
  return nullptr;
}

void TypeImpl::setChangeSummaryType() { changeSummaryType = true; }

void TypeImpl::initCompoundProperties() {
  // The flag stays set while the base chain is being completed, so meeting it again means the
  // chain loops back to this type.
  if (resolving) {
    SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("initCompoundProperties"),
              " circular type dependency on:", uri, " ", name);
  }
  // Completion runs only once, so calling it again does nothing.
  if (initialised) return;
  // The flag is cleared however completion ends, so that a later attempt reports the real
  // fault again instead of a circular dependency.
  struct ResolvingFlag {
    bool& flag;
    ~ResolvingFlag() { flag = false; }
  } guard{resolving};
  resolving = true;

  // The merged list is built aside and committed only when the type passes its checks, so a
  // failed completion leaves the type as it was (and its ownership intact).
  PropertyImplList merged = properties;
  std::vector<PropertyImpl*> replaced;
  bool mergedDataType = dataType;
  if (baseType != nullptr) {
    baseType->initCompoundProperties();
    const PropertyImplList& inherited = baseType->properties;
    // In a restriction the base's property replaces a same-named own one. With base a,b and own
    // b,c the result is a, b (from the base), c, and the own b is deleted; ownPropertyCount goes
    // from 2 to 1, so the destructor deletes only c.
    if (restriction) {
      for (PropertyImpl* baseProperty : inherited) {
        auto own = std::find_if(merged.begin(), merged.end(), [&](PropertyImpl* property) {
          return std::strcmp(property->getName(), baseProperty->getName()) == 0;
        });
        if (own != merged.end()) {
          replaced.push_back(*own);
          merged.erase(own);
        }
      }
    }
    // Inherited properties go first, so each keeps the same index in the derived type as in its
    // base.
    merged.insert(merged.begin(), inherited.begin(), inherited.end());
    mergedDataType = !baseType->isDataObjectType();
  }
  // A data type may not end up with any properties, inherited or its own.
  if (mergedDataType && !merged.empty()) {
    SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("initCompoundProperties"),
              "Add property to data type:", uri, " ", name);
  }
  // Replaced properties are deleted only now, once the checks can no longer throw.
  for (PropertyImpl* property : replaced) delete property;
  ownPropertyCount -= static_cast<int32_t>(replaced.size());
  properties = std::move(merged);
  dataType = mergedDataType;
  initialised = true;
}

void TypeImpl::validateChangeSummary() {
  if (isChangeSummaryType()) resolve();
}

namespace {

// Walks the data-object-typed properties of type depth first, each type once.
void walkForNestedSummaries(const TypeImpl& type, std::set<const TypeImpl*>& visited) {
  for (const PropertyImpl* property : type.getPropertyListReference()) {
    const TypeImpl& propertyType = property->getTypeImpl();
    if (!propertyType.isDataObjectType()) continue;
    // The check comes before the visited test, so a change summary type that refers to itself is
    // also rejected.
    if (propertyType.isChangeSummaryType()) {
      SDO_THROW(SDOUnsupportedOperationException, SDO_QUOTED("resolve"),
                " Nested change summary type:", propertyType.getURI(), " ", propertyType.getName());
    }
    // The visited set stops reference cycles from looping, though the recursion depth grows with
    // the length of the chain of types.
    if (visited.insert(&propertyType).second) walkForNestedSummaries(propertyType, visited);
  }
}

}  // namespace

void TypeImpl::resolve() const {
  std::set<const TypeImpl*> visited{this};
  walkForNestedSummaries(*this, visited);
}

// The range excludes OtherTypes and every type from DataObject onward.
bool TypeImpl::isPrimitive() const { return typeEnum >= BigDecimalType && typeEnum <= UriType; }

}  // namespace commonj::sdo

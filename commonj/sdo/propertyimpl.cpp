/*
 * Implements the one concrete Property: name, type links, flags, aliases, substitutions and a
 * default value. The default lives in a value buffer that the property's TypeImpl both fills and
 * reads. Every setDefault overload goes through storeDefault with a TypeImpl setter, and every
 * typed getter hands the buffer and its length back to the matching TypeImpl conversion. Aliases
 * and substitutions are plain vectors searched linearly by answersTo and the lookup methods.
 */
#include "commonj/sdo/propertyimpl.h"

#include <algorithm>

#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/datafactoryimpl.h"
#include "commonj/sdo/typeimpl.h"

namespace commonj::sdo {

Property::~Property() = default;
DASProperty::~DASProperty() = default;

// A null name is stored as the empty string. A containment property is never a reference, and
// neither is a property whose type is a data type.
PropertyImpl::PropertyImpl(const TypeImpl& containingType, const char* name, const TypeImpl& type,
                           bool isMany, bool isReadOnly, bool isContainment)
    : readOnly(isReadOnly),
      containment(isContainment),
      reference(!isContainment && type.isDataObjectType()),
      many(isMany),
      type(&type),
      containingType(&containingType),
      name(name != nullptr ? name : "") {}

// The reference flag is recomputed from containment and type rather than copied, so it keeps the
// same rule as the other constructor.
PropertyImpl::PropertyImpl(const PropertyImpl& other)
    : DASProperty(other),
      readOnly(other.readOnly),
      containment(other.containment),
      reference(!other.containment && other.type->isDataObjectType()),
      many(other.many),
      type(other.type),
      containingType(other.containingType),
      name(other.name) {}

PropertyImpl::~PropertyImpl() {
  delete[] defaultText;
  // The default buffer is returned through TypeImpl, which allocated it in its setter.
  TypeImpl::releaseBuffer(&defaultValue);
}

const char* PropertyImpl::getName() const { return name.c_str(); }

const char* PropertyImpl::getAlias(unsigned int index) const {
  // An index past the aliases gives the property's name. With no aliases, getAlias(0) returns
  // getName().
  return index < aliases.size() ? aliases[index].c_str() : name.c_str();
}

unsigned int PropertyImpl::getAliasCount() const {
  return static_cast<unsigned int>(aliases.size());
}

const Type& PropertyImpl::getType() const { return *type; }
Type::Types PropertyImpl::getTypeEnum() const { return type->getTypeEnum(); }
// A type built from a list makes the property many-valued even when it was created with isMany
// false.
bool PropertyImpl::isMany() const { return type->isFromList() || many; }
bool PropertyImpl::isContainment() const { return containment; }
bool PropertyImpl::isReference() const { return reference; }
const Type& PropertyImpl::getContainingType() const { return *containingType; }
bool PropertyImpl::isReadOnly() const { return readOnly; }
const Property* PropertyImpl::getOpposite() const { return opposite; }
bool PropertyImpl::isDefaulted() const { return defaulted; }

// The default is marked only once the type has accepted the value: a refused value leaves
// the property without a default rather than "defaulted" with nothing behind it.
template <typename Setter>
void PropertyImpl::storeDefault(Setter setter) {
  defaultLength = setter(*type, &defaultValue);
  defaulted = true;
}

#define SDO_STORE_DEFAULT(setterCall) \
  storeDefault([&](const TypeImpl& t, void** buffer) { return t.setterCall; })

void PropertyImpl::setDefault(const std::string& bytes, unsigned int length) {
  SDO_STORE_DEFAULT(setBytes(buffer, bytes, length));
}
void PropertyImpl::setDefault(const char* bytes, unsigned int length) {
  SDO_STORE_DEFAULT(setBytes(buffer, bytes, length));
}
void PropertyImpl::setDefault(const wchar_t* text, unsigned int length) {
  SDO_STORE_DEFAULT(setString(buffer, text, length));
}
void PropertyImpl::setDefault(const SDODate date) { SDO_STORE_DEFAULT(setDate(buffer, date)); }
void PropertyImpl::setDefault(long double value) {
  SDO_STORE_DEFAULT(setLongDouble(buffer, value));
}
void PropertyImpl::setDefault(float value) { SDO_STORE_DEFAULT(setFloat(buffer, value)); }
void PropertyImpl::setDefault(long long value) { SDO_STORE_DEFAULT(setLongLong(buffer, value)); }
void PropertyImpl::setDefault(long value) { SDO_STORE_DEFAULT(setInteger(buffer, value)); }
void PropertyImpl::setDefault(short value) { SDO_STORE_DEFAULT(setShort(buffer, value)); }
void PropertyImpl::setDefault(const std::string& text) {
  SDO_STORE_DEFAULT(setString(buffer, text));
}
void PropertyImpl::setDefault(const char* text) { SDO_STORE_DEFAULT(setString(buffer, text)); }
void PropertyImpl::setDefault(wchar_t value) { SDO_STORE_DEFAULT(setCharacter(buffer, value)); }
void PropertyImpl::setDefault(char value) { SDO_STORE_DEFAULT(setByte(buffer, value)); }
void PropertyImpl::setDefault(bool value) { SDO_STORE_DEFAULT(setBoolean(buffer, value)); }

#undef SDO_STORE_DEFAULT

unsigned int PropertyImpl::getStringDefault(wchar_t* buffer, unsigned int max) const {
  // With a null buffer, zero max or no default, only the stored length is returned, so a caller
  // can learn the size before supplying a buffer.
  if (buffer == nullptr || max == 0 || defaultValue == nullptr) return defaultLength;
  return type->getString(defaultValue, defaultLength, buffer, max);
}

unsigned int PropertyImpl::getBytesDefault(std::string& buffer, unsigned int max) const {
  // The string overload has no buffer to test; it returns the length early only when there is no
  // default or max is zero.
  if (defaultValue == nullptr || max == 0) return defaultLength;
  return type->getBytes(defaultValue, defaultLength, buffer, max);
}

unsigned int PropertyImpl::getBytesDefault(char* buffer, unsigned int max) const {
  if (buffer == nullptr || max == 0 || defaultValue == nullptr) return defaultLength;
  return type->getBytes(defaultValue, defaultLength, buffer, max);
}

bool PropertyImpl::getBooleanDefault() const {
  return type->getBoolean(defaultValue, defaultLength);
}
char PropertyImpl::getByteDefault() const { return type->getByte(defaultValue, defaultLength); }
wchar_t PropertyImpl::getCharacterDefault() const {
  return type->getCharacter(defaultValue, defaultLength);
}
short PropertyImpl::getShortDefault() const { return type->getShort(defaultValue, defaultLength); }
long PropertyImpl::getIntegerDefault() const {
  return type->getInteger(defaultValue, defaultLength);
}
int64_t PropertyImpl::getLongDefault() const {
  return type->getLongLong(defaultValue, defaultLength);
}
float PropertyImpl::getFloatDefault() const { return type->getFloat(defaultValue, defaultLength); }
long double PropertyImpl::getDoubleDefault() const {
  return type->getLongDouble(defaultValue, defaultLength);
}
const SDODate PropertyImpl::getDateDefault() const {
  return type->getDate(defaultValue, defaultLength);
}

const char* PropertyImpl::getCStringDefault() const {
  char* text = nullptr;
  type->getCString(defaultValue, defaultLength, &text);
  // Each call frees the text returned by the previous call, so a caller must not keep that pointer
  // across calls.
  delete[] defaultText;
  defaultText = text;
  return defaultText;
}

unsigned int PropertyImpl::getDefaultLength() const { return defaultLength; }

void PropertyImpl::setContainment(bool isContainment) {
  // Containment on a data type is refused silently and leaves both flags as they were.
  if (isContainment && type->isDataType()) return;
  containment = isContainment;
  // The reference flag follows containment, so it is updated here. For example, switching off
  // containment of a data object property makes it a reference.
  reference = !containment && type->isDataObjectType();
}

void PropertyImpl::setAlias(const std::string& alias) { aliases.push_back(alias); }

void PropertyImpl::setAlias(const char* alias) {
  aliases.emplace_back(alias != nullptr ? alias : "");
}

const Type* PropertyImpl::getSubstitutionType(unsigned int index) const {
  return index < substitutions.size() ? substitutions[index].type : nullptr;
}

const Type* PropertyImpl::getSubstitutionType(const char* substituteName) const {
  if (substituteName == nullptr) return nullptr;
  for (const Substitution& substitution : substitutions) {
    // Returns the first substitution with this name; later duplicates are never reached.
    if (substitution.name == substituteName) return substitution.type;
  }
  return nullptr;
}

unsigned int PropertyImpl::getSubstitutionCount() const {
  return static_cast<unsigned int>(substitutions.size());
}

const char* PropertyImpl::getSubstitutionName(unsigned int index) const {
  if (index >= substitutions.size()) {
    SDO_THROW(SDOIndexOutOfRangeException, SDO_QUOTED("getSubstitutionName"), "index out of range");
  }
  return substitutions[index].name.c_str();
}

void PropertyImpl::setSubstitution(DataFactoryPtr factory, const char* substituteName,
                                   const Type& substituteType) {
  const DataFactory* plain = factory;
  // A null factory adds no substitution. A non-null one must be a DataFactoryImpl for the downcast
  // below to hold.
  if (plain == nullptr) return;
  setSubstitution(static_cast<const DataFactoryImpl&>(*plain), substituteName, substituteType);
}

void PropertyImpl::setSubstitution(const DataFactoryImpl& factory, const char* substituteName,
                                   const Type& substituteType) {
  substitutions.emplace_back(substituteName != nullptr ? substituteName : "",
                             factory.findType(substituteType.getURI(), substituteType.getName()));
}

const TypeImpl& PropertyImpl::getTypeImpl() const { return *type; }

void PropertyImpl::setOpposite(const Property* oppositeProperty) { opposite = oppositeProperty; }

bool PropertyImpl::answersTo(std::string_view candidate) const {
  // Checks the name first, then substitution names, then aliases.
  if (candidate == name) return true;
  for (const Substitution& substitution : substitutions) {
    if (substitution.name == candidate) return true;
  }
  return std::find(aliases.begin(), aliases.end(), candidate) != aliases.end();
}

}  // namespace commonj::sdo

/*
 * Implements SDOValue. Constructors set the kind and fill the union. Kinds 9 to 11 build their
 * string in place inside `storage`, and the union's pointer holds that string's address. Copying
 * rebuilds the string in the new object's own storage. release() destroys it before the kind goes
 * back to unset. Typed reads pass the raw union and kind to SDODataConverter, and getCString()
 * keeps its result in a heap cache that each call replaces.
 */
#include "commonj/sdo/SDOValue.h"

#include <memory>
#include <new>
#include <utility>

#include "commonj/sdo/sdodataconverter.h"

namespace commonj::sdo {

namespace {

// Indexed by kind 0 to 11, so CStringKind (9) and StringKind (11) both display as "String".
const char* const kindNames[] = {"Boolean", "Byte",   "Character", "Short",  "Integer", "Long",
                                 "Float",   "Double", "Date",      "String", "Bytes",   "String"};

}  // namespace

const SDOValue SDOValue::nullValue(SDOValue::NullKind);
const SDOValue SDOValue::unsetValue(SDOValue::UnsetKind);

const char* SDOValue::kindName(int kind) {
  // The range check keeps the index inside the twelve names; UnsetKind (-2) and NullKind (-1) fall
  // outside and get the fallback.
  return kind >= BooleanKind && kind <= StringKind ? kindNames[kind] : "No Such Type";
}

template <typename... Args>
void SDOValue::emplaceText(Args&&... args) {
  // Placement new starts the string inside `storage`; the union pointer records where, so readers
  // never need to know about `storage`.
  value.textValue = new (&storage.text) std::string(std::forward<Args>(args)...);
}

template <typename... Args>
void SDOValue::emplaceWide(Args&&... args) {
  value.wideValue = new (&storage.wide) std::u16string(std::forward<Args>(args)...);
}

// Writing the 64-bit member zeroes every byte of the union, so no stale bits remain under any
// narrower member.
SDOValue::SDOValue() : kind(UnsetKind) { value.longValue = 0; }

SDOValue::SDOValue(ValueKind kind) : kind(kind) {
  value.longValue = 0;
  // Text kinds get an empty string so their pointer is valid from the start.
  if (kind == CStringKind || kind == ByteArrayKind) emplaceText();
  if (kind == StringKind) emplaceWide();
}

SDOValue::SDOValue(bool v) : SDOValue(BooleanKind) { value.boolValue = v; }

SDOValue::SDOValue(char v) : SDOValue(ByteKind) { value.byteValue = static_cast<signed char>(v); }

SDOValue::SDOValue(wchar_t v) : SDOValue(CharacterKind) {
  value.charValue = static_cast<uint16_t>(v);
}

SDOValue::SDOValue(short v) : SDOValue(ShortKind) { value.shortValue = v; }

// Only the low 32 bits survive: 4294967297 is stored as 1.
SDOValue::SDOValue(long v) : SDOValue(IntegerKind) { value.integerValue = static_cast<int32_t>(v); }

SDOValue::SDOValue(long long v) : SDOValue(LongKind) { value.longValue = v; }

SDOValue::SDOValue(float v) : SDOValue(FloatKind) { value.floatValue = v; }

SDOValue::SDOValue(long double v) : SDOValue(DoubleKind) {
  value.doubleValue = static_cast<double>(v);
}

SDOValue::SDOValue(const SDODate& v) : SDOValue(DateKind) { value.dateValue = v.getTime(); }

SDOValue::SDOValue(const std::string& v) : kind(CStringKind) { emplaceText(v); }

SDOValue::SDOValue(const char* v) : kind(CStringKind) { emplaceText(v != nullptr ? v : ""); }

// Copies exactly `length` bytes, embedded zeros included.
SDOValue::SDOValue(const char* bytes, unsigned int length) : kind(ByteArrayKind) {
  if (bytes != nullptr) {
    emplaceText(bytes, length);
  } else {
    emplaceText();
  }
}

SDOValue::SDOValue(const wchar_t* text, unsigned int length) : kind(StringKind) {
  emplaceWide();
  if (text != nullptr) {
    value.wideValue->resize(length);
    for (unsigned int i = 0; i < length; ++i) {
      (*value.wideValue)[i] = static_cast<char16_t>(text[i] & 0xFFFF);
    }
  }
}

// Starting unset means copyFrom finds no live text to clobber.
SDOValue::SDOValue(const SDOValue& other) : kind(UnsetKind) { copyFrom(other); }

SDOValue& SDOValue::operator=(const SDOValue& other) {
  if (this != &other) {
    // The old text must be destroyed before its storage is reused; the self check keeps this from
    // destroying the source.
    release();
    copyFrom(other);
  }
  return *this;
}

SDOValue::~SDOValue() {
  release();
  // release() does not touch the cache, so it is freed here.
  delete textCache;
}

void SDOValue::copyFrom(const SDOValue& other) {
  // The bitwise copy would leave a text pointer aimed at other's storage, so the emplace calls
  // below replace it with this object's own address.
  value = other.value;
  if (other.kind == CStringKind || other.kind == ByteArrayKind) {
    emplaceText(*other.value.textValue);
  } else if (other.kind == StringKind) {
    emplaceWide(*other.value.wideValue);
  }
  kind = other.kind;
}

void SDOValue::release() {
  // TextStorage's destructor does nothing, so without destroy_at the string's heap buffer would
  // leak.
  if (kind == CStringKind || kind == ByteArrayKind) std::destroy_at(value.textValue);
  if (kind == StringKind) std::destroy_at(value.wideValue);
  value.longValue = 0;
  kind = UnsetKind;
}

bool SDOValue::getBoolean() const { return SDODataConverter::convertToBoolean(value, kind); }

char SDOValue::getByte() const { return SDODataConverter::convertToByte(value, kind); }

wchar_t SDOValue::getCharacter() const { return SDODataConverter::convertToCharacter(value, kind); }

short SDOValue::getShort() const { return SDODataConverter::convertToShort(value, kind); }

long SDOValue::getInteger() const { return SDODataConverter::convertToInteger(value, kind); }

int64_t SDOValue::getLong() const { return SDODataConverter::convertToLong(value, kind); }

float SDOValue::getFloat() const { return SDODataConverter::convertToFloat(value, kind); }

long double SDOValue::getDouble() const { return SDODataConverter::convertToDouble(value, kind); }

SDODate SDOValue::getDate() const { return SDODataConverter::convertToDate(value, kind); }

unsigned int SDOValue::getString(wchar_t* buffer, unsigned int max) const {
  return SDODataConverter::convertToString(value, kind, buffer, max);
}

unsigned int SDOValue::getBytes(char* buffer, unsigned int max) const {
  return SDODataConverter::convertToBytes(value, kind, buffer, max);
}

const char* SDOValue::getCString() const {
  // Converting before deleting leaves the previous cache intact if the conversion throws; the
  // pointer returned by an earlier call becomes invalid.
  std::string* text = new std::string(SDODataConverter::convertToSDOString(value, kind));
  delete textCache;
  textCache = text;
  return textCache->c_str();
}

}  // namespace commonj::sdo

// The conversion matrix of the primitive types: how a value of each kind is kept in the
// representation of a type (value buffers) and read back, and how a value holder's SDOValue is
// read as each kind.
#include "commonj/sdo/typeimpl.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "commonj/sdo/SDORuntimeException.h"

namespace commonj::sdo {

namespace {

// How a type keeps its values.
enum class Repr { None, Text, Bytes, Int32, Int64, Float, Double };

// Boolean, Byte, Character, Date, Integer and Short all share the 32-bit representation, so
// setters and getters tell them apart by typeEnum where they differ. Any type not listed, such as
// a data object type, maps to None, which the conversions treat as a refusal.
Repr reprOf(int32_t typeEnum) {
  switch (typeEnum) {
    case Type::BigDecimalType:
    case Type::BigIntegerType:
    case Type::StringType:
    case Type::UriType:
      return Repr::Text;
    case Type::BytesType:
      return Repr::Bytes;
    case Type::BooleanType:
    case Type::ByteType:
    case Type::CharacterType:
    case Type::DateType:
    case Type::IntegerType:
    case Type::ShortType:
      return Repr::Int32;
    case Type::LongType:
      return Repr::Int64;
    case Type::FloatType:
      return Repr::Float;
    case Type::DoubleType:
      return Repr::Double;
    default:
      return Repr::None;
  }
}

// Replaces *buffer with a new block holding bytes of data followed by `zeros` zero bytes.
void replaceBlock(void** buffer, const void* data, size_t bytes, size_t zeros) {
  // The new block is filled before the old buffer is released, so data may point into the buffer
  // being replaced.
  char* block = new char[bytes + zeros];
  if (bytes > 0) std::memcpy(block, data, bytes);
  std::memset(block + bytes, 0, zeros);
  TypeImpl::releaseBuffer(buffer);
  *buffer = block;
}

template <typename T>
unsigned int storeScalar(void** buffer, T value) {
  // Returns the size in bytes: 4 for int32_t, 8 for int64_t or double.
  replaceBlock(buffer, &value, sizeof(T), 0);
  return sizeof(T);
}

unsigned int storeText(void** buffer, const std::u16string& text) {
  // The units are followed by one zero unit, and the count returned is in units, not bytes: three
  // units take 8 bytes and return 3.
  replaceBlock(buffer, text.data(), text.size() * sizeof(char16_t), sizeof(char16_t));
  return static_cast<unsigned int>(text.size());
}

unsigned int storeBytes(void** buffer, const char* bytes, size_t n) {
  // One zero byte follows the n bytes, so a reader of the first byte of an empty buffer sees 0.
  replaceBlock(buffer, bytes, n, 1);
  return static_cast<unsigned int>(n);
}

template <typename T>
T scalarOf(const void* value) {
  // memcpy reads the value whatever the alignment of the buffer.
  T result;
  std::memcpy(&result, value, sizeof(T));
  return result;
}

char16_t unitAt(const void* value, size_t i) {
  char16_t unit;
  std::memcpy(&unit, static_cast<const char*>(value) + i * sizeof(char16_t), sizeof(unit));
  return unit;
}

std::u16string unitsOf(const void* value, size_t n) {
  std::u16string text(n, u'\0');
  if (n > 0) std::memcpy(&text[0], value, n * sizeof(char16_t));
  return text;
}

std::u16string widen(const std::string& text) {
  std::u16string wide;
  // Each byte is zero-extended into one unit with no decoding, so byte 0xE9 becomes unit 0x00E9.
  for (unsigned char c : text) wide += static_cast<char16_t>(c);
  return wide;
}

// Each unit reduced to its low byte.
std::string narrow(const std::u16string& text) {
  std::string result;
  // Example: unit 0x0141 becomes byte 0x41.
  for (char16_t unit : text) result += static_cast<char>(unit & 0xFF);
  return result;
}

// Keeps the low 32 bits: 0x100000005 gives 5.
int32_t low32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

// Saturates instead: 3000000000 gives 2147483647.
int32_t clamp32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Truncation toward zero; NaN gives 0 and values beyond the 64-bit range saturate.
int64_t truncate(double value) {
  if (std::isnan(value)) return 0;
  // The double literal is 2^63, one past the largest int64_t, so any value at or beyond it
  // saturates; converting such a value with static_cast would be undefined.
  if (value >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

// Reads n units as atoll does: blanks, an optional sign, digits up to the first non-digit;
// 0 without digits; saturates at the 64-bit range.
template <typename Unit>
int64_t parseDecimal(const Unit* text, size_t n) {
  size_t i = 0;
  auto unit = [&](size_t k) { return static_cast<uint32_t>(text[k]); };
  while (i < n && (unit(i) == ' ' || (unit(i) >= '\t' && unit(i) <= '\r'))) ++i;
  bool negative = false;
  if (i < n && (unit(i) == '+' || unit(i) == '-')) negative = unit(i++) == '-';
  // A negative number may reach 2^63 so that INT64_MIN can be read; a positive one stops at 2^63 -
  // 1.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  uint64_t magnitude = 0;
  for (; i < n && unit(i) >= '0' && unit(i) <= '9'; ++i) {
    const uint64_t digit = unit(i) - '0';
    // If another digit would pass the limit, the magnitude stays at the limit for the rest of the
    // digits, so "99999999999999999999" gives INT64_MAX.
    magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
  }
  // The negation is done in unsigned arithmetic, so a magnitude of 2^63 becomes INT64_MIN without
  // signed overflow.
  return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

// Reads a narrow text as atof does.
double parseFloating(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

std::string exponentText(double value) {
  char text[64];
  // Three digits after the point in exponent form: 1500.0 gives "1.500e+03".
  std::snprintf(text, sizeof text, "%.3e", value);
  return text;
}

std::string addressText(const void* value) {
  char text[32];
  // The address is cut to an unsigned int and written in hex, zero-padded to 8 digits.
  std::snprintf(text, sizeof text, "%08x",
                static_cast<unsigned int>(reinterpret_cast<uintptr_t>(value)));
  return text;
}

// The integral value of a numeric representation (floating values truncated).
int64_t integralOf(const void* value, Repr repr) {
  // Integer representations are read as they are. Float goes through truncate, and the default
  // branch reads a double, so Double also saturates and NaN gives 0.
  switch (repr) {
    case Repr::Int32:
      return scalarOf<int32_t>(value);
    case Repr::Int64:
      return scalarOf<int64_t>(value);
    case Repr::Float:
      return truncate(scalarOf<float>(value));
    default:
      return truncate(scalarOf<double>(value));
  }
}

// The value of a numeric representation as the integer T: integers keep their low bits,
// floating values are truncated and saturate at T's range (so a large double never reads back
// as a small or negative number).
template <typename T>
T narrowedOf(const void* value, Repr repr) {
  const int64_t integral = integralOf(value, repr);
  // Integer representations keep their low bits: an int32 70000 read as short gives 4464, while a
  // double 70000.0 is clamped and gives 32767.
  if (repr != Repr::Float && repr != Repr::Double) return static_cast<T>(integral);
  return static_cast<T>(
      std::clamp<int64_t>(integral, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

double floatingOf(const void* value, Repr repr) {
  switch (repr) {
    case Repr::Int32:
      return scalarOf<int32_t>(value);
    case Repr::Int64:
      // An int64_t above 2^53 may round to a neighbouring double.
      return static_cast<double>(scalarOf<int64_t>(value));
    case Repr::Float:
      return scalarOf<float>(value);
    default:
      return scalarOf<double>(value);
  }
}

bool isNumeric(Repr repr) {
  return repr == Repr::Int32 || repr == Repr::Int64 || repr == Repr::Float || repr == Repr::Double;
}

// Only the first four units count, so "trueish" reads as true, and a shorter text compares
// unequal.
bool startsWithTrue(const std::u16string& text) { return text.compare(0, 4, u"true") == 0; }

// The text units of a Text buffer or the bytes of a Bytes buffer.
std::u16string textOf(const void* value, unsigned int length) { return unitsOf(value, length); }
std::string bytesOf(const void* value, unsigned int length) {
  // The bytes are taken as they are, zeros included, up to length.
  return std::string(static_cast<const char*>(value), length);
}

// Stores an integral value in a numeric or text representation.
unsigned int storeIntegral(void** buffer, int64_t value, Repr repr) {
  // Texts and bytes get the decimal digits, -42 giving "-42". Int32 keeps the low 32 bits, and
  // Float and Double convert to the floating type.
  switch (repr) {
    case Repr::Text:
      return storeText(buffer, widen(std::to_string(value)));
    case Repr::Bytes: {
      const std::string text = std::to_string(value);
      return storeBytes(buffer, text.data(), text.size());
    }
    case Repr::Int32:
      return storeScalar<int32_t>(buffer, low32(value));
    case Repr::Int64:
      return storeScalar<int64_t>(buffer, value);
    case Repr::Float:
      return storeScalar<float>(buffer, static_cast<float>(value));
    default:
      return storeScalar<double>(buffer, static_cast<double>(value));
  }
}

}  // namespace
// ---------------------------------------------------------------------------------------------
// Value-buffer setters

void TypeImpl::releaseBuffer(void** buffer) {
  // A null buffer pointer is ignored. After the delete the slot is set to null, so a later release
  // or store does not free the block again.
  if (buffer == nullptr) return;
  delete[] static_cast<char*>(*buffer);
  *buffer = nullptr;
}

// Texts and bytes take the words true or false, and integer types take 1 or 0. Float, Double, Date
// and types without a representation throw.
unsigned int TypeImpl::setBoolean(void** buffer, bool value) const {
  const Repr repr = reprOf(typeEnum);
  if (repr == Repr::Text) return storeText(buffer, value ? u"true" : u"false");
  if (repr == Repr::Bytes)
    return value ? storeBytes(buffer, "true", 4) : storeBytes(buffer, "false", 5);
  // Date shares Int32 but refuses a boolean, falling through to the throw.
  if (repr == Repr::Int32 && typeEnum != DateType) return storeScalar<int32_t>(buffer, value);
  if (repr == Repr::Int64) return storeScalar<int64_t>(buffer, value);
  SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("setBoolean"),
            "Cannot set Boolean on object of type:", name);
}

unsigned int TypeImpl::setByte(void** buffer, char value) const {
  // The char is sign-extended through signed char, so byte 0xFF stores -1.
  return setInteger(buffer, static_cast<signed char>(value));
}

unsigned int TypeImpl::setCharacter(void** buffer, wchar_t value) const {
  // The character is cut to its unsigned low 16 bits before conversion, so 0x1F600 stores 0xF600.
  return setInteger(buffer, static_cast<uint16_t>(value));
}

unsigned int TypeImpl::setShort(void** buffer, short value) const {
  return setInteger(buffer, value);
}

unsigned int TypeImpl::setInteger(void** buffer, long value) const {
  const Repr repr = reprOf(typeEnum);
  if (repr == Repr::None) {
    SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("setInteger"),
              "Cannot set Integer on object of type:", name);
  }
  // The value is cut to its low 32 bits even for a Long type, so where long has 64 bits
  // 0x100000000 stores 0. setLongLong keeps all 64.
  return storeIntegral(buffer, low32(value), repr);
}

unsigned int TypeImpl::setLongLong(void** buffer, int64_t value) const {
  const Repr repr = reprOf(typeEnum);
  if (repr == Repr::None) {
    SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("setLongLong"),
              "Cannot set LongLong on object of type:", name);
  }
  // All 64 bits reach storeIntegral, which still keeps only the low 32 for Int32 types.
  return storeIntegral(buffer, value, repr);
}

unsigned int TypeImpl::setDate(void** buffer, const SDODate value) const {
  const Repr repr = reprOf(typeEnum);
  // Boolean refuses a date. The other types with a representation, texts and bytes included, take
  // the date's time as an integer.
  if (repr == Repr::None || typeEnum == BooleanType) {
    SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("setDate"),
              "Cannot set Date on object of type:", name);
  }
  return storeIntegral(buffer, value.getTime(), repr);
}

namespace {

// Stores a floating value; false when the representation refuses it (texts, bytes, none).
bool storeFloating(void** buffer, double value, Repr repr, unsigned int& length) {
  // Int32 types truncate and then saturate, so 3.0e10 stores 2147483647. Int64 truncates with
  // saturation at the 64-bit range, and NaN stores 0 in both.
  switch (repr) {
    case Repr::Int32:
      length = storeScalar<int32_t>(buffer, clamp32(truncate(value)));
      return true;
    case Repr::Int64:
      length = storeScalar<int64_t>(buffer, truncate(value));
      return true;
    case Repr::Float:
      length = storeScalar<float>(buffer, static_cast<float>(value));
      return true;
    case Repr::Double:
      length = storeScalar<double>(buffer, value);
      return true;
    default:
      return false;
  }
}

}  // namespace

unsigned int TypeImpl::setFloat(void** buffer, float value) const {
  unsigned int length = 0;
  if (!storeFloating(buffer, value, reprOf(typeEnum), length)) {
    SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("setFloat"),
              "Cannot set Float on object of type:", name);
  }
  return length;
}

unsigned int TypeImpl::setLongDouble(void** buffer, long double value) const {
  unsigned int length = 0;
  // The value passes through double, so a long double keeps only double precision.
  if (!storeFloating(buffer, static_cast<double>(value), reprOf(typeEnum), length)) {
    SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("setLongDouble"),
              "Cannot set Long Double on object of type:", name);
  }
  return length;
}

unsigned int TypeImpl::setString(void** buffer, const char* value) const {
  // A null C string is stored as an empty one.
  return setString(buffer, SDOString(value != nullptr ? value : ""));
}

unsigned int TypeImpl::setString(void** buffer, const SDOString& value) const {
  switch (reprOf(typeEnum)) {
    case Repr::Text:
      return storeText(buffer, widen(value));
    case Repr::Bytes:
      return storeBytes(buffer, value.data(), value.size());
    case Repr::Int32:
      // Boolean stores 1 only for the exact text "true"; "True" or "true " store 0.
      if (typeEnum == BooleanType) return storeScalar<int32_t>(buffer, value == "true");
      // Other Int32 types, Date included, parse leading decimal digits and saturate: "3000000000"
      // stores 2147483647, and "12ab" stores 12.
      return storeScalar<int32_t>(buffer, clamp32(parseDecimal(value.data(), value.size())));
    case Repr::Int64:
      return storeScalar<int64_t>(buffer, parseDecimal(value.data(), value.size()));
    case Repr::Float:
      // Float parses as double and then rounds to float.
      return storeScalar<float>(buffer, static_cast<float>(parseFloating(value)));
    case Repr::Double:
      return storeScalar<double>(buffer, parseFloating(value));
    default:
      SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("setString"),
                "Cannot set CString on object of type:", name);
  }
}

unsigned int TypeImpl::setString(void** buffer, const wchar_t* value, unsigned int n) const {
  // A null pointer is read as no text, whatever n says.
  if (value == nullptr) n = 0;
  std::u16string units;
  // Each wchar_t is cut to 16 bits, so a code point above 0xFFFF loses its high bits.
  for (unsigned int i = 0; i < n; ++i) units += static_cast<char16_t>(value[i] & 0xFFFF);
  switch (reprOf(typeEnum)) {
    case Repr::Text:
      return storeText(buffer, units);
    case Repr::Bytes: {
      const std::string bytes = narrow(units);
      return storeBytes(buffer, bytes.data(), bytes.size());
    }
    case Repr::Int32:
      if (typeEnum == BooleanType) return storeScalar<int32_t>(buffer, units == u"true");
      if (typeEnum == ByteType || typeEnum == CharacterType) {
        // Byte and Character take the code of the first unit, not its digits: "7" stores 55, and
        // an empty text stores 0.
        return storeScalar<int32_t>(buffer, n > 0 ? units[0] : 0);
      }
      // Date leaves the switch and throws, as do Float and Double through the default.
      if (typeEnum == DateType) break;
      return storeScalar<int32_t>(buffer, clamp32(parseDecimal(units.data(), n)));
    case Repr::Int64:
      return storeScalar<int64_t>(buffer, parseDecimal(units.data(), n));
    default:
      break;
  }
  SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("setString"),
            "Cannot set String on object of type:", name);
}

unsigned int TypeImpl::setBytes(void** buffer, const char* value, unsigned int n) const {
  // A null pointer is read as no bytes, whatever n says.
  if (value == nullptr) n = 0;
  switch (reprOf(typeEnum)) {
    case Repr::Text:
      return storeText(buffer, widen(std::string(value, n)));
    case Repr::Bytes:
      return storeBytes(buffer, value, n);
    case Repr::Int32:
      if (typeEnum == BooleanType) {
        // Only exactly four bytes spelling true give 1.
        return storeScalar<int32_t>(buffer, n == 4 && std::memcmp(value, "true", 4) == 0);
      }
      if (typeEnum == ByteType || typeEnum == CharacterType) {
        // The first byte is sign-extended, so 0x80 stores -128.
        return storeScalar<int32_t>(buffer, n > 0 ? static_cast<signed char>(value[0]) : 0);
      }
      if (typeEnum == DateType) break;
      return storeScalar<int32_t>(buffer, clamp32(parseDecimal(value, n)));
    case Repr::Int64:
      return storeScalar<int64_t>(buffer, parseDecimal(value, n));
    default:
      break;
  }
  SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("setBytes"),
            "Cannot set Bytes on object of type:", name);
}

unsigned int TypeImpl::setBytes(void** buffer, const SDOString& value, unsigned int n) const {
  // n is limited to the string's size, so a larger n never reads past it.
  return setBytes(buffer, value.data(),
                  static_cast<unsigned int>(std::min<size_t>(n, value.size())));
}

// ---------------------------------------------------------------------------------------------
// Value-buffer getters

bool TypeImpl::getBoolean(const void* value, unsigned int length) const {
  // A null buffer reads as false for every type.
  if (value == nullptr) return false;
  const Repr repr = reprOf(typeEnum);
  // Texts and bytes are true only when at least four long and starting with "true".
  if (repr == Repr::Text) return length > 3 && startsWithTrue(textOf(value, length));
  if (repr == Repr::Bytes) return length > 3 && bytesOf(value, length).compare(0, 4, "true") == 0;
  // Floating values are compared with 0.0 directly, so 0.5 reads as true instead of truncating to
  // false.
  if (repr == Repr::Float || repr == Repr::Double) return floatingOf(value, repr) != 0.0;
  if (repr != Repr::None) return integralOf(value, repr) != 0;
  SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("getBoolean"),
            "Cannot get Boolean from object of type:", name);
}

char TypeImpl::getByte(const void* value, unsigned int length) const {
  if (value == nullptr) return 0;
  const Repr repr = reprOf(typeEnum);
  if (repr == Repr::Text) {
    // The parsed number is clamped to 32 bits and then cut to char, keeping its low byte: "300"
    // gives 44.
    return static_cast<char>(clamp32(parseDecimal(textOf(value, length).data(), length)));
  }
  // The first byte is read without checking length. An empty buffer still has the zero byte
  // storeBytes appends, so it reads 0.
  if (repr == Repr::Bytes) return *static_cast<const char*>(value);
  if (isNumeric(repr)) return narrowedOf<signed char>(value, repr);
  SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("getByte"),
            "Cannot get Byte from object of type:", name);
}

wchar_t TypeImpl::getCharacter(const void* value, unsigned int length) const {
  if (value == nullptr) return 0;
  const Repr repr = reprOf(typeEnum);
  if (repr == Repr::Text) return length > 0 ? unitAt(value, 0) : 0;
  if (repr == Repr::Bytes) {
    // The byte is sign-extended and then taken as 16 bits, so 0x80 reads 0xFF80.
    return static_cast<uint16_t>(static_cast<signed char>(*static_cast<const char*>(value)));
  }
  // Integers keep their low 16 bits, and floating values saturate to 0 through 65535.
  if (isNumeric(repr)) return narrowedOf<uint16_t>(value, repr);
  SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("getCharacter"),
            "Cannot get Character from object of type:", name);
}

short TypeImpl::getShort(const void* value, unsigned int length) const {
  if (value == nullptr) return 0;
  const Repr repr = reprOf(typeEnum);
  if (repr == Repr::Text) {
    // Clamped to 32 bits, then cut to short: "70000" gives 4464.
    return length > 0
               ? static_cast<short>(clamp32(parseDecimal(textOf(value, length).data(), length)))
               : 0;
  }
  if (isNumeric(repr)) return narrowedOf<short>(value, repr);
  SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("getShort"),
            "Cannot get Short from object of type:", name);
}

long TypeImpl::getInteger(const void* value, unsigned int length) const {
  if (value == nullptr) return 0;
  const Repr repr = reprOf(typeEnum);
  // Texts and bytes parse leading digits and saturate at the 32-bit range.
  if (repr == Repr::Text) return clamp32(parseDecimal(textOf(value, length).data(), length));
  if (repr == Repr::Bytes) return clamp32(parseDecimal(static_cast<const char*>(value), length));
  if (isNumeric(repr)) return narrowedOf<int32_t>(value, repr);
  SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("getLong"),
            "Cannot get Long from object of type:", name);
}

int64_t TypeImpl::getLongLong(const void* value, unsigned int length) const {
  if (value == nullptr) return 0;
  const Repr repr = reprOf(typeEnum);
  if (repr == Repr::Text) return clamp32(parseDecimal(textOf(value, length).data(), length));
  // Bytes are parsed over the full 64-bit range.
  if (repr == Repr::Bytes) return parseDecimal(static_cast<const char*>(value), length);
  // Floating values are truncated and saturate at the 64-bit range.
  if (isNumeric(repr)) return integralOf(value, repr);
  SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("getLongLong"),
            "Cannot get Long Long from object of type:", name);
}

float TypeImpl::getFloat(const void* value, unsigned int length) const {
  if (value == nullptr) return 0.0F;
  const Repr repr = reprOf(typeEnum);
  // Text units are cut to their low bytes before parsing as atof would.
  if (repr == Repr::Text) return static_cast<float>(parseFloating(narrow(textOf(value, length))));
  if (repr == Repr::Bytes) return static_cast<float>(parseFloating(bytesOf(value, length)));
  // A 64-bit value is rounded to float once: through double it could land on a neighbour.
  if (repr == Repr::Int64) return static_cast<float>(scalarOf<int64_t>(value));
  if (isNumeric(repr)) return static_cast<float>(floatingOf(value, repr));
  SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("getFloat"),
            "Cannot get Float from object of type:", name);
}

long double TypeImpl::getLongDouble(const void* value, unsigned int length) const {
  if (value == nullptr) return 0.0;
  const Repr repr = reprOf(typeEnum);
  // The parse and every numeric read are in double, so no result has more than double precision.
  if (repr == Repr::Text) return parseFloating(narrow(textOf(value, length)));
  if (repr == Repr::Bytes) return parseFloating(bytesOf(value, length));
  if (isNumeric(repr)) return floatingOf(value, repr);
  // Data object types get their own message; the remaining types use the general one.
  if (typeEnum == OtherTypes || typeEnum == DataObjectType) {
    SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("getLongDouble"),
              "Not implemented on data object");
  }
  SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("getLongDouble"),
            "Cannot get LongDouble from object of type:", name);
}

const SDODate TypeImpl::getDate(const void* value, unsigned int /*length*/) const {
  if (value == nullptr) return SDODate(0);
  const Repr repr = reprOf(typeEnum);
  // Every numeric type but Boolean converts, narrowed to int32: an Int64 holding 0x100000005 gives
  // time 5, and a large double saturates.
  if (isNumeric(repr) && typeEnum != BooleanType) return SDODate(narrowedOf<int32_t>(value, repr));
  SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("getDate"),
            "Cannot get Date from object of type:", name);
}

namespace {

// What a text getter writes for a buffer of a primitive type other than Date, as 16-bit
// units (the narrow getters keep the low byte of each): at most max units, or nothing when
// a whole number or truth value does not fit.
std::u16string renderUnits(const void* value, unsigned int length, unsigned int max,
                           int32_t typeEnum) {
  // Boolean, Byte and Character read the 32-bit slot. Bytes widen each byte with sign extension,
  // so 0xE9 gives 0xFFE9. Float and Double need 32 units of room or give nothing.
  const Repr repr = reprOf(typeEnum);
  switch (typeEnum) {
    case Type::BooleanType: {
      const bool truth = scalarOf<int32_t>(value) != 0;
      // The whole word must fit: with max 4, false gives nothing while true gives "true".
      if (truth && max >= 4) return u"true";
      if (!truth && max >= 5) return u"false";
      return u"";
    }
    case Type::ByteType:
      return max >= 1 ? std::u16string(1, scalarOf<int32_t>(value) & 0xFF) : u"";
    case Type::CharacterType:
      return max >= 1 ? std::u16string(1, scalarOf<int32_t>(value) & 0xFFFF) : u"";
    case Type::BytesType: {
      std::u16string units;
      for (char byte : bytesOf(value, std::min(length, max))) {
        units += static_cast<char16_t>(static_cast<signed char>(byte));
      }
      return units;
    }
    case Type::FloatType:
    case Type::DoubleType:
      return max >= 32 ? widen(exponentText(floatingOf(value, repr))) : u"";
    default:
      break;
  }
  // Texts are cut to max units. Integers that need more than max digits give nothing, so 12345
  // with max 4 writes none.
  if (repr == Repr::Text) return textOf(value, std::min(length, max));
  const std::u16string digits = widen(std::to_string(integralOf(value, repr)));
  return digits.size() <= max ? digits : u"";
}

}  // namespace

unsigned int TypeImpl::getString(const void* value, unsigned int length, wchar_t* out,
                                 unsigned int max) const {
  // A null buffer or output writes nothing and returns 0. Otherwise the units are copied with no
  // terminator and their count is returned.
  if (value == nullptr || out == nullptr) return 0;
  if (typeEnum == DateType) {
    SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("getString"),
              "Conversion to string not implemented from type:", name);
  }
  if (!isPrimitive()) {
    SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("getString"),
              "Cannot get String from object of type:", name);
  }
  const std::u16string units = renderUnits(value, length, max, typeEnum);
  std::copy(units.begin(), units.end(), out);
  return static_cast<unsigned int>(units.size());
}

unsigned int TypeImpl::getBytes(const void* value, unsigned int length, char* out,
                                unsigned int max) const {
  std::string bytes;
  // The count is worked out even without an output, but 0 is returned then.
  const unsigned int count = getBytes(value, length, bytes, max);
  if (out != nullptr) std::copy(bytes.begin(), bytes.end(), out);
  return out != nullptr ? count : 0;
}

unsigned int TypeImpl::getBytes(const void* value, unsigned int length, std::string& out,
                                unsigned int max) const {
  out.clear();
  if (value == nullptr) return 0;
  if (typeEnum == DateType) {
    SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("getBytes"),
              "Conversion to string not implemented from type:", name);
  }
  if (!isPrimitive()) {
    // Non-primitive values write the buffer's address in hex, and only when max is greater than 8.
    if (max > 8) out = addressText(value);
  } else {
    // Primitive values use the same rendering as getString, each unit cut to its low byte.
    out = narrow(renderUnits(value, length, max, typeEnum));
  }
  return static_cast<unsigned int>(out.size());
}

// Always returns a new char array, also stored in *out when out is not null; it is allocated with
// new[] and not freed here.
const char* TypeImpl::getCString(const void* value, unsigned int length, char** out) const {
  std::string text;
  switch (reprOf(typeEnum)) {
    case Repr::Text:
      if (value != nullptr) text = narrow(textOf(value, length));
      break;
    case Repr::Bytes:
      if (value != nullptr) text = bytesOf(value, length);
      break;
    case Repr::Int32:
      // With a null buffer, Boolean writes "false", other Int32 types write "0", and Date writes
      // an empty text.
      if (typeEnum == BooleanType) {
        text = value != nullptr && scalarOf<int32_t>(value) != 0 ? "true" : "false";
      } else if (value != nullptr) {
        text = std::to_string(scalarOf<int32_t>(value));
      } else if (typeEnum != DateType) {
        text = "0";
      }
      break;
    case Repr::Int64:
      if (value != nullptr) text = std::to_string(scalarOf<int64_t>(value));
      break;
    case Repr::Float:
    case Repr::Double:
      if (value != nullptr) text = exponentText(floatingOf(value, reprOf(typeEnum)));
      break;
    default:
      // Types without a representation write the buffer's address, null included.
      text = addressText(value);
      break;
  }
  char* copy = new char[text.size() + 1];
  std::memcpy(copy, text.c_str(), text.size() + 1);
  if (out != nullptr) *out = copy;
  return copy;
}

// ---------------------------------------------------------------------------------------------
// SDOValue readers

// One reader per kind: primitive types read the value through its own conversion, other
// types refuse with the kind's message.
#define SDO_VALUE_READER(R, reader, read, function, message)                         \
  R TypeImpl::reader(const SDOValue& value) const {                                  \
    if (!isPrimitive()) {                                                            \
      SDO_THROW(SDOInvalidConversionException, SDO_QUOTED(function), message, name); \
    }                                                                                \
    return value.read();                                                             \
  }

// The function name in the error can differ from the reader's name: getInteger reports "getLong",
// and getLong reports "getLongLong".
SDO_VALUE_READER(bool, getBoolean, getBoolean, "getBoolean",
                 "Cannot get Boolean from object of type:")
SDO_VALUE_READER(char, getByte, getByte, "getByte", "Cannot get Byte from object of type:")
SDO_VALUE_READER(wchar_t, getCharacter, getCharacter, "getCharacter",
                 "Cannot get Character from object of type:")
SDO_VALUE_READER(short, getShort, getShort, "getShort", "Cannot get Short from object of type:")
SDO_VALUE_READER(long, getInteger, getInteger, "getLong", "Cannot get Long from object of type:")
SDO_VALUE_READER(int64_t, getLong, getLong, "getLongLong",
                 "Cannot get Long Long from object of type:")
SDO_VALUE_READER(float, getFloat, getFloat, "getFloat", "Cannot get float from object of type:")
SDO_VALUE_READER(long double, getDouble, getDouble, "getDouble",
                 "Cannot get double from object of type:")
SDO_VALUE_READER(const char*, getCString, getCString, "getCString",
                 "Cannot get CString from object of type:")

const SDODate TypeImpl::getDate(const SDOValue& value) const {
  // Accepts only type enums from BooleanType through StringType by their numeric order, not
  // isPrimitive(), and the reading itself is SDOValue's.
  if (typeEnum < BooleanType || typeEnum > StringType) {
    SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("getDate"),
              "Cannot get Date from object of type:", name);
  }
  return value.getDate();
}

unsigned int TypeImpl::getString(const SDOValue& value, wchar_t* out, unsigned int max) const {
  if (!isPrimitive()) {
    SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("getString"),
              "Cannot get String from object of type:", name);
  }
  return value.getString(out, max);
}

unsigned int TypeImpl::getBytes(const SDOValue& value, char* out, unsigned int max) const {
  if (!isPrimitive()) {
    SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("getBytes"),
              "Cannot get Bytes from object of type:", name);
  }
  return value.getBytes(out, max);
}

#undef SDO_VALUE_READER

}  // namespace commonj::sdo

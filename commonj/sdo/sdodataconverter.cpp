#include "commonj/sdo/sdodataconverter.h"

#include <cctype>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "commonj/sdo/SDORuntimeException.h"

namespace commonj::sdo {

namespace {

using Kind = SDOValue::ValueKind;
using Data = SDOValue::Data;

bool isPrimitive(Kind kind) {
  return kind >= SDOValue::BooleanKind && kind <= SDOValue::StringKind;
}

// Refuses kinds outside Boolean..String with "Invalid conversion to <target> from SDOValue of
// type: <display name>".
#define SDO_REQUIRE_PRIMITIVE(kind, target, function)            \
  if (!isPrimitive(kind))                                        \
  SDO_THROW(SDOInvalidConversionException, SDO_QUOTED(function), \
            "Invalid conversion to " target " from SDOValue of type: ", SDOValue::kindName(kind))

// Reads a decimal number as atoi/atoll do: leading blanks, an optional sign, digits up to the
// first non-digit (0 when there are none). Out-of-range values saturate at [lowest, highest].
int64_t readDecimal(const std::string& text, int64_t lowest, int64_t highest) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t result = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    int digit = text[i] - '0';
    if (negative) {
      result = result < (lowest + digit) / 10 ? lowest : result * 10 - digit;
    } else {
      result = result > (highest - digit) / 10 ? highest : result * 10 + digit;
    }
  }
  return result;
}

int64_t atoi32(const std::string& text) {
  return readDecimal(text, std::numeric_limits<int32_t>::min(),
                     std::numeric_limits<int32_t>::max());
}

int64_t atoi64(const std::string& text) {
  return readDecimal(text, std::numeric_limits<int64_t>::min(),
                     std::numeric_limits<int64_t>::max());
}

// Truncation toward zero; NaN and values outside the target give its lowest value (as the
// processor's conversion does) instead of undefined behaviour.
template <typename I>
I truncate(double value) {
  constexpr double limit = -static_cast<double>(std::numeric_limits<I>::min());  // 2^(bits-1)
  if (!(value > -limit - 1.0 && value < limit)) return std::numeric_limits<I>::min();
  return static_cast<I>(value);
}

float toFloat(double value) {
  if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
    return value > 0 ? std::numeric_limits<float>::infinity()
                     : -std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(value);
}

// The wide text with each character reduced to its low byte.
std::string narrowed(const std::u16string& text) {
  std::string result(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) result[i] = static_cast<char>(text[i] & 0xFF);
  return result;
}

// A byte widened with its sign to a 16-bit code unit.
wchar_t widened(char c) {
  return static_cast<wchar_t>(static_cast<uint16_t>(static_cast<signed char>(c)));
}

wchar_t codeUnit(int64_t value) { return static_cast<wchar_t>(static_cast<uint16_t>(value)); }

// The integral reading of a primitive value: Boolean 0/1, Byte and Short sign-extended,
// Character zero-extended, Integer, Long and Date as held, Float/Double truncated (to 32 or,
// for a 64-bit target, 64 bits), texts read as atoi (atoll for a 64-bit target).
int64_t integralOf(const Data& value, Kind kind, bool wide) {
  switch (kind) {
    case SDOValue::BooleanKind:
      return value.boolValue ? 1 : 0;
    case SDOValue::ByteKind:
      return value.byteValue;
    case SDOValue::CharacterKind:
      return value.charValue;
    case SDOValue::ShortKind:
      return value.shortValue;
    case SDOValue::IntegerKind:
      return value.integerValue;
    case SDOValue::LongKind:
      return value.longValue;
    case SDOValue::FloatKind:
      return wide ? truncate<int64_t>(value.floatValue) : truncate<int32_t>(value.floatValue);
    case SDOValue::DoubleKind:
      return wide ? truncate<int64_t>(value.doubleValue) : truncate<int32_t>(value.doubleValue);
    case SDOValue::DateKind:
      return value.dateValue;
    case SDOValue::CStringKind:
    case SDOValue::ByteArrayKind:
      return wide ? atoi64(*value.textValue) : atoi32(*value.textValue);
    default:  // StringKind
      return wide ? atoi64(narrowed(*value.wideValue)) : atoi32(narrowed(*value.wideValue));
  }
}

// The floating reading of a primitive value (texts read as atof).
double floatingOf(const Data& value, Kind kind) {
  switch (kind) {
    case SDOValue::FloatKind:
      return value.floatValue;
    case SDOValue::DoubleKind:
      return value.doubleValue;
    case SDOValue::CStringKind:
    case SDOValue::ByteArrayKind:
      return std::atof(value.textValue->c_str());
    case SDOValue::StringKind:
      return std::atof(narrowed(*value.wideValue).c_str());
    default:
      return static_cast<double>(integralOf(value, kind, true));
  }
}

// Decimal or exponent text of a numeric or date value.
std::string numberText(const Data& value, Kind kind) {
  char text[64];
  switch (kind) {
    case SDOValue::LongKind:
      std::snprintf(text, sizeof text, "%" PRId64, value.longValue);
      break;
    case SDOValue::FloatKind:
      std::snprintf(text, sizeof text, "%.3e", static_cast<double>(value.floatValue));
      break;
    case SDOValue::DoubleKind:
      std::snprintf(text, sizeof text, "%.3e", value.doubleValue);
      break;
    default:
      std::snprintf(text, sizeof text, "%" PRId64, integralOf(value, kind, false));
      break;
  }
  return text;
}

// Writes the first min(size, max) elements of `text`; a size query (max 0 or no buffer)
// writes nothing and answers the size.
template <typename Out, typename Text, typename Convert>
unsigned int copyPrefix(const Text& text, Out* buffer, unsigned int max, Convert convert) {
  if (buffer == nullptr || max == 0) return static_cast<unsigned int>(text.size());
  unsigned int count = text.size() < max ? static_cast<unsigned int>(text.size()) : max;
  for (unsigned int i = 0; i < count; ++i) buffer[i] = convert(text[i]);
  return count;
}

// The buffer forms shared by convertToBytes and convertToString: `fromByte` turns a narrow
// character into an element of the buffer, `fromUnit` a 16-bit code unit.
// Dates are refused with `dateRefusal`.
template <typename Out>
unsigned int writeText(const Data& value, Kind kind, Out* buffer, unsigned int max,
                       Out (*fromByte)(char), Out (*fromUnit)(char16_t), const char* dateRefusal) {
  if (kind == SDOValue::DateKind) {
    SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("getString"), dateRefusal);
  }
  auto copyNarrow = [&](const std::string& text) -> unsigned int {
    if (buffer == nullptr || text.size() > max) return 0;
    for (size_t i = 0; i < text.size(); ++i) buffer[i] = fromByte(text[i]);
    return static_cast<unsigned int>(text.size());
  };
  switch (kind) {
    case SDOValue::BooleanKind:
      if (value.boolValue) return max > 3 ? copyNarrow("true") : 0;
      return max > 4 ? copyNarrow("false") : 0;
    case SDOValue::ByteKind:
      if (buffer == nullptr || max == 0) return 0;
      buffer[0] = fromByte(static_cast<char>(value.byteValue));
      return 1;
    case SDOValue::CharacterKind:
      if (buffer == nullptr || max == 0) return 0;
      buffer[0] = fromUnit(static_cast<char16_t>(value.charValue));
      return 1;
    case SDOValue::CStringKind:
    case SDOValue::ByteArrayKind:
      return copyPrefix(*value.textValue, buffer, max, fromByte);
    case SDOValue::StringKind:
      return copyPrefix(*value.wideValue, buffer, max, fromUnit);
    default:  // Short, Integer, Long, Float, Double: only when the whole text fits
      return copyNarrow(numberText(value, kind));
  }
}

char byteFromByte(char c) { return c; }
char byteFromUnit(char16_t u) { return static_cast<char>(u & 0xFF); }
wchar_t unitFromUnit(char16_t u) { return static_cast<wchar_t>(u); }

}  // namespace

bool SDODataConverter::convertToBoolean(const Data& value, Kind kind) {
  SDO_REQUIRE_PRIMITIVE(kind, "boolean", "SDODataConverter::convertToBoolean");
  switch (kind) {
    case SDOValue::FloatKind:
      return value.floatValue != 0.0f;
    case SDOValue::DoubleKind:
      return value.doubleValue != 0.0;
    case SDOValue::CStringKind:
    case SDOValue::ByteArrayKind:
      return *value.textValue == "true";
    case SDOValue::StringKind:
      return value.wideValue->size() > 3 && value.wideValue->compare(0, 4, u"true") == 0;
    default:
      return integralOf(value, kind, true) != 0;
  }
}

char SDODataConverter::convertToByte(const Data& value, Kind kind) {
  SDO_REQUIRE_PRIMITIVE(kind, "byte", "SDODataConverter::convertToByte");
  return static_cast<char>(integralOf(value, kind, false));
}

wchar_t SDODataConverter::convertToCharacter(const Data& value, Kind kind) {
  SDO_REQUIRE_PRIMITIVE(kind, "character", "SDODataConverter::convertToCharacter");
  switch (kind) {
    case SDOValue::CStringKind:
    case SDOValue::ByteArrayKind:
      return value.textValue->empty() ? 0 : widened((*value.textValue)[0]);
    case SDOValue::StringKind:
      return value.wideValue->empty() ? 0 : static_cast<wchar_t>((*value.wideValue)[0]);
    default:
      return codeUnit(integralOf(value, kind, false));
  }
}

short SDODataConverter::convertToShort(const Data& value, Kind kind) {
  SDO_REQUIRE_PRIMITIVE(kind, "short", "SDODataConverter::convertToShort");
  return static_cast<short>(integralOf(value, kind, false));
}

long SDODataConverter::convertToInteger(const Data& value, Kind kind) {
  SDO_REQUIRE_PRIMITIVE(kind, "long", "SDODataConverter::convertToInteger");
  return static_cast<int32_t>(integralOf(value, kind, false));
}

int64_t SDODataConverter::convertToLong(const Data& value, Kind kind) {
  SDO_REQUIRE_PRIMITIVE(kind, "int64_t", "SDODataConverter::convertToLong");
  return integralOf(value, kind, true);
}

float SDODataConverter::convertToFloat(const Data& value, Kind kind) {
  SDO_REQUIRE_PRIMITIVE(kind, "float", "SDODataConverter::convertToFloat");
  if (kind == SDOValue::BooleanKind) return value.boolValue ? 1.0f : 0.0f;
  // Rounded once: going through double first could round a 64-bit value twice.
  if (kind == SDOValue::LongKind) return static_cast<float>(value.longValue);
  return toFloat(floatingOf(value, kind));
}

long double SDODataConverter::convertToDouble(const Data& value, Kind kind) {
  SDO_REQUIRE_PRIMITIVE(kind, "double", "SDODataConverter::convertToDouble");
  if (kind == SDOValue::BooleanKind) return value.boolValue ? 1.0 : 0.0;
  return floatingOf(value, kind);
}

SDODate SDODataConverter::convertToDate(const Data& value, Kind kind) {
  SDO_REQUIRE_PRIMITIVE(kind, "SDODate", "SDODataConverter::convertToDate");
  switch (kind) {
    case SDOValue::BooleanKind:
    case SDOValue::CStringKind:
    case SDOValue::ByteArrayKind:
    case SDOValue::StringKind:
      SDO_THROW(SDOInvalidConversionException, SDO_QUOTED("SDODataConverter::convertToDate"),
                "Cannot get Date from object of type:", SDOValue::kindName(kind));
    default:
      return SDODate(static_cast<int32_t>(integralOf(value, kind, false)));
  }
}

std::string SDODataConverter::convertToSDOString(const Data& value, Kind kind) {
  SDO_REQUIRE_PRIMITIVE(kind, "String", "SDODataConverter::convertToSDOString");
  switch (kind) {
    case SDOValue::BooleanKind:
      return value.boolValue ? "true" : "false";
    case SDOValue::CStringKind:
    case SDOValue::ByteArrayKind:
      return *value.textValue;
    case SDOValue::StringKind:
      return narrowed(*value.wideValue);
    default:
      return numberText(value, kind);
  }
}

unsigned int SDODataConverter::convertToBytes(const Data& value, Kind kind, char* buffer,
                                              unsigned int max) {
  SDO_REQUIRE_PRIMITIVE(kind, "bytes", "SDODataConverter::convertToBytes");
  return writeText<char>(value, kind, buffer, max, byteFromByte, byteFromUnit,
                         "Conversion to bytes not implemented from type: SDODate");
}

unsigned int SDODataConverter::convertToString(const Data& value, Kind kind, wchar_t* buffer,
                                               unsigned int max) {
  SDO_REQUIRE_PRIMITIVE(kind, "String", "SDODataConverter::convertToString");
  return writeText<wchar_t>(value, kind, buffer, max, widened, unitFromUnit,
                            "Conversion to string not implemented from type: SDODate");
}

}  // namespace commonj::sdo

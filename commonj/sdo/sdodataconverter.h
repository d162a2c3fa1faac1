#pragma once

#include <cstdint>
#include <string>

#include "commonj/sdo/SDODate.h"
#include "commonj/sdo/SDOValue.h"

namespace commonj::sdo {

// The conversion rules between the kinds of SDOValue. Every operation takes the stored value
// and its kind; kinds outside Boolean..String (unset, null) are refused with
// SDOInvalidConversionException, and so are the conversions the rules do not provide.
class SDODataConverter {
 public:
  using Data = SDOValue::Data;
  using Kind = SDOValue::ValueKind;

  static bool convertToBoolean(const Data& value, Kind kind);
  static char convertToByte(const Data& value, Kind kind);
  // Returns a 16-bit code unit.
  static wchar_t convertToCharacter(const Data& value, Kind kind);
  static short convertToShort(const Data& value, Kind kind);
  // Returns a value in the 32-bit range.
  static long convertToInteger(const Data& value, Kind kind);
  static int64_t convertToLong(const Data& value, Kind kind);
  static float convertToFloat(const Data& value, Kind kind);
  static long double convertToDouble(const Data& value, Kind kind);
  // Refused for Boolean and the text kinds.
  static SDODate convertToDate(const Data& value, Kind kind);
  // Returns the value as narrow text (owned by the caller, as a value).
  static std::string convertToSDOString(const Data& value, Kind kind);
  // Write at most `max` elements (no terminating zero) and return the number written; texts
  // and bytes answer their length when max is 0 or the buffer is null. Refused for dates.
  static unsigned int convertToBytes(const Data& value, Kind kind, char* buffer, unsigned int max);
  static unsigned int convertToString(const Data& value, Kind kind, wchar_t* buffer,
                                      unsigned int max);
};

}  // namespace commonj::sdo

/*
 * Checks every scalar conversion of SDOValue against a table. Each row holds one stored value and,
 * for each of the ten targets, the text expected when that value is read with the matching getter.
 * readAs does the reading and turns each result into text. When a getter refuses, readAs checks
 * the exception's class, severity and function name, then returns "!" followed by the message. The
 * parameterized test runs once per row, named by the row's label, and compares all ten columns.
 * matrix() builds the rows once, so the instantiation's range, its names and the test bodies all
 * read the same vector.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/SDOValue.h"

namespace commonj::sdo {
namespace {

// Targets of the scalar conversions, in column order of the matrix below.
enum Target { Boolean, Byte, Character, Short, Integer, Long, Float, Double, Date, CString };
// This must equal the number of enumerators in Target, since CString is 9. It sizes
// refusingFunction and each row's expected array, and it bounds the loop in the test.
constexpr int TargetCount = 10;

// Function text each target records when it refuses.
const char* const refusingFunction[TargetCount] = {
    "\"SDODataConverter::convertToBoolean\"",   "\"SDODataConverter::convertToByte\"",
    "\"SDODataConverter::convertToCharacter\"", "\"SDODataConverter::convertToShort\"",
    "\"SDODataConverter::convertToInteger\"",   "\"SDODataConverter::convertToLong\"",
    "\"SDODataConverter::convertToFloat\"",     "\"SDODataConverter::convertToDouble\"",
    "\"SDODataConverter::convertToDate\"",      "\"SDODataConverter::convertToSDOString\""};

// The 64-byte buffer is far larger than any "%.9g" or "%.17g" rendering in the table; the longest,
// "1.0000000000000001e+300", has 23 characters.
std::string formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The value read as `target`, as text (floats "%.9g", doubles "%.17g", characters as their
// code), or "!" followed by the refusal's description.
std::string readAs(const SDOValue& value, int target) {
  // Only SDOInvalidConversionException is caught below, so any other exception escapes readAs and
  // fails the test as unexpected.
  try {
    switch (target) {
      case Boolean:
        // Booleans are written as words so this column reads the same way as the CString column,
        // which shows "true" and "false".
        return value.getBoolean() ? "true" : "false";
      case Byte:
        // The cast makes the byte print as a number, not a character. For example, ShortNegative
        // stores -300 = 0xFED4; its low byte 0xD4 is expected as "-44".
        return std::to_string(static_cast<int>(value.getByte()));
      case Character:
        // Widening to long prints the character's code. The table expects codes in 0..65535: the
        // byte -5 reads as 65531 (65536 - 5), and -300 reads as 65236.
        return std::to_string(static_cast<long>(value.getCharacter()));
      case Short:
        return std::to_string(value.getShort());
      case Integer:
        return std::to_string(value.getInteger());
      case Long:
        return std::to_string(value.getLong());
      case Float:
        // Nine significant digits are enough to tell any two floats apart. For example, 0x12345678
        // = 305419896 is expected as "305419904", the nearest float, which is a multiple of 32.
        return formatted("%.9g", value.getFloat());
      case Double:
        // The double getter returns a long double, since the rows store 1.5L and similar. It is
        // narrowed to double to match "%.17g", whose 17 digits show rounding: 2147483647.9 prints
        // as "2147483647.9000001".
        return formatted("%.17g", static_cast<double>(value.getDouble()));
      case Date:
        // A date is compared through its getTime() number, so a stored SDODate(-40000) is expected
        // as "-40000".
        return std::to_string(value.getDate().getTime());
      default:
        // Only the CString target reaches here, because every other enumerator has its own case.
        return value.getCString();
    }
  } catch (const SDOInvalidConversionException& e) {
    // Every refusal must come with this class name, severity 1, and the function text that
    // refusingFunction lists for the target being read.
    EXPECT_STREQ(e.getClassName(), "SDOInvalidConversionException");
    EXPECT_STREQ(e.getFunctionName(), refusingFunction[target]);
    EXPECT_EQ(e.getSeverity(), 1);
    // The "!" prefix keeps a refusal's text apart from any value text that a conversion could
    // produce.
    return std::string("!") + e.getMessageText();
  }
}

// One table row. Entries in expected are indexed by Target, so their order must follow the enum.
struct MatrixRow {
  const char* label;
  SDOValue value;
  std::array<const char*, TargetCount> expected;
};

// Fills all ten columns with refusals, adding the stored type's name by string-literal
// concatenation. The unset row and the null row both use it, with "No Such Type".
#define REFUSED_ALL(name)                                                \
  {                                                                      \
    "!Invalid conversion to boolean from SDOValue of type: " name,       \
        "!Invalid conversion to byte from SDOValue of type: " name,      \
        "!Invalid conversion to character from SDOValue of type: " name, \
        "!Invalid conversion to short from SDOValue of type: " name,     \
        "!Invalid conversion to long from SDOValue of type: " name,      \
        "!Invalid conversion to int64_t from SDOValue of type: " name,   \
        "!Invalid conversion to float from SDOValue of type: " name,     \
        "!Invalid conversion to double from SDOValue of type: " name,    \
        "!Invalid conversion to SDODate from SDOValue of type: " name,   \
        "!Invalid conversion to String from SDOValue of type: " name     \
  }

// These arrays hold terminators, but the rows pass explicit lengths: 4 and 7, and 0 for WideEmpty,
// which reuses wideTrue.
const wchar_t wideTrue[] = L"true";
const wchar_t wideTrueAndMore[] = L"truexyz";
const wchar_t wideCapital[] = L"True";
// A blank, '4' with a high byte set (narrows to '4') and '2'.
const wchar_t wideNumber[] = {L' ', static_cast<wchar_t>(0x0134), L'2', 0};
// A character beyond 16 bits keeps its low 16 bits (0xF641, narrowing to 'A').
const wchar_t wideWide[] = {static_cast<wchar_t>(0x1F641), 0};

// Stored value x target -> value read, or the refusal's description.
//                                  boolean  byte   char     short    integer  long
//                                  float    double date     cstring
const std::vector<MatrixRow>& matrix() {
  // This function-local static is built on first use and lives for the whole run. The table's
  // patterns: narrower integer targets keep the low bits (0x12345678 reads as byte 120 = 0x78 and
  // short 22136 = 0x5678; 4294967297 = 2^32 + 1 reads as 1). Doubles outside the int or int64
  // range read as the lowest value. Texts are parsed from their leading number and saturate at
  // each bound.
  static const std::vector<MatrixRow> rows = {
      {"Unset", SDOValue(), REFUSED_ALL("No Such Type")},
      {"Null", SDOValue::nullValue, REFUSED_ALL("No Such Type")},
      {"BooleanTrue",
       SDOValue(true),
       {"true", "1", "1", "1", "1", "1", "1", "1", "!Cannot get Date from object of type:Boolean",
        "true"}},
      {"BooleanFalse",
       SDOValue(false),
       {"false", "0", "0", "0", "0", "0", "0", "0", "!Cannot get Date from object of type:Boolean",
        "false"}},
      {"ByteNegative",
       SDOValue(static_cast<char>(-5)),
       {"true", "-5", "65531", "-5", "-5", "-5", "-5", "-5", "-5", "-5"}},
      {"CharacterHigh",
       SDOValue(static_cast<wchar_t>(0xFFFE)),
       {"true", "-2", "65534", "-2", "65534", "65534", "65534", "65534", "65534", "65534"}},
      {"ShortNegative",
       SDOValue(static_cast<short>(-300)),
       {"true", "-44", "65236", "-300", "-300", "-300", "-300", "-300", "-300", "-300"}},
      {"Integer",
       SDOValue(0x12345678L),
       {"true", "120", "22136", "22136", "305419896", "305419896", "305419904", "305419896",
        "305419896", "305419896"}},
      {"IntegerMinusOne",
       SDOValue(-1L),
       {"true", "-1", "65535", "-1", "-1", "-1", "-1", "-1", "-1", "-1"}},
      {"IntegerKeepsLow32Bits",
       SDOValue(0x100000005L),
       {"true", "5", "5", "5", "5", "5", "5", "5", "5", "5"}},
      {"LongBeyond32Bits",
       SDOValue(4294967297LL),
       {"true", "1", "1", "1", "1", "4294967297", "4.2949673e+09", "4294967297", "1",
        "4294967297"}},
      {"LongRoundsOnceToFloat",
       SDOValue(4611686293305294849LL),
       {"true", "1", "1", "1", "1", "4611686293305294849", "4.61168657e+18",
        "4.6116862933052948e+18", "1", "4611686293305294849"}},
      {"FloatNegative",
       SDOValue(-2.75f),
       {"true", "-2", "65534", "-2", "-2", "-2", "-2.75", "-2.75", "-2", "-2.750e+00"}},
      {"FloatBeyond32Bits",
       SDOValue(3e9f),
       {"true", "0", "0", "0", "-2147483648", "3000000000", "3e+09", "3000000000", "-2147483648",
        "3.000e+09"}},
      {"DoubleHalf",
       SDOValue(1.5L),
       {"true", "1", "1", "1", "1", "1", "1.5", "1.5", "1", "1.500e+00"}},
      {"DoubleZero",
       SDOValue(0.0L),
       {"false", "0", "0", "0", "0", "0", "0", "0", "0", "0.000e+00"}},
      {"DoubleHuge",
       SDOValue(1e300L),
       {"true", "0", "0", "0", "-2147483648", "-9223372036854775808", "inf",
        "1.0000000000000001e+300", "-2147483648", "1.000e+300"}},
      // Doubles just inside and at the bounds of truncation: outside, the lowest value.
      {"DoubleIntegerMax",
       SDOValue(2147483647.0L),
       {"true", "-1", "65535", "-1", "2147483647", "2147483647", "2.14748365e+09", "2147483647",
        "2147483647", "2.147e+09"}},
      {"DoubleBelowIntegerLimit",
       SDOValue(2147483647.9L),
       {"true", "-1", "65535", "-1", "2147483647", "2147483647", "2.14748365e+09",
        "2147483647.9000001", "2147483647", "2.147e+09"}},
      {"DoubleIntegerLimit",
       SDOValue(2147483648.0L),
       {"true", "0", "0", "0", "-2147483648", "2147483648", "2.14748365e+09", "2147483648",
        "-2147483648", "2.147e+09"}},
      {"DoubleIntegerMinFraction",
       SDOValue(-2147483648.9L),
       {"true", "0", "0", "0", "-2147483648", "-2147483648", "-2.14748365e+09",
        "-2147483648.9000001", "-2147483648", "-2.147e+09"}},
      {"DoubleBelowIntegerMinLimit",
       SDOValue(-2147483649.0L),
       {"true", "0", "0", "0", "-2147483648", "-2147483649", "-2.14748365e+09", "-2147483649",
        "-2147483648", "-2.147e+09"}},
      {"DoubleBelowLongLimit",
       SDOValue(9223372036854774784.0L),
       {"true", "0", "0", "0", "-2147483648", "9223372036854774784", "9.22337204e+18",
        "9.2233720368547748e+18", "-2147483648", "9.223e+18"}},
      {"DoubleLongLimit",
       SDOValue(9223372036854775808.0L),
       {"true", "0", "0", "0", "-2147483648", "-9223372036854775808", "9.22337204e+18",
        "9.2233720368547758e+18", "-2147483648", "9.223e+18"}},
      {"Date",
       SDOValue(SDODate(-40000)),
       {"true", "-64", "25536", "25536", "-40000", "-40000", "-40000", "-40000", "-40000",
        "-40000"}},
      {"CStringNumber",
       SDOValue(std::string("  -12abc")),
       {"false", "-12", "32", "-12", "-12", "-12", "-12", "-12",
        "!Cannot get Date from object of type:String", "  -12abc"}},
      {"CStringTrue",
       SDOValue(std::string("true")),
       {"true", "0", "116", "0", "0", "0", "0", "0", "!Cannot get Date from object of type:String",
        "true"}},
      {"CStringTrueBlank",
       SDOValue(std::string("true ")),
       {"false", "0", "116", "0", "0", "0", "0", "0", "!Cannot get Date from object of type:String",
        "true "}},
      {"CStringBeyond32Bits",
       SDOValue(std::string("99999999999")),
       {"false", "-1", "57", "-1", "2147483647", "99999999999", "9.9999998e+10", "99999999999",
        "!Cannot get Date from object of type:String", "99999999999"}},
      // Texts just below, at and beyond each bound of the 32-bit and 64-bit readings: they
      // saturate at the bound.
      {"CStringBelowIntegerMax",
       SDOValue(std::string("2147483646")),
       {"false", "-2", "50", "-2", "2147483646", "2147483646", "2.14748365e+09", "2147483646",
        "!Cannot get Date from object of type:String", "2147483646"}},
      {"CStringIntegerMax",
       SDOValue(std::string("2147483647")),
       {"false", "-1", "50", "-1", "2147483647", "2147483647", "2.14748365e+09", "2147483647",
        "!Cannot get Date from object of type:String", "2147483647"}},
      {"CStringAboveIntegerMax",
       SDOValue(std::string("2147483648")),
       {"false", "-1", "50", "-1", "2147483647", "2147483648", "2.14748365e+09", "2147483648",
        "!Cannot get Date from object of type:String", "2147483648"}},
      {"CStringAboveIntegerMin",
       SDOValue(std::string("-2147483647")),
       {"false", "1", "45", "1", "-2147483647", "-2147483647", "-2.14748365e+09", "-2147483647",
        "!Cannot get Date from object of type:String", "-2147483647"}},
      {"CStringIntegerMin",
       SDOValue(std::string("-2147483648")),
       {"false", "0", "45", "0", "-2147483648", "-2147483648", "-2.14748365e+09", "-2147483648",
        "!Cannot get Date from object of type:String", "-2147483648"}},
      {"CStringBelowIntegerMin",
       SDOValue(std::string("-2147483649")),
       {"false", "0", "45", "0", "-2147483648", "-2147483649", "-2.14748365e+09", "-2147483649",
        "!Cannot get Date from object of type:String", "-2147483649"}},
      {"CStringLongMax",
       SDOValue(std::string("9223372036854775807")),
       {"false", "-1", "57", "-1", "2147483647", "9223372036854775807", "9.22337204e+18",
        "9.2233720368547758e+18", "!Cannot get Date from object of type:String",
        "9223372036854775807"}},
      {"CStringAboveLongMax",
       SDOValue(std::string("9223372036854775808")),
       {"false", "-1", "57", "-1", "2147483647", "9223372036854775807", "9.22337204e+18",
        "9.2233720368547758e+18", "!Cannot get Date from object of type:String",
        "9223372036854775808"}},
      {"CStringLongMin",
       SDOValue(std::string("-9223372036854775808")),
       {"false", "0", "45", "0", "-2147483648", "-9223372036854775808", "-9.22337204e+18",
        "-9.2233720368547758e+18", "!Cannot get Date from object of type:String",
        "-9223372036854775808"}},
      {"CStringBelowLongMin",
       SDOValue(std::string("-9223372036854775809")),
       {"false", "0", "45", "0", "-2147483648", "-9223372036854775808", "-9.22337204e+18",
        "-9.2233720368547758e+18", "!Cannot get Date from object of type:String",
        "-9223372036854775809"}},
      {"CStringHighByte",
       SDOValue(std::string("\xE9x")),
       {"false", "0", "65513", "0", "0", "0", "0", "0",
        "!Cannot get Date from object of type:String", "\xE9x"}},
      {"CStringEmpty",
       SDOValue(std::string()),
       {"false", "0", "0", "0", "0", "0", "0", "0", "!Cannot get Date from object of type:String",
        ""}},
      {"Bytes",
       SDOValue("\x80z", 2),
       {"false", "0", "65408", "0", "0", "0", "0", "0",
        "!Cannot get Date from object of type:Bytes", "\x80z"}},
      {"BytesTrue",
       SDOValue("true", 4),
       {"true", "0", "116", "0", "0", "0", "0", "0", "!Cannot get Date from object of type:Bytes",
        "true"}},
      {"WideTrue",
       SDOValue(wideTrue, 4),
       {"true", "0", "116", "0", "0", "0", "0", "0", "!Cannot get Date from object of type:String",
        "true"}},
      {"WideTrueAndMore",
       SDOValue(wideTrueAndMore, 7),
       {"true", "0", "116", "0", "0", "0", "0", "0", "!Cannot get Date from object of type:String",
        "truexyz"}},
      {"WideCapitalTrue",
       SDOValue(wideCapital, 4),
       {"false", "0", "84", "0", "0", "0", "0", "0", "!Cannot get Date from object of type:String",
        "True"}},
      {"WideNumberNarrowed",
       SDOValue(wideNumber, 3),
       {"false", "42", "32", "42", "42", "42", "42", "42",
        "!Cannot get Date from object of type:String", " 42"}},
      {"WideBeyond16Bits",
       SDOValue(wideWide, 1),
       {"false", "0", "63041", "0", "0", "0", "0", "0",
        "!Cannot get Date from object of type:String", "A"}},
      {"WideEmpty",
       SDOValue(wideTrue, 0),
       {"false", "0", "0", "0", "0", "0", "0", "0", "!Cannot get Date from object of type:String",
        ""}},
  };
  // The returned reference stays valid, because the vector is static.
  return rows;
}

// The parameter is the index of a row in matrix().
class ConversionMatrixTest : public testing::TestWithParam<size_t> {};

TEST_P(ConversionMatrixTest, ReadsEveryTarget) {
  const MatrixRow& row = matrix()[GetParam()];
  for (int target = 0; target < TargetCount; ++target) {
    // The target index is attached to any failure inside the loop, so the message shows which
    // column differs.
    SCOPED_TRACE(target);
    EXPECT_EQ(readAs(row.value, target), row.expected[target]);
  }
}

// This creates one test instance per row. The name generator uses each row's label, so labels must
// be unique and may contain only letters, digits and underscores, as googletest requires.
INSTANTIATE_TEST_SUITE_P(Matrix, ConversionMatrixTest, testing::Range<size_t>(0, matrix().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                           return std::string(matrix()[info.param].label);
                         });

}  // namespace
}  // namespace commonj::sdo

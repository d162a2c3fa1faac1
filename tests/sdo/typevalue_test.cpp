/*
 * Tests how TypeImpl's value-buffer functions store and read scalar values for the commonj.sdo
 * types. Each setter allocates a block in the caller's buffer pointer and returns its length. The
 * getters take that block and length back and convert it to the asked-for kind, refusing
 * conversions the type does not allow. Table-driven suites cover setters, refusals, scalar getters
 * and bounded text output. The last tests cover null buffers and the SDOValue overloads.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/SDOValue.h"
#include "commonj/sdo/typeimpl.h"
#include "sdo/expect_raises.h"

using commonj::sdo::SDODate;
using commonj::sdo::SDOValue;
using commonj::sdo::TypeImpl;

namespace {

// A value buffer that frees itself.
struct Buffer {
  // releaseBuffer takes the address of the block. Refusal tests leave the block null, so it also
  // runs on a null block.
  ~Buffer() { TypeImpl::releaseBuffer(&block); }
  void* block = nullptr;
};

// getCString allocates the text and passes it out. The caller frees it with delete[] after copying
// it into the result.
std::string cString(const TypeImpl& type, const void* block, unsigned int length) {
  char* text = nullptr;
  type.getCString(block, length, &text);
  std::string result(text);
  delete[] text;
  return result;
}

using Setter = std::function<unsigned int(const TypeImpl&, void**)>;

// One setter applied to a buffer of a commonj.sdo type: the length it reports and the text
// the stored representation reads back as.
struct SetterCase {
  const char* label;
  const char* typeName;
  Setter set;
  // The length the setter returns: 4 for Integer-like types, 8 for Long and Double, and the
  // character count for text.
  unsigned int length;
  const char* text;
};

class ValueBufferSetterTest : public ::testing::TestWithParam<SetterCase> {};

TEST_P(ValueBufferSetterTest, StoresTheTypesRepresentation) {
  const SetterCase& c = GetParam();
  TypeImpl type("commonj.sdo", c.typeName);
  Buffer buffer;
  // The reported length is passed back to getCString, which reads the buffer with it.
  EXPECT_EQ(c.set(type, &buffer.block), c.length);
  EXPECT_EQ(cString(type, buffer.block, c.length), c.text);
}

// Wraps one TypeImpl call into a Setter, with t for the type and b for the buffer pointer.
#define SETTER(call) [](const TypeImpl& t, void** b) { return t.call; }

// Examples: 0xFF as a byte sign-extends to -1, while 0xFFFF as a character stays 65535. 2^32+1
// keeps only its low 32 bits, 1. -2.7 truncates to -2, and 1e30 saturates to 2147483647. Narrow
// text skips leading spaces and stops at the first non-digit ("  -12abc" gives -12). Only the
// exact lowercase "true" is true. A wide or byte count limits what is read ("123456" with 3 gives
// 123). A count past a std::string's size is clamped to it.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueBufferSetterTest,
    ::testing::Values(
        SetterCase{"BoolToText", "String", SETTER(setBoolean(b, true)), 4, "true"},
        SetterCase{"BoolToBytes", "Bytes", SETTER(setBoolean(b, false)), 5, "false"},
        SetterCase{"BoolToInteger", "Integer", SETTER(setBoolean(b, true)), 4, "1"},
        SetterCase{"BoolToLong", "Long", SETTER(setBoolean(b, true)), 8, "1"},
        SetterCase{"IntToText", "BigDecimal", SETTER(setInteger(b, -42)), 3, "-42"},
        SetterCase{"IntToBytes", "Bytes", SETTER(setInteger(b, -42)), 3, "-42"},
        SetterCase{"IntToBoolean", "Boolean", SETTER(setInteger(b, 7)), 4, "true"},
        SetterCase{"IntToLong", "Long", SETTER(setInteger(b, -5)), 8, "-5"},
        SetterCase{"IntToDouble", "Double", SETTER(setInteger(b, 3)), 8, "3.000e+00"},
        SetterCase{"IntToFloat", "Float", SETTER(setInteger(b, 2)), 4, "2.000e+00"},
        SetterCase{"ByteSignExtends", "Integer", SETTER(setByte(b, '\xFF')), 4, "-1"},
        SetterCase{"CharacterZeroExtends", "Integer", SETTER(setCharacter(b, L'\xFFFF')), 4,
                   "65535"},
        SetterCase{"LongLongLow32", "Integer", SETTER(setLongLong(b, (int64_t{1} << 32) + 1)), 4,
                   "1"},
        SetterCase{"LongLongToText", "String", SETTER(setLongLong(b, int64_t{1} << 40)), 13,
                   "1099511627776"},
        SetterCase{"FloatTruncates", "Integer", SETTER(setFloat(b, -2.7F)), 4, "-2"},
        SetterCase{"DoubleTo64", "Long", SETTER(setLongDouble(b, 1e10L)), 8, "10000000000"},
        SetterCase{"DoubleSaturates", "Integer", SETTER(setLongDouble(b, 1e30L)), 4, "2147483647"},
        SetterCase{"DateToShort", "Short", SETTER(setDate(b, SDODate(77))), 4, "77"},
        SetterCase{"NarrowAtoi", "Integer", SETTER(setString(b, "  -12abc")), 4, "-12"},
        SetterCase{"NarrowNoDigits", "Integer", SETTER(setString(b, "abc")), 4, "0"},
        SetterCase{"NarrowTrue", "Boolean", SETTER(setString(b, "true")), 4, "true"},
        SetterCase{"NarrowTrueCase", "Boolean", SETTER(setString(b, "True")), 4, "false"},
        SetterCase{"NarrowLong", "Long", SETTER(setString(b, std::string("-12"))), 8, "-12"},
        SetterCase{"NarrowAtof", "Double", SETTER(setString(b, "1.5")), 8, "1.500e+00"},
        SetterCase{"NarrowToText", "URI", SETTER(setString(b, "a/b")), 3, "a/b"},
        SetterCase{"NullNarrowIsEmpty", "String", SETTER(setString(b, nullptr)), 0, ""},
        SetterCase{"WideFirstCharacter", "Character", SETTER(setString(b, L"xyz", 3)), 4, "120"},
        SetterCase{"WideNoCharacter", "Byte", SETTER(setString(b, L"xyz", 0)), 4, "0"},
        SetterCase{"WideTrue", "Boolean", SETTER(setString(b, L"true", 4)), 4, "true"},
        SetterCase{"WideTrueTooLong", "Boolean", SETTER(setString(b, L"true!", 5)), 4, "false"},
        SetterCase{"WideToBytes", "Bytes", SETTER(setString(b, L"ab", 2)), 2, "ab"},
        SetterCase{"WideCounted", "Short", SETTER(setString(b, L"123456", 3)), 4, "123"},
        SetterCase{"BytesFirstByte", "Byte", SETTER(setBytes(b, "\xFF", 1)), 4, "-1"},
        SetterCase{"BytesCounted", "Long", SETTER(setBytes(b, "-90000000000x", 12)), 8,
                   "-90000000000"},
        SetterCase{"BytesToText", "String", SETTER(setBytes(b, std::string("abc"), 2)), 2, "ab"},
        SetterCase{"BytesStringClamped", "Bytes", SETTER(setBytes(b, std::string("ab"), 9)), 2,
                   "ab"}),
    [](const ::testing::TestParamInfo<SetterCase>& info) { return info.param.label; });

// Refusals name the type; the buffer keeps its old block.
struct RefusalCase {
  const char* typeName;
  Setter set;
  // The prefix of the message; the test appends the type name.
  const char* message;
  const char* function;
};

class ValueBufferRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// The buffer starts null and must still be null after the refusal.
TEST_P(ValueBufferRefusalTest, RefusesAndLeavesTheBuffer) {
  const RefusalCase& c = GetParam();
  TypeImpl type("commonj.sdo", c.typeName);
  Buffer buffer;
  void* before = buffer.block;
  EXPECT_SDO_RAISES(SDOInvalidConversionException, c.set(type, &buffer.block),
                    std::string(c.message) + c.typeName, c.function);
  EXPECT_EQ(buffer.block, before);
}

// setShort is refused under the Integer text and setInteger's name. DataObject, ChangeSummary and
// OpenDataObject refuse scalar setters, and Date refuses booleans and texts.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueBufferRefusalTest,
    ::testing::Values(RefusalCase{"Date", SETTER(setBoolean(b, true)),
                                  "Cannot set Boolean on object of type:", "\"setBoolean\""},
                      RefusalCase{"Float", SETTER(setBoolean(b, true)),
                                  "Cannot set Boolean on object of type:", "\"setBoolean\""},
                      RefusalCase{"String", SETTER(setFloat(b, 1.0F)),
                                  "Cannot set Float on object of type:", "\"setFloat\""},
                      RefusalCase{"Bytes", SETTER(setLongDouble(b, 1.0L)),
                                  "Cannot set Long Double on object of type:", "\"setLongDouble\""},
                      RefusalCase{"DataObject", SETTER(setInteger(b, 1)),
                                  "Cannot set Integer on object of type:", "\"setInteger\""},
                      RefusalCase{"ChangeSummary", SETTER(setShort(b, 1)),
                                  "Cannot set Integer on object of type:", "\"setInteger\""},
                      RefusalCase{"OpenDataObject", SETTER(setLongLong(b, 1)),
                                  "Cannot set LongLong on object of type:", "\"setLongLong\""},
                      RefusalCase{"Boolean", SETTER(setDate(b, SDODate(1))),
                                  "Cannot set Date on object of type:", "\"setDate\""},
                      RefusalCase{"DataObject", SETTER(setString(b, "1")),
                                  "Cannot set CString on object of type:", "\"setString\""},
                      RefusalCase{"Date", SETTER(setString(b, L"1", 1)),
                                  "Cannot set String on object of type:", "\"setString\""},
                      RefusalCase{"Double", SETTER(setBytes(b, "1", 1)),
                                  "Cannot set Bytes on object of type:", "\"setBytes\""}));

// Scalar getters over buffers made by a setter.
struct GetterCase {
  const char* label;
  const char* typeName;
  Setter set;
  // Returns the getter's result as std::to_string text, so results of any numeric type compare the
  // same way.
  std::function<std::string(const TypeImpl&, const void*, unsigned int)> get;
  std::string expected;
};

class ValueBufferGetterTest : public ::testing::TestWithParam<GetterCase> {};

TEST_P(ValueBufferGetterTest, ReadsTheRepresentation) {
  const GetterCase& c = GetParam();
  TypeImpl type("commonj.sdo", c.typeName);
  Buffer buffer;
  const unsigned int length = c.set(type, &buffer.block);
  EXPECT_EQ(c.get(type, buffer.block, length), c.expected);
}

// std::to_string turns each getter's return type into text.
#define GETTER(call) \
  [](const TypeImpl& t, const void* v, unsigned int n) { return std::to_string(t.call); }

// Text starting with "true" reads as true ("true!" does; "tru" does not). "300" as a byte keeps
// the low 8 bits: 300-256=44. Text reaches getLongLong only as 32 bits, so -9000000000 saturates
// to -2147483648, while Bytes keeps it whole. In LongRoundsOnceToFloat, floats near 2^62 are 2^39
// apart, and 2^62+2^38+1 is just past half-way, so one rounding gives 2^62+2^39. Going through
// double would first give the tie 2^62+2^38, which rounds to even 2^62.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueBufferGetterTest,
    ::testing::Values(
        GetterCase{"TextTruePrefix", "String", SETTER(setString(b, "true!")),
                   GETTER(getBoolean(v, n)), "1"},
        GetterCase{"TextTooShort", "String", SETTER(setString(b, "tru")), GETTER(getBoolean(v, n)),
                   "0"},
        GetterCase{"BytesTrue", "Bytes", SETTER(setString(b, "true")), GETTER(getBoolean(v, n)),
                   "1"},
        GetterCase{"DoubleTruth", "Double", SETTER(setLongDouble(b, 0.25L)),
                   GETTER(getBoolean(v, n)), "1"},
        GetterCase{"TextByteLow8", "String", SETTER(setString(b, "300")), GETTER(getByte(v, n)),
                   "44"},
        GetterCase{"BytesCharacterSigned", "Bytes", SETTER(setBytes(b, "\xFF", 1)),
                   GETTER(getCharacter(v, n)), "65535"},
        GetterCase{"TextCharacter", "String", SETTER(setString(b, "A")), GETTER(getCharacter(v, n)),
                   "65"},
        GetterCase{"LongShortLow16", "Long", SETTER(setLongLong(b, 65537)), GETTER(getShort(v, n)),
                   "1"},
        GetterCase{"LongIntegerLow32", "Long", SETTER(setLongLong(b, (int64_t{1} << 32) + 5)),
                   GETTER(getInteger(v, n)), "5"},
        GetterCase{"TextIntegerSaturates", "String", SETTER(setString(b, "99999999999")),
                   GETTER(getInteger(v, n)), "2147483647"},
        GetterCase{"BytesLongLong", "Bytes", SETTER(setString(b, "-9000000000")),
                   GETTER(getLongLong(v, n)), "-9000000000"},
        GetterCase{"TextLongLongIs32Bit", "String", SETTER(setString(b, "-9000000000")),
                   GETTER(getLongLong(v, n)), "-2147483648"},
        GetterCase{"TextFloat", "String", SETTER(setString(b, "2.5")), GETTER(getFloat(v, n)),
                   std::to_string(2.5F)},
        GetterCase{"LongRoundsOnceToFloat", "Long",
                   SETTER(setLongLong(b, (int64_t{1} << 62) + (int64_t{1} << 38) + 1)),
                   GETTER(getFloat(v, n)), std::to_string(0x1.000002p62F)},
        GetterCase{"IntegerDouble", "Integer", SETTER(setInteger(b, -3)),
                   GETTER(getLongDouble(v, n)), std::to_string(-3.0L)},
        GetterCase{"LongDateLow32", "Long", SETTER(setLongLong(b, (int64_t{1} << 32) + 7)),
                   GETTER(getDate(v, n).getTime()), "7"},
        GetterCase{"FloatDateTruncated", "Float", SETTER(setFloat(b, 9.9F)),
                   GETTER(getDate(v, n).getTime()), "9"},
        // Floating values beyond the target's range saturate instead of wrapping.
        GetterCase{"DoubleIntegerSaturates", "Double", SETTER(setLongDouble(b, 3e9L)),
                   GETTER(getInteger(v, n)), "2147483647"},
        GetterCase{"FloatShortSaturates", "Float", SETTER(setFloat(b, -1e6F)),
                   GETTER(getShort(v, n)), "-32768"},
        GetterCase{"DoubleByteSaturates", "Double", SETTER(setLongDouble(b, 1e30L)),
                   GETTER(getByte(v, n)), "127"}),
    [](const ::testing::TestParamInfo<GetterCase>& info) { return info.param.label; });

// A null block gives zero or false from every getter. The text forms are "0" for Integer, "" for
// Date and "false" for Boolean.
TEST(ValueBufferGetterTest, NullBufferGivesZeroResults) {
  TypeImpl integer("commonj.sdo", "Integer");
  EXPECT_FALSE(integer.getBoolean(nullptr, 0));
  EXPECT_EQ(integer.getByte(nullptr, 0), 0);
  EXPECT_EQ(integer.getCharacter(nullptr, 0), 0);
  EXPECT_EQ(integer.getShort(nullptr, 0), 0);
  EXPECT_EQ(integer.getInteger(nullptr, 0), 0);
  EXPECT_EQ(integer.getLongLong(nullptr, 0), 0);
  EXPECT_EQ(integer.getFloat(nullptr, 0), 0.0F);
  EXPECT_EQ(integer.getLongDouble(nullptr, 0), 0.0L);
  EXPECT_EQ(integer.getDate(nullptr, 0).getTime(), 0);
  wchar_t wide[4];
  EXPECT_EQ(integer.getString(nullptr, 0, wide, 4), 0u);
  EXPECT_EQ(cString(integer, nullptr, 0), "0");
  EXPECT_EQ(cString(TypeImpl("commonj.sdo", "Date"), nullptr, 0), "");
  EXPECT_EQ(cString(TypeImpl("commonj.sdo", "Boolean"), nullptr, 0), "false");
}

TEST(ValueBufferGetterTest, GetterRefusals) {
  TypeImpl bytes("commonj.sdo", "Bytes");
  TypeImpl text("commonj.sdo", "String");
  TypeImpl boolean("commonj.sdo", "Boolean");
  TypeImpl object("commonj.sdo", "DataObject");
  TypeImpl summary("commonj.sdo", "ChangeSummary");
  // A 4-byte block, matching the length 4 most calls pass.
  const int32_t block = 1;
  EXPECT_SDO_RAISES(SDOInvalidConversionException, bytes.getShort(&block, 4),
                    "Cannot get Short from object of type:Bytes", "\"getShort\"");
  EXPECT_SDO_RAISES(SDOInvalidConversionException, text.getDate(&block, 0),
                    "Cannot get Date from object of type:String", "\"getDate\"");
  EXPECT_SDO_RAISES(SDOInvalidConversionException, boolean.getDate(&block, 4),
                    "Cannot get Date from object of type:Boolean", "\"getDate\"");
  // getInteger on DataObject reports the Long text and the getLong function name. getLongDouble
  // has its own message for data objects.
  EXPECT_SDO_RAISES(SDOInvalidConversionException, object.getInteger(&block, 4),
                    "Cannot get Long from object of type:DataObject", "\"getLong\"");
  EXPECT_SDO_RAISES(SDOInvalidConversionException, object.getLongLong(&block, 4),
                    "Cannot get Long Long from object of type:DataObject", "\"getLongLong\"");
  EXPECT_SDO_RAISES(SDOInvalidConversionException, object.getLongDouble(&block, 4),
                    "Not implemented on data object", "\"getLongDouble\"");
  EXPECT_SDO_RAISES(SDOInvalidConversionException, summary.getLongDouble(&block, 4),
                    "Cannot get LongDouble from object of type:ChangeSummary", "\"getLongDouble\"");
  EXPECT_SDO_RAISES(SDOInvalidConversionException, summary.getFloat(&block, 4),
                    "Cannot get Float from object of type:ChangeSummary", "\"getFloat\"");
}

// Text getters: what a buffer writes into max elements (narrow and wide agree).
struct TextCase {
  const char* label;
  const char* typeName;
  Setter set;
  unsigned int max;
  const char* expected;
};

class ValueBufferTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ValueBufferTextTest, WritesWithinMax) {
  const TextCase& c = GetParam();
  TypeImpl type("commonj.sdo", c.typeName);
  Buffer buffer;
  const unsigned int length = c.set(type, &buffer.block);
  // Both outputs are prefilled with '#' so the test can check that nothing is written at or past
  // the returned count, not even a terminator.
  std::string narrow(64, '#');
  std::wstring wide(64, L'#');
  const unsigned int narrowCount = type.getBytes(buffer.block, length, &narrow[0], c.max);
  const unsigned int wideCount = type.getString(buffer.block, length, &wide[0], c.max);
  EXPECT_EQ(narrow.substr(0, narrowCount), c.expected);
  EXPECT_EQ(narrow[narrowCount], '#');
  EXPECT_EQ(wideCount, narrowCount);
  EXPECT_EQ(std::string(wide.begin(), wide.begin() + wideCount), c.expected);
  std::string replaced = "old";
  // The std::string overload replaces the old contents and returns the same count as the array
  // form.
  EXPECT_EQ(type.getBytes(buffer.block, length, replaced, c.max), narrowCount);
  EXPECT_EQ(replaced, c.expected);
}

// Boolean, integer and floating values are written whole or not at all: when max is too small the
// count is 0. "true" needs 4 and "false" needs 5. Text and Bytes values are cut to max. A Double
// needs max 32 even though "1.500e+00" is 9 characters.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueBufferTextTest,
    ::testing::Values(
        TextCase{"TrueNeedsFour", "Boolean", SETTER(setBoolean(b, true)), 3, ""},
        TextCase{"TrueFits", "Boolean", SETTER(setBoolean(b, true)), 4, "true"},
        TextCase{"FalseNeedsFive", "Boolean", SETTER(setBoolean(b, false)), 4, ""},
        TextCase{"FalseFits", "Boolean", SETTER(setBoolean(b, false)), 5, "false"},
        TextCase{"ByteOne", "Byte", SETTER(setByte(b, 'q')), 1, "q"},
        TextCase{"CharacterOne", "Character", SETTER(setCharacter(b, L'z')), 9, "z"},
        TextCase{"TextCut", "String", SETTER(setString(b, "abc")), 2, "ab"},
        TextCase{"BytesCut", "Bytes", SETTER(setString(b, "abc")), 2, "ab"},
        TextCase{"IntegerTooLong", "Integer", SETTER(setInteger(b, 12345)), 4, ""},
        TextCase{"IntegerFits", "Integer", SETTER(setInteger(b, 12345)), 5, "12345"},
        TextCase{"LongFits", "Long", SETTER(setLongLong(b, -9000000000)), 11, "-9000000000"},
        TextCase{"DoubleNeeds32", "Double", SETTER(setLongDouble(b, 1.5L)), 31, ""},
        TextCase{"DoubleFits", "Double", SETTER(setLongDouble(b, 1.5L)), 32, "1.500e+00"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.label; });

TEST(ValueBufferTextTest, BytesWidenWithTheirSign) {
  TypeImpl bytes("commonj.sdo", "Bytes");
  Buffer buffer;
  const unsigned int length = bytes.setBytes(&buffer.block, "\xFF", 1);
  wchar_t wide[2] = {0, 0};
  EXPECT_EQ(bytes.getString(buffer.block, length, wide, 2), 1u);
  // The signed byte 0xFF widens with its sign to the wide character 0xFFFF.
  EXPECT_EQ(wide[0], 0xFFFF);
}

// A Date refuses string and byte output, yet getCString gives its number, "5". A DataObject
// refuses getString, but getBytes writes 8 characters when max is 9 and nothing when max is 8.
TEST(ValueBufferTextTest, DatesAndObjects) {
  TypeImpl date("commonj.sdo", "Date");
  TypeImpl object("commonj.sdo", "DataObject");
  const int32_t block = 5;
  char narrow[16];
  wchar_t wide[16];
  EXPECT_SDO_RAISES(SDOInvalidConversionException, date.getString(&block, 4, wide, 16),
                    "Conversion to string not implemented from type:Date", "\"getString\"");
  EXPECT_SDO_RAISES(SDOInvalidConversionException, date.getBytes(&block, 4, narrow, 16),
                    "Conversion to string not implemented from type:Date", "\"getBytes\"");
  EXPECT_SDO_RAISES(SDOInvalidConversionException, object.getString(&block, 4, wide, 16),
                    "Cannot get String from object of type:DataObject", "\"getString\"");
  EXPECT_EQ(object.getBytes(&block, 4, narrow, 8), 0u);
  EXPECT_EQ(object.getBytes(&block, 4, narrow, 9), 8u);
  EXPECT_EQ(cString(date, &block, 4), "5");
}

// The SDOValue overloads convert on primitive types: "30" gives 30, 2^40 survives as a 64-bit
// long, true reads as "true" for URI, and 77 reads as date 77. URI refuses dates, and DataObject
// refuses every conversion tried here.
TEST(TypeValueReaderTest, PrimitiveTypesReadValuesOthersRefuse) {
  TypeImpl integer("commonj.sdo", "Integer");
  TypeImpl uri("commonj.sdo", "URI");
  TypeImpl object("commonj.sdo", "DataObject");
  EXPECT_EQ(integer.getInteger(SDOValue(std::string("30"))), 30);
  EXPECT_EQ(integer.getLong(SDOValue(static_cast<long long>(1) << 40)), int64_t{1} << 40);
  EXPECT_STREQ(uri.getCString(SDOValue(true)), "true");
  EXPECT_EQ(integer.getDate(SDOValue(77L)).getTime(), 77);
  EXPECT_SDO_RAISES(SDOInvalidConversionException, uri.getDate(SDOValue(77L)),
                    "Cannot get Date from object of type:URI", "\"getDate\"");
  EXPECT_SDO_RAISES(SDOInvalidConversionException, object.getBoolean(SDOValue(true)),
                    "Cannot get Boolean from object of type:DataObject", "\"getBoolean\"");
  EXPECT_SDO_RAISES(SDOInvalidConversionException, object.getFloat(SDOValue(1.0F)),
                    "Cannot get float from object of type:DataObject", "\"getFloat\"");
  EXPECT_SDO_RAISES(SDOInvalidConversionException, object.getDouble(SDOValue(1.0F)),
                    "Cannot get double from object of type:DataObject", "\"getDouble\"");
  EXPECT_SDO_RAISES(SDOInvalidConversionException, object.getCString(SDOValue(true)),
                    "Cannot get CString from object of type:DataObject", "\"getCString\"");
}

}  // namespace

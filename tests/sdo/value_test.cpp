/*
 * Checks how SDOValue turns its stored kinds into text, wide and narrow. A table of BufferRow
 * cases drives one parameterised test, which runs both getString and getBytes into buffers
 * pre-filled with a sentinel. It then compares each result's count, written prefix and untouched
 * remainder, or the refusal message. Separate tests cover kind display names, the shared null and
 * unset values, deep copies and assignment, and how long getCString text stays readable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/SDOValue.h"

namespace commonj::sdo {
namespace {

// Larger than every row's max (the largest is 11), so elements past whatever a read writes still
// sit inside the buffer and get compared.
constexpr unsigned int BufferSize = 16;
// Fills every buffer element before a read, so any element still holding it was not written; cast
// to char it keeps its low byte 0x5A.
constexpr unsigned int Untouched = 0x5A5A;

// One row drives both buffer forms; `wide` and `narrow` list only the written prefix, and every
// later element is expected to remain Untouched. When `wideRefusal` is set, only the two refusal
// messages are checked.
struct BufferRow {
  const char* label;
  SDOValue value;
  unsigned int max;
  bool nullBuffer;
  unsigned int count;                 // returned by both forms
  std::vector<unsigned int> wide;     // code units getString writes
  std::string narrow;                 // bytes getBytes writes
  const char* wideRefusal = nullptr;  // getString's refusal, if any
  const char* narrowRefusal = nullptr;
};

const wchar_t wideAbc[] = L"abc";
// The middle unit 0x0134 has low byte 0x34, which is '4', so the narrow form of these three units
// is " 42".
const wchar_t wideNumber[] = {L' ', static_cast<wchar_t>(0x0134), L'2', 0};

// Buffer reads: what each form writes for a given max, and what it returns.
const std::vector<BufferRow>& bufferRows() {
  // The rows show two policies. String and byte data is cut to max: WideCut writes "ab" and
  // returns 2. Numbers and booleans that do not fit write nothing and return 0: IntegerTooLong
  // gives five digits a max of 3. A max of 0 on text answers its full length without writing. A
  // null buffer returns the size for bytes but 0 for a boolean.
  static const std::vector<BufferRow> rows = {
      {"WideSizeQuery", SDOValue(wideAbc, 3), 0, false, 3, {}, ""},
      {"WideCut", SDOValue(wideAbc, 3), 2, false, 2, {'a', 'b'}, "ab"},
      {"WideWhole", SDOValue(wideAbc, 3), 5, false, 3, {'a', 'b', 'c'}, "abc"},
      {"WideNarrowedToLowBytes", SDOValue(wideNumber, 3), 3, false, 3, {' ', 0x134, '2'}, " 42"},
      {"IntegerTooLong", SDOValue(12345L), 3, false, 0, {}, ""},
      {"IntegerFits", SDOValue(12345L), 5, false, 5, {'1', '2', '3', '4', '5'}, "12345"},
      {"ShortNegative", SDOValue(static_cast<short>(-7)), 2, false, 2, {'-', '7'}, "-7"},
      {"LongFits",
       SDOValue(-4294967297LL),
       11,
       false,
       11,
       {'-', '4', '2', '9', '4', '9', '6', '7', '2', '9', '7'},
       "-4294967297"},
      {"LongTooLong", SDOValue(-4294967297LL), 10, false, 0, {}, ""},
      {"TrueTooShort", SDOValue(true), 3, false, 0, {}, ""},
      {"TrueFits", SDOValue(true), 4, false, 4, {'t', 'r', 'u', 'e'}, "true"},
      {"FalseTooShort", SDOValue(false), 4, false, 0, {}, ""},
      {"FalseFits", SDOValue(false), 5, false, 5, {'f', 'a', 'l', 's', 'e'}, "false"},
      {"BooleanNullBuffer", SDOValue(true), 8, true, 0, {}, ""},
      {"ByteSignExtended", SDOValue(static_cast<char>(-1)), 1, false, 1, {0xFFFF}, "\xFF"},
      {"ByteNoRoom", SDOValue(static_cast<char>(-1)), 0, false, 0, {}, ""},
      {"CharacterLowByte", SDOValue(static_cast<wchar_t>(0x1234)), 1, false, 1, {0x1234}, "\x34"},
      {"CStringWidenedWithSign",
       SDOValue(std::string("\xE9z")),
       8,
       false,
       2,
       {0xFFE9, 'z'},
       "\xE9z"},
      {"BytesSizeQuery", SDOValue("abc", 3), 0, false, 3, {}, ""},
      {"BytesNullBufferAnswersSize", SDOValue("abc", 3), 8, true, 3, {}, ""},
      {"DoubleFits",
       SDOValue(1.5L),
       9,
       false,
       9,
       {'1', '.', '5', '0', '0', 'e', '+', '0', '0'},
       "1.500e+00"},
      {"DoubleTooLong", SDOValue(1.5L), 8, false, 0, {}, ""},
      {"FloatFits",
       SDOValue(-2.75f),
       10,
       false,
       10,
       {'-', '2', '.', '7', '5', '0', 'e', '+', '0', '0'},
       "-2.750e+00"},
      {"DateRefused",
       SDOValue(SDODate(5)),
       8,
       false,
       0,
       {},
       "",
       "Conversion to string not implemented from type: SDODate",
       "Conversion to bytes not implemented from type: SDODate"},
      {"UnsetRefused",
       SDOValue(),
       8,
       false,
       0,
       {},
       "",
       "Invalid conversion to String from SDOValue of type: No Such Type",
       "Invalid conversion to bytes from SDOValue of type: No Such Type"},
  };
  return rows;
}

// Runs one buffer form into a sentinel-filled buffer; returns the refusal text or "".
template <typename Element, typename Read>
std::string readInto(const BufferRow& row, Read read, std::vector<Element>& buffer,
                     unsigned int& count) {
  buffer.assign(BufferSize, static_cast<Element>(Untouched));
  try {
    // With nullBuffer set, the buffer is never handed over, so the row's empty expectations
    // confirm that it stays all Untouched.
    count = read(row.nullBuffer ? nullptr : buffer.data(), row.max);
    return "";
  } catch (const SDOInvalidConversionException& e) {
    // Only conversion refusals are caught; any other exception escapes and fails the test through
    // gtest.
    return e.getMessageText();
  }
}

class BufferReadTest : public testing::TestWithParam<size_t> {};

TEST_P(BufferReadTest, WritesWithinMaxWithoutTerminator) {
  const BufferRow& row = bufferRows()[GetParam()];
  std::vector<wchar_t> wide;
  // 99 survives only when the read throws, because `count` is assigned from a returned value
  // alone.
  unsigned int wideCount = 99;
  std::string wideRefusal = readInto<wchar_t>(
      row, [&](wchar_t* b, unsigned int m) { return row.value.getString(b, m); }, wide, wideCount);
  std::vector<char> narrow;
  unsigned int narrowCount = 99;
  std::string narrowRefusal = readInto<char>(
      row, [&](char* b, unsigned int m) { return row.value.getBytes(b, m); }, narrow, narrowCount);
  if (row.wideRefusal != nullptr) {
    EXPECT_EQ(wideRefusal, row.wideRefusal);
    EXPECT_EQ(narrowRefusal, row.narrowRefusal);
    return;
  }
  // ASSERT stops here, so buffers are not compared after an unexpected refusal.
  ASSERT_EQ(wideRefusal, "");
  ASSERT_EQ(narrowRefusal, "");
  EXPECT_EQ(wideCount, row.count);
  EXPECT_EQ(narrowCount, row.count);
  std::vector<unsigned int> expectedWide = row.wide;
  // Padding the expectation with Untouched lets one comparison check both the written prefix and
  // that nothing beyond it was written, not even a terminator.
  expectedWide.resize(BufferSize, Untouched);
  // Widens each wchar_t to unsigned int so it compares against the row's values.
  std::vector<unsigned int> gotWide(wide.begin(), wide.end());
  EXPECT_EQ(gotWide, expectedWide);
  std::string expectedNarrow = row.narrow;
  expectedNarrow.resize(BufferSize, static_cast<char>(Untouched));
  EXPECT_EQ(std::string(narrow.begin(), narrow.end()), expectedNarrow);
}

// Parameters are row indexes; each instance is named by its label, so labels must be unique and
// usable as gtest names.
INSTANTIATE_TEST_SUITE_P(Buffers, BufferReadTest, testing::Range<size_t>(0, bufferRows().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                           return std::string(bufferRows()[info.param].label);
                         });

TEST(BufferReadTest, DateRefusalsRecordTheGetStringFunctionText) {
  SDOValue date(SDODate(1));
  for (bool wide : {true, false}) {
    try {
      wchar_t w[4];
      char n[4];
      // Only one call runs per pass; the ternary picks getString on the first pass and getBytes on
      // the second.
      wide ? date.getString(w, 4) : date.getBytes(n, 4);
      FAIL() << "no refusal";
    } catch (const SDOInvalidConversionException& e) {
      // The getBytes refusal also reports "getString", with the quotes as part of the text.
      EXPECT_STREQ(e.getFunctionName(), "\"getString\"");
    }
  }
}

TEST(SDOValueTest, KindsAndDisplayNames) {
  const std::pair<int, const char*> names[] = {
      {-3, "No Such Type"}, {-2, "No Such Type"}, {-1, "No Such Type"}, {0, "Boolean"},
      {1, "Byte"},          {2, "Character"},     {3, "Short"},         {4, "Integer"},
      {5, "Long"},          {6, "Float"},         {7, "Double"},        {8, "Date"},
      {9, "String"},        {10, "Bytes"},        {11, "String"},       {12, "No Such Type"}};
  // Kinds below 0 or above 11 all give "No Such Type", and kinds 9 and 11 both display as
  // "String".
  for (const auto& [kind, name] : names) EXPECT_STREQ(SDOValue::kindName(kind), name) << kind;

  EXPECT_EQ(SDOValue::nullValue.getKind(), SDOValue::NullKind);
  // The shared null value counts as set, unlike the unset value.
  EXPECT_TRUE(SDOValue::nullValue.isSet());
  EXPECT_TRUE(SDOValue::nullValue.isNull());
  EXPECT_EQ(SDOValue::unsetValue.getKind(), SDOValue::UnsetKind);
  EXPECT_FALSE(SDOValue::unsetValue.isSet());
  EXPECT_EQ(SDOValue().getKind(), SDOValue::UnsetKind);
  EXPECT_EQ(SDOValue(static_cast<long long>(1)).getKind(), SDOValue::LongKind);
  // A long is stored as IntegerKind, while a long long is LongKind.
  EXPECT_EQ(SDOValue(1L).getKind(), SDOValue::IntegerKind);
  EXPECT_EQ(SDOValue("text").getKind(), SDOValue::CStringKind);
  // Passing a length makes a byte array instead of a C string.
  EXPECT_EQ(SDOValue("text", 4).getKind(), SDOValue::ByteArrayKind);
  // A null pointer and a value built from a bare kind both read back as empty text.
  EXPECT_STREQ(SDOValue(static_cast<const char*>(nullptr)).getCString(), "");
  EXPECT_STREQ(SDOValue(SDOValue::CStringKind).getCString(), "");
  EXPECT_EQ(SDOValue(SDOValue::StringKind).getString(nullptr, 0), 0u);
}

TEST(SDOValueTest, CopiesAreDeepAndAssignmentReplaces) {
  SDOValue text(std::string("first"));
  SDOValue copy(text);
  // After `text` is replaced, `copy` still reads "first", so the copy shares no storage; the wide
  // "abc" reads back narrowed.
  text = SDOValue(wideAbc, 3);
  EXPECT_STREQ(copy.getCString(), "first");
  EXPECT_STREQ(text.getCString(), "abc");
  text = text;  // NOLINT: self-assignment is the case under test
  EXPECT_STREQ(text.getCString(), "abc");
  // The explicit length keeps the embedded NUL, and the copy carries all three bytes.
  SDOValue bytes("a\0b", 3);
  SDOValue bytesCopy = bytes;
  char out[3];
  EXPECT_EQ(bytesCopy.getBytes(out, 3), 3u);
  EXPECT_EQ(std::string(out, 3), std::string("a\0b", 3));
  // Assignment replaces the kind as well as the content.
  copy = SDOValue(7L);
  EXPECT_EQ(copy.getKind(), SDOValue::IntegerKind);
  EXPECT_EQ(copy.getInteger(), 7);
}

TEST(SDOValueTest, CStringTextLivesUntilTheNextRead) {
  SDOValue value(42L);
  const char* first = value.getCString();
  EXPECT_STREQ(first, "42");
  value = SDOValue(1.5L);
  // The pointer from an earlier getCString stays readable after its value is reassigned.
  EXPECT_STREQ(first, "42");  // reassignment keeps the last text
  EXPECT_STREQ(value.getCString(), "1.500e+00");
  SDOValue copy(value);
  EXPECT_STREQ(copy.getCString(), "1.500e+00");
  // A refused read keeps the previous text.
  const char* kept = value.getCString();
  // The refused read is on a different, unset value, and it does not disturb text already handed
  // out.
  EXPECT_THROW(SDOValue().getCString(), SDOInvalidConversionException);
  EXPECT_STREQ(kept, "1.500e+00");
}

}  // namespace
}  // namespace commonj::sdo

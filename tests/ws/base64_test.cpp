// The plugin's Base64 encoder and its capacity rule.
#include <gtest/gtest.h>

#include <string>

#include "ws/Base64.h"

namespace {

// The bytes 0, 1, 2, ... of the given length.
std::string bytes(std::size_t length) {
  std::string data;
  // Each byte is i * 7 + 3 truncated to char: 3, 10, 17 and so on, wrapping past 255, so the data
  // includes high-bit bytes.
  for (std::size_t i = 0; i < length; ++i) data += static_cast<char>(i * 7 + 3);
  return data;
}

std::string encode(const std::string& data, int flags) {
  // base64Encode takes the capacity in and reports the length written back through the same
  // pointer; a refused call shows as "<failed>".
  std::string out(base64EncodedSize(data.size(), flags) + 1, '#');
  std::size_t capacity = out.size();
  if (!base64Encode(data.data(), data.size(), &out[0], &capacity, flags)) return "<failed>";
  return out.substr(0, capacity);
}

struct Base64Case {
  const char* name;
  std::string data;
  int flags;
  std::string expected;
  std::size_t size;  // base64EncodedSize
};

class Base64Test : public testing::TestWithParam<Base64Case> {};

TEST_P(Base64Test, EncodesAndSizes) {
  EXPECT_EQ(encode(GetParam().data, GetParam().flags), GetParam().expected);
  EXPECT_EQ(base64EncodedSize(GetParam().data.size(), GetParam().flags), GetParam().size);
}

// The size column matches 4 characters per started 3 bytes plus, unless Base64NoLineBreaks, 2 for
// each of n / 57 + 1: 0 bytes give 2, 57 give 76 + 4 = 80, 58 give 80 + 4 = 84; padding flags do
// not change it.
const Base64Case Cases[] = {
    {"Empty", "", 0, "", 2},
    {"EmptyNoLineBreaks", "", Base64NoLineBreaks, "", 0},
    {"OneByte", "f", 0, "Zg==", 6},
    {"OneByteNoPadding", "f", Base64NoPadding, "Zg", 6},
    {"TwoBytes", "fo", 0, "Zm8=", 6},
    {"TwoBytesNoPadding", "fo", Base64NoPadding | Base64NoLineBreaks, "Zm8", 4},
    {"ThreeBytes", "foo", 0, "Zm9v", 6},
    {"HighBits", "\xff\xfe\xfd", 0, "//79", 6},
    {"FiftySevenBytesOneLine", bytes(57), 0,
     "AwoRGB8mLTQ7QklQV15lbHN6gYiPlp2kq7K5wMfO1dzj6vH4/wYNFBsiKTA3PkVMU1phaG92fYSL", 80},
    {"FiftyEightBytesBreakLine", bytes(58), 0,
     "AwoRGB8mLTQ7QklQV15lbHN6gYiPlp2kq7K5wMfO1dzj6vH4/wYNFBsiKTA3PkVMU1phaG92fYSL\r\nkg==", 84},
    {"FiftyEightBytesNoLineBreaks", bytes(58), Base64NoLineBreaks,
     "AwoRGB8mLTQ7QklQV15lbHN6gYiPlp2kq7K5wMfO1dzj6vH4/wYNFBsiKTA3PkVMU1phaG92fYSLkg==", 80},
};

INSTANTIATE_TEST_SUITE_P(Table, Base64Test, testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Base64LimitsTest, CapacityTooSmallOrNullArgumentsWriteNothing) {
  char out[8] = "#######";
  // One below the needed size: base64EncodedSize(3, 0) is 6, so capacity 5, which must come back
  // unchanged with the buffer untouched.
  std::size_t capacity = base64EncodedSize(3, 0) - 1;
  EXPECT_FALSE(base64Encode("foo", 3, out, &capacity, 0));
  EXPECT_EQ(capacity, base64EncodedSize(3, 0) - 1);
  EXPECT_STREQ(out, "#######");
  capacity = sizeof out;
  EXPECT_FALSE(base64Encode(nullptr, 3, out, &capacity, 0));
  EXPECT_FALSE(base64Encode("foo", 3, nullptr, &capacity, 0));
  EXPECT_FALSE(base64Encode("foo", 3, out, nullptr, 0));
  EXPECT_STREQ(out, "#######");
  // The exact capacity suffices.
  capacity = base64EncodedSize(3, 0);
  EXPECT_TRUE(base64Encode("foo", 3, out, &capacity, 0));
  // Capacity comes back as the 4 characters written, not the 6 reserved.
  EXPECT_EQ(capacity, 4u);
}

TEST(Base64LimitsTest, LongInputBreaksEveryLine) {
  std::string encoded = encode(bytes(57 * 3), 0);
  // 171 bytes make 228 characters in three 76-character lines joined by two CR LF breaks, with
  // none after the last line.
  EXPECT_EQ(encoded.size(), 76u * 3 + 2 * 2);
  EXPECT_EQ(encoded.substr(76, 2), "\r\n");
  EXPECT_EQ(encoded.substr(154, 2), "\r\n");
  EXPECT_NE(encoded.substr(encoded.size() - 2), "\r\n");
}

}  // namespace

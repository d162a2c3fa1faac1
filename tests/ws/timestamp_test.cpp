// The time stamp of the authentication headers.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "ws/TimeStamp.h"

namespace {

using tarn::ws::formatUtcTimeStamp;
using tarn::ws::utcTimeStamp;

// Each row pairs a time with the exact header text it must produce. The -1 row checks that a time
// before the epoch comes out as the previous second.
TEST(TimeStampTest, WritesUtcInTheHeaderForm) {
  const struct {
    std::time_t time;
    const char* text;
  } rows[] = {{0, "1970-01-01T00:00:00Z"},
              {1714558830, "2024-05-01T10:20:30Z"},
              {951782400, "2000-02-29T00:00:00Z"},
              {-1, "1969-12-31T23:59:59Z"}};
  // Streaming the time into the assertion makes a failure name its own row.
  for (const auto& row : rows) EXPECT_EQ(utcTimeStamp(row.time), row.text) << row.time;
}

TEST(TimeStampTest, TooSmallBufferGivesTheEmptyText) {
  // The stamp is 20 characters long. A 20-byte buffer lacks room for the terminator and must come
  // back empty, while 21 bytes is the smallest size that fits.
  char text[20];
  ASSERT_FALSE(formatUtcTimeStamp(1714558830, text, sizeof text));
  EXPECT_STREQ(text, "");
  char exact[21];
  ASSERT_TRUE(formatUtcTimeStamp(1714558830, exact, sizeof exact));
  EXPECT_STREQ(exact, "2024-05-01T10:20:30Z");
}

}  // namespace

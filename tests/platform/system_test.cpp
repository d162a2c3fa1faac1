// User name, version, environment and clocks.
#include <string>

#include <gtest/gtest.h>

#include "platform/PlatformFiles.h"
#include "platform/Win32.h"

namespace {

using testing_platform::ScopedEnv;

TEST(SystemTest, UserNameIsTheEffectiveUsersLoginName) {
  const std::string expected = testing_platform::EffectiveUserName();
  ASSERT_FALSE(expected.empty());
  // UNLEN + 1 bytes hold the longest name and its NUL. The size goes in as the buffer's capacity
  // in bytes.
  char buffer[UNLEN + 1] = {};
  DWORD size = sizeof buffer;
  ASSERT_TRUE(GetUserNameA(buffer, &size));
  EXPECT_EQ(buffer, expected);
  // On success the returned size counts the NUL.
  EXPECT_EQ(size, expected.size() + 1);

  size = static_cast<DWORD>(expected.size());  // one short of the NUL
  EXPECT_FALSE(GetUserNameA(buffer, &size));
  // On failure the size is set to what the name needs, NUL included, so a caller can retry with
  // that size.
  EXPECT_EQ(size, expected.size() + 1);
}

// The high bit of the result must be clear.
TEST(SystemTest, VersionIsOfTheNtFamily) { EXPECT_EQ(GetVersion() & 0x80000000u, 0u); }

TEST(SystemTest, EnvironmentFollowsTheWin32ReturnRules) {
  char buffer[8] = "#######";
  {
    ScopedEnv unset("DIAGNOSER_TEST_VARIABLE", std::nullopt);
    EXPECT_EQ(GetEnvironmentVariableA("DIAGNOSER_TEST_VARIABLE", buffer, sizeof buffer), 0u);
  }
  {
    ScopedEnv empty("DIAGNOSER_TEST_VARIABLE", "");
    // An empty variable reads as 0, the same as an unset one.
    EXPECT_EQ(GetEnvironmentVariableA("DIAGNOSER_TEST_VARIABLE", buffer, sizeof buffer), 0u);
  }
  {
    ScopedEnv tooLong("DIAGNOSER_TEST_VARIABLE", "12345678");
    // Eight characters need 9 bytes with the NUL, so the call returns 9 and leaves the buffer
    // unchanged.
    EXPECT_EQ(GetEnvironmentVariableA("DIAGNOSER_TEST_VARIABLE", buffer, sizeof buffer), 9u);
    EXPECT_STREQ(buffer, "#######");
  }
  ScopedEnv fits("DIAGNOSER_TEST_VARIABLE", "1234567");
  // When the value fits, the call returns its length without the NUL.
  EXPECT_EQ(GetEnvironmentVariableA("DIAGNOSER_TEST_VARIABLE", buffer, sizeof buffer), 7u);
  EXPECT_STREQ(buffer, "1234567");
}

TEST(SystemTest, ClocksNeverGoBackwards) {
  LARGE_INTEGER first;
  LARGE_INTEGER second;
  ASSERT_TRUE(QueryPerformanceCounter(&first));
  DWORD tick = GetTickCount();
  ASSERT_TRUE(QueryPerformanceCounter(&second));
  EXPECT_LE(first.QuadPart, second.QuadPart);
  // This holds only if the counter divided by a million is on the same scale and origin as
  // GetTickCount, which was read earlier. The DWORD cast truncates it to 32 bits, like the tick
  // count.
  EXPECT_LE(tick, static_cast<DWORD>(second.QuadPart / 1000000));
  // A null output pointer makes the call fail.
  EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

}  // namespace

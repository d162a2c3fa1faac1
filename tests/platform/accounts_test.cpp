// The account stand-in: the accounts file, the two-call lookup protocol and SID texts.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/PlatformFiles.h"
#include "platform/TextFile.h"
#include "platform/Win32.h"

namespace {

using testing_platform::ScopedEnv;
using testing_platform::TempDir;

// Five sub-authorities follow the authority 5, so the binary SID takes 8 + 4 * 5 = 28 bytes, the
// size checked below.
constexpr char AliceSid[] = "S-1-5-21-3623811015-3361044348-30300820-1013";

// Looks accountName up with the size-query protocol and returns the SID text, "" if unknown.
std::string LookupSid(const char* accountName, std::string* domain = nullptr) {
  // The first call, with null buffers, must fail and report the sizes needed; zero sizes mean an
  // unknown account, reported as "".
  DWORD sidSize = 0;
  DWORD domainSize = 0;
  SID_NAME_USE use = SidTypeUser;
  EXPECT_FALSE(
      LookupAccountNameA(nullptr, accountName, nullptr, &sidSize, nullptr, &domainSize, &use));
  if (sidSize == 0 || domainSize == 0) return "";
  std::vector<BYTE> sid(sidSize);
  std::vector<char> domainName(domainSize);
  if (!LookupAccountNameA(nullptr, accountName, sid.data(), &sidSize, domainName.data(),
                          &domainSize, &use)) {
    return "";
  }
  EXPECT_EQ(use, SidTypeUser);
  // After a successful call the domain size counts characters without the NUL: 4 for "Corp", where
  // the size query gave 5.
  EXPECT_EQ(domainSize, std::strlen(domainName.data()));
  if (domain != nullptr) *domain = domainName.data();
  LPSTR text = nullptr;
  if (!ConvertSidToStringSidA(sid.data(), &text)) return "";
  std::string result = text;
  // The SID text is allocated by the conversion and freed with LocalFree, which returns null on
  // success.
  EXPECT_EQ(LocalFree(text), nullptr);
  return result;
}

class AccountsTest : public testing::Test {
 protected:
  void UseAccounts(const std::string& content) {
    // Emplacing destroys the previous ScopedEnv first, restoring the variable, then sets it again
    // to the rewritten file.
    accounts.emplace("DIAGNOSER_ACCOUNTS_FILE", dir.Write("accounts", content));
  }
  TempDir dir;
  std::optional<ScopedEnv> accounts;
};

TEST_F(AccountsTest, ResolvesThroughTheSizeQueryProtocol) {
  // The content tests comments, a blank line, leading blanks, a tab separator and a trailing
  // comment; the lookup ignores case, and the domain comes back as the file spells it.
  UseAccounts(std::string("# organisation accounts\n\n  Corp\\Alice\t") + AliceSid +
              "  # trailing comment\nEAST\\bob S-1-5-21-1-2-3-500\n");
  DWORD sidSize = 0;
  DWORD domainSize = 0;
  SID_NAME_USE use = SidTypeUser;
  EXPECT_FALSE(
      LookupAccountNameA(nullptr, "CORP\\alice", nullptr, &sidSize, nullptr, &domainSize, &use));
  EXPECT_EQ(sidSize, 8u + 4u * 5u);
  EXPECT_EQ(domainSize, 5u);  // "Corp" and its NUL

  // A second call with buffers one byte short still refuses instead of overflowing.
  std::vector<BYTE> sid(sidSize - 1, 0xEE);
  std::vector<char> domain(domainSize, 'x');
  // Asking with 27 bytes for a 28-byte SID fails, reports 28 again and leaves every 0xEE byte in
  // place.
  DWORD shortSid = sidSize - 1;
  EXPECT_FALSE(LookupAccountNameA(nullptr, "CORP\\alice", sid.data(), &shortSid, domain.data(),
                                  &domainSize, &use));
  EXPECT_EQ(shortSid, 8u + 4u * 5u);
  EXPECT_EQ(sid, std::vector<BYTE>(sidSize - 1, 0xEE));

  std::string domainName;
  EXPECT_EQ(LookupSid("corp\\ALICE", &domainName), AliceSid);
  EXPECT_EQ(domainName, "Corp");
  EXPECT_EQ(LookupSid("alice"), AliceSid);  // a bare user name in any domain
  EXPECT_EQ(LookupSid("EAST\\bob"), "S-1-5-21-1-2-3-500");
}

TEST_F(AccountsTest, UnknownAccountsReportZeroSizes) {
  UseAccounts(std::string("CORP\\alice ") + AliceSid + "\n");
  // A different domain, a name prefix, an empty name and an extra path part all set both sizes to
  // 0, even from a starting value of 99.
  for (const char* name : {"EAST\\alice", "CORP\\al", "", "CORP\\alice\\x"}) {
    DWORD sidSize = 99;
    DWORD domainSize = 99;
    SID_NAME_USE use = SidTypeUser;
    EXPECT_FALSE(LookupAccountNameA(nullptr, name, nullptr, &sidSize, nullptr, &domainSize, &use));
    EXPECT_EQ(sidSize, 0u) << name;
    EXPECT_EQ(domainSize, 0u) << name;
  }
  DWORD sidSize = 0;
  DWORD domainSize = 0;
  // A named system finds nothing even for a listed account, and a null use pointer is accepted.
  EXPECT_FALSE(LookupAccountNameA("OTHERHOST", "CORP\\alice", nullptr, &sidSize, nullptr,
                                  &domainSize, nullptr));
  EXPECT_EQ(sidSize, 0u);
}

// A file that is not a clean accounts list knows no account at all.
TEST_F(AccountsTest, BrokenFilesKnowNoAccount) {
  const std::string good = std::string("CORP\\alice ") + AliceSid + "\n";
  // Each bad line follows a valid alice line, so one bad line makes the whole file know no
  // account; the binary case passes its length so the embedded NUL stays in the string.
  const std::vector<std::string> broken = {
      good + "CORP\\bob\n",                    // truncated: no SID
      good + "CORP\\bob S-1-5-21-1 extra\n",   // three fields
      good + "bob S-1-5-21-1-2-3-4\n",         // no domain
      good + "CORP\\ S-1-5-21-1-2-3-4\n",      // no user
      good + "CORP\\bob S-1-5-21-1-2-3-4x\n",  // not a SID
      good + "CORP\\bob S-2-5-21-1\n",         // unknown revision
      good + "CORP\\bob S-1-5-4294967296\n",   // sub-authority over 32 bits
      good + "CORP\\bob S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16\n",  // 16 sub-authorities
      good + std::string("CORP\\b\0b S-1-5-21-1\n", 20),                  // binary
  };
  for (const std::string& content : broken) {
    UseAccounts(content);
    EXPECT_EQ(LookupSid("CORP\\alice"), "") << content;
  }
  // An endless device, a missing path and a directory all know no account.
  for (const char* path : {"/dev/zero", "/nonexistent/accounts", "/tmp"}) {
    ScopedEnv file("DIAGNOSER_ACCOUNTS_FILE", path);
    EXPECT_EQ(LookupSid("CORP\\alice"), "") << path;
  }
  std::string big = dir.Write("big", good);
  // truncate extends the file with zero bytes to one byte over the size limit, so a file holding a
  // valid line is still rejected.
  ASSERT_EQ(::truncate(big.c_str(), platform::MaxTextFileSize + 1), 0);
  ScopedEnv file("DIAGNOSER_ACCOUNTS_FILE", big);
  EXPECT_EQ(LookupSid("CORP\\alice"), "");
}

TEST_F(AccountsTest, SidTextsRoundTrip) {
  // The cases include the largest 32-bit sub-authority, a 48-bit authority written in hex, and 15
  // sub-authorities, one fewer than the count rejected above.
  const std::vector<std::string> sids = {"S-1-5-18", "S-1-0-0", "S-1-5-21-4294967295-0-1-2",
                                         "S-1-0x123456789ABC-1",
                                         "S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15"};
  std::string content;
  for (std::size_t i = 0; i < sids.size(); ++i) {
    content += "D\\u" + std::to_string(i) + " " + sids[i] + "\n";
  }
  UseAccounts(content);
  for (std::size_t i = 0; i < sids.size(); ++i) {
    EXPECT_EQ(LookupSid(("D\\u" + std::to_string(i)).c_str()), sids[i]);
  }
  BYTE invalid[8] = {2, 0, 0, 0, 0, 0, 0, 5};
  LPSTR text = nullptr;
  // A rejected buffer leaves the output pointer null.
  EXPECT_FALSE(ConvertSidToStringSidA(invalid, &text));
  EXPECT_EQ(text, nullptr);
}

TEST(Advapi32Test, HandsOutTheTwoAccountFunctions) {
  // Module names match in any case and without the .dll extension; only the two A account
  // functions are handed out, and any other module or a null module yields null.
  HMODULE module = LoadLibraryA("advapi32.DLL");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(LoadLibraryA("Advapi32"), module);
  EXPECT_EQ(LoadLibraryA("kernel32.dll"), nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module, "LookupAccountNameA")),
            reinterpret_cast<void*>(&LookupAccountNameA));
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module, "ConvertSidToStringSidA")),
            reinterpret_cast<void*>(&ConvertSidToStringSidA));
  EXPECT_EQ(GetProcAddress(module, "LookupAccountNameW"), nullptr);
  EXPECT_EQ(GetProcAddress(nullptr, "LookupAccountNameA"), nullptr);
}

}  // namespace

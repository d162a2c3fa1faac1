// The account and proxy probes over temporary account and registry files.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "diagnoser/AccountProbes.h"
#include "diagnoser/OrgConstants.h"
#include "platform/PlatformFiles.h"

namespace {

using testing_platform::ScopedEnv;
using testing_platform::TempDir;

// Read once during static initialisation; every account case puts it in place of $USER and expects
// it back as the user name.
const std::string User = testing_platform::EffectiveUserName();

// Appends the relative id 1107 after the prefix and the fragment, whose closing hyphen separates
// them.
std::string SidIn(const char* fragment) { return std::string("S-1-5") + fragment + "1107"; }

// One account scenario: the USERDOMAIN and accounts file given, and the return value and domain
// name QueryCurrentAccount should produce.
struct AccountCase {
  const char* label;
  std::optional<std::string> userDomain;  // USERDOMAIN, nullopt for unset
  std::string accounts;                   // lines, "$USER" stands for the current user
  bool organisation;
  std::string domainName;
};

class QueryCurrentAccountTest : public testing::TestWithParam<AccountCase> {};

TEST_P(QueryCurrentAccountTest, ChecksTheLoggedOnAccount) {
  const AccountCase& c = GetParam();
  ASSERT_FALSE(User.empty());
  std::string accounts = c.accounts;
  // Replaces each occurrence of the five-character placeholder $USER with the real name, searching
  // from the start again after every replacement.
  for (std::size_t at; (at = accounts.find("$USER")) != std::string::npos;) {
    accounts.replace(at, 5, User);
  }
  TempDir dir;
  ScopedEnv file("DIAGNOSER_ACCOUNTS_FILE", dir.Write("accounts", accounts));
  ScopedEnv domain("USERDOMAIN", c.userDomain);
  // Both outputs start as "unset", so the checks prove the function wrote them, including the
  // empty domain of the too-long case.
  std::string userName = "unset";
  std::string domainName = "unset";
  EXPECT_EQ(QueryCurrentAccount(userName, domainName), c.organisation);
  EXPECT_EQ(userName, User);
  EXPECT_EQ(domainName, c.domainName);
}

const std::string Other = "S-1-5-21-1111111111-2222222222-3333333333-1107";

// An unset or empty USERDOMAIN reports DefaultDomainName. A set one picks the line of that domain,
// so the local WORKSTATION line decides even though a CORP line with an organisation SID follows.
// The well-known S-1-5-18, a SID without the fragment and an unlisted user all give false. A
// 300-character domain gives false and an empty domain name.
INSTANTIATE_TEST_SUITE_P(
    Accounts, QueryCurrentAccountTest,
    testing::Values(
        AccountCase{"UserDomainUnset", std::nullopt, "CORP\\$USER " + SidIn(OrgSidFragmentA), true,
                    DefaultDomainName},
        AccountCase{"UserDomainEmpty", "", "corp\\$USER " + SidIn(OrgSidFragmentA), true,
                    DefaultDomainName},
        AccountCase{"FragmentBOnly", "EAST", "EAST\\$USER " + SidIn(OrgSidFragmentB), true, "EAST"},
        AccountCase{"OtherDomain", "EAST", "EAST\\$USER " + Other, false, "EAST"},
        AccountCase{"LocalAccount", "WORKSTATION",
                    "WORKSTATION\\$USER S-1-5-21-5-6-7-1001 \n" + std::string("CORP\\$USER ") +
                        SidIn(OrgSidFragmentA),
                    false, "WORKSTATION"},
        AccountCase{"WellKnownAccount", std::nullopt, "CORP\\$USER S-1-5-18", false,
                    DefaultDomainName},
        // The fragment's closing hyphen keeps a longer domain number from matching.
        AccountCase{"FragmentPrefixOnly", std::nullopt,
                    "CORP\\$USER S-1-5-21-3623811015-3361044348-303008201-1107", false,
                    DefaultDomainName},
        AccountCase{"UnknownAccount", std::nullopt, "CORP\\someone-else " + SidIn(OrgSidFragmentA),
                    false, DefaultDomainName},
        AccountCase{"DomainLongerThanTheBuffer", std::string(300, 'D'),
                    "CORP\\$USER " + SidIn(OrgSidFragmentA), false, ""}),
    [](const testing::TestParamInfo<AccountCase>& info) { return info.param.label; });

// Without an accounts file no name, not even the empty one, is an organisation account.
TEST(IsOrganisationAccountTest, MissingAccountsFileKnowsNobody) {
  ScopedEnv file("DIAGNOSER_ACCOUNTS_FILE", "/nonexistent/accounts");
  EXPECT_FALSE(IsOrganisationAccount("CORP\\alice"));
  EXPECT_FALSE(IsOrganisationAccount(""));
}

// One Internet Settings scenario: the value lines, the expected return and, only when enabled, the
// host and port.
struct ProxyCase {
  const char* label;
  std::string values;  // value lines of the Internet Settings key
  bool enabled;
  std::string host;
  int32_t port;
};

class ReadUserProxySettingsTest : public testing::TestWithParam<ProxyCase> {};

TEST_P(ReadUserProxySettingsTest, ReadsTheUsersProxy) {
  const ProxyCase& c = GetParam();
  TempDir dir;
  ScopedEnv registry("DIAGNOSER_REGISTRY_FILE",
                     dir.Write("registry.reg", testing_platform::InternetSettingsExport(c.values)));
  // Sentinel values: whenever the result is false, host and port must stay as they were.
  std::string host = "untouched";
  int32_t port = -7;
  EXPECT_EQ(ReadUserProxySettings(host, port), c.enabled);
  EXPECT_EQ(host, c.enabled ? c.host : "untouched");
  EXPECT_EQ(port, c.enabled ? c.port : -7);
}

// The two value lines in .reg syntax, ProxyEnable as a dword (on by default) and ProxyServer as a
// quoted string, each ending in CRLF.
std::string Proxy(const std::string& server, const char* enable = "00000001") {
  return std::string("\"ProxyEnable\"=dword:") + enable + "\r\n\"ProxyServer\"=\"" + server +
         "\"\r\n";
}

// The host ends at the first colon and the port is read the way atol reads it. No colon gives 80
// and an empty port gives 0. "h: -12x" gives -12 after the skipped space, and 99999999999 is held
// to INT32_MAX. A per-protocol list is not split. 1020 letters plus ":81" make 1023 characters and
// are read; one letter more makes the whole read fail.
INSTANTIATE_TEST_SUITE_P(
    Registry, ReadUserProxySettingsTest,
    testing::Values(
        ProxyCase{"HostAndPort", Proxy("proxy.corp:8080"), true, "proxy.corp", 8080},
        ProxyCase{"BareHost", Proxy("proxy.corp"), true, "proxy.corp", 80},
        ProxyCase{"BareColon", Proxy("proxy.corp:"), true, "proxy.corp", 0},
        ProxyCase{"PerProtocolList", Proxy("http=p1.corp:8080;https=p2.corp:8443"), true,
                  "http=p1.corp", 8080},
        ProxyCase{"PortReadAsAtolDoes", Proxy("h: -12x"), true, "h", -12},
        ProxyCase{"PortBeyond32Bits", Proxy("h:99999999999"), true, "h", INT32_MAX},
        ProxyCase{"Disabled", Proxy("proxy.corp:8080", "00000000"), false, "", 0},
        ProxyCase{"EnableMissing", "\"ProxyServer\"=\"proxy.corp:8080\"\r\n", false, "", 0},
        ProxyCase{"ServerMissing", "\"ProxyEnable\"=dword:00000001\r\n", false, "", 0},
        ProxyCase{"LongestThatFits", Proxy(std::string(1020, 'h') + ":81"), true,
                  std::string(1020, 'h'), 81},
        ProxyCase{"LongerThanTheBuffer", Proxy(std::string(1021, 'h') + ":81"), false, "", 0}),
    [](const testing::TestParamInfo<ProxyCase>& info) { return info.param.label; });

// Each path must give false: a file that does not exist, a header cut short, an export without the
// Internet Settings key, and random bytes.
TEST(ReadUserProxySettingsFileTest, MissingOrBrokenRegistryGivesFalse) {
  TempDir dir;
  for (const std::string& path :
       {dir.path() + "/missing.reg", dir.Write("truncated.reg", "Windows Registry Editor Ver"),
        dir.Write("other-key.reg", "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n"),
        std::string("/dev/urandom")}) {
    ScopedEnv registry("DIAGNOSER_REGISTRY_FILE", path);
    std::string host;
    int32_t port = 0;
    EXPECT_FALSE(ReadUserProxySettings(host, port)) << path;
  }
}

}  // namespace

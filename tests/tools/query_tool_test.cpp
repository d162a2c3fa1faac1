// `diagnoser query` and `diagnoser run` as an operator runs them, against the reference service,
// scripted listeners and tinyproxy on loopback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnoser/OrgConstants.h"
#include "diagnoser/WorkerThreads.h"
#include "platform/PlatformFiles.h"
#include "tools/ToolRun.h"
#include "ws/RawHttpServer.h"
#include "ws/ScriptedListener.h"
#include "ws/ServiceProcess.h"

namespace {

using testing_platform::TempDir;
using tooltest::ToolRun;
using wstest::CapturedRequest;
using wstest::ScriptedListener;

// Each test gets its own temp dir, and registry_ and accounts_ start as paths to files never
// written there, so the tool sees no proxy and no account until setProxy or setAccount writes one.
class QueryToolTest : public testing::Test {
 protected:
  // Runs the tool with `args` and the test's own account and registry files.
  ToolRun run(const std::vector<std::string>& args) {
    // USERDOMAIN is set empty so a domain from the environment that runs the tests cannot reach
    // the tool; the registry and accounts files come from the fixture's current paths.
    return tooltest::runTool(DIAGNOSER_TOOL_PATH, args,
                             {"DIAGNOSER_REGISTRY_FILE=" + registry_,
                              "DIAGNOSER_ACCOUNTS_FILE=" + accounts_, "USERDOMAIN="});
  }

  void setProxy(int port) {
    registry_ =
        dir_.Write("registry.reg",
                   testing_platform::InternetSettingsExport("\"ProxyEnable\"=dword:00000001\r\n"
                                                            "\"ProxyServer\"=\"127.0.0.1:" +
                                                            std::to_string(port) + "\"\r\n"));
  }

  // The current user in the default domain with a SID containing `fragment`.
  void setAccount(const std::string& fragment) {
    // For example, fragment "-21-1-2-3-" writes the line "<DefaultDomainName>\<user>
    // S-1-5-21-1-2-3-1001".
    accounts_ = dir_.Write("accounts", std::string(DefaultDomainName) + "\\" +
                                           testing_platform::EffectiveUserName() + " S-1-5" +
                                           fragment + "1001\n");
  }

  // Declared before registry_ and accounts_ so that dir_.path() is ready when their initializers
  // run; moved below them, it would be read before it is constructed.
  TempDir dir_;
  std::string registry_ = dir_.path() + "/absent.reg";
  std::string accounts_ = dir_.path() + "/absent-accounts";
};

// One row holds the expiration value the reference service answers, the exact last line the tool
// must print, and a sentence its output must contain.
struct ValueRow {
  const char* value;
  const char* line;
  const char* sentence;
};

class QueryValueTest : public QueryToolTest, public testing::WithParamInterface<ValueRow> {};

TEST_P(QueryValueTest, PrintsTheQuerysOutcome) {
  // The reference service runs as a separate process answering with `value`; every row must exit 0
  // with an empty stderr, the out-of-range ones included.
  wstest::ServiceProcess service({"--value", GetParam().value});
  ToolRun result = run({"query", "--endpoint", service.endpoint(), "--user", "alice"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.lastLine(), GetParam().line);
  EXPECT_NE(result.out.find(GetParam().sentence), std::string::npos) << result.out;
  EXPECT_EQ(result.err, "");
}

// The rows show 1861 accepted while 1862 and -2 are outside the range, 0 and text without digits
// are read as expired, -1 means no expiration date, the leading digits of "12abc" count as 12, and
// 4294967297 is reported as 1 day; "day." checks the singular wording.
INSTANTIATE_TEST_SUITE_P(
    Values, QueryValueTest,
    testing::Values(
        ValueRow{"30", "state=3 result=3 remainingDays=30", "expires in 30 days"},
        ValueRow{"1861", "state=3 result=3 remainingDays=1861", "expires in 1861 days"},
        ValueRow{"1862", "state=2 result=2 remainingDays=0", "outside the accepted range"},
        ValueRow{"0", "state=3 result=4 remainingDays=0", "has expired"},
        ValueRow{"-1", "state=4 result=4 remainingDays=10000", "no expiration date"},
        ValueRow{"-2", "state=2 result=2 remainingDays=0", "outside the accepted range"},
        ValueRow{"4294967297", "state=3 result=3 remainingDays=1", "expires in 1 day."},
        ValueRow{"no digits", "state=3 result=4 remainingDays=0", "has expired"},
        ValueRow{"12abc", "state=3 result=3 remainingDays=12", "expires in 12 days"}));

// Two answer shapes the tool cannot use, and an endpoint given as an empty value, all still exit 0
// but end with result 2 and the initial 10000 days.
TEST_F(QueryToolTest, UnusableAnswersAndAnEmptyEndpointEndWithoutOutcome) {
  for (const char* shape : {"second-map", "no-message"}) {
    wstest::ServiceProcess service({"--days", "30", "--answer-shape", shape});
    ToolRun result = run({"query", "--endpoint", service.endpoint()});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.lastLine(), "state=2 result=2 remainingDays=10000") << shape;
  }
  ToolRun empty = run({"query", "--endpoint="});
  EXPECT_EQ(empty.status, 0);
  EXPECT_NE(empty.out.find("No endpoint was given"), std::string::npos) << empty.out;
  EXPECT_EQ(empty.lastLine(), "state=2 result=2 remainingDays=10000");
}

TEST_F(QueryToolTest, SendsTheGivenUserAndDomainOrTheDefaults) {
  ScriptedListener service([](const CapturedRequest&) {
    return wstest::messageAnswer({{{"expirationDate", "9"}}});
  });
  run({"query", "--endpoint", service.endpoint(), "--user", "bob", "--domain", "EAST"});
  run({"query", "--endpoint", service.endpoint()});
  ASSERT_EQ(service.requests().size(), 2u);
  EXPECT_NE(service.requests()[0].body.find("<value>EAST</value>"), std::string::npos);
  EXPECT_NE(service.requests()[0].body.find("<value>bob</value>"), std::string::npos);
  EXPECT_NE(
      service.requests()[1].body.find("<value>" + std::string(DefaultRequestDomain) + "</value>"),
      std::string::npos);
  // Without --user, the user is sent as an empty element, while the domain falls back to
  // DefaultRequestDomain.
  EXPECT_NE(service.requests()[1].body.find("<value/>"), std::string::npos);
}

TEST_F(QueryToolTest, VerboseShowsTheTraceOfEveryFailedExchange) {
  // Both the service and the proxy answer 404, so each run fails directly and then fails again
  // through the proxy.
  ScriptedListener service(
      [](const CapturedRequest&) { return wstest::httpResponse(404, "<html>gone</html>"); });
  ScriptedListener proxy(
      [](const CapturedRequest&) { return wstest::httpResponse(404, "<html>gone</html>"); });
  setProxy(proxy.port());
  // Without --verbose, the same failures leave stderr empty.
  ToolRun quiet = run({"query", "--endpoint", service.endpoint()});
  EXPECT_EQ(quiet.err, "");
  ToolRun verbose = run({"query", "--verbose", "--endpoint", service.endpoint()});
  EXPECT_EQ(verbose.status, 0);
  EXPECT_EQ(verbose.lastLine(), "state=2 result=2 remainingDays=10000");
  EXPECT_NE(verbose.err.find("direct call failed:\nEndpoint: " + service.endpoint() +
                             "        Action: queryVPNExpiration"),
            std::string::npos)
      << verbose.err;
  EXPECT_NE(verbose.err.find("call through the proxy failed:\nEndpoint: "), std::string::npos)
      << verbose.err;
  EXPECT_NE(verbose.err.find("Soap return code = 404"), std::string::npos);
  EXPECT_NE(verbose.err.find("sent msg: <?xml"), std::string::npos);
  // Two runs, each a direct call and a call through the proxy: nothing repeated for the trace.
  EXPECT_EQ(service.requests().size(), 2u);
  EXPECT_EQ(proxy.requests().size(), 2u);
}

// The service refuses any request that lacks a Via header, which tinyproxy adds when it forwards,
// so only the call through the proxy can get the answer of 45 days.
TEST_F(QueryToolTest, FailedDirectCallSucceedsThroughTinyproxy) {
  ScriptedListener service([](const CapturedRequest& request) {
    if (request.header.find("\r\nVia: ") == std::string::npos) {
      return wstest::httpResponse(503, "<html>direct access refused</html>");
    }
    return wstest::messageAnswer({{{"expirationDate", "45"}}});
  });
  wstest::TinyProxy tinyproxy;
  setProxy(tinyproxy.port());
  ToolRun result = run({"query", "--endpoint", service.endpoint()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.lastLine(), "state=3 result=3 remainingDays=45");
  EXPECT_NE(tinyproxy.log().find(service.endpoint()), std::string::npos) << tinyproxy.log();
}

TEST_F(QueryToolTest, UsageErrorsExit64) {
  // A missing --endpoint, an --endpoint without its value and an unknown option each exit 64,
  // while --endpoint= with an empty value is accepted, as the earlier test shows.
  EXPECT_EQ(run({"query"}).status, 64);
  EXPECT_EQ(run({"query", "--endpoint"}).status, 64);
  EXPECT_EQ(run({"query", "--endpoint", "http://x", "--bogus"}).status, 64);
  ToolRun help = run({"--help"});
  EXPECT_NE(
      help.out.find("diagnoser query --endpoint URL [--user NAME] [--domain NAME] [--verbose]"),
      std::string::npos);
}

// The account rows through the library: not the organisation's (unknown user, another domain's
// SID), and both organisation fragments, whose query then finds no service at the built-in
// endpoint unless something listens on port 80.
struct AccountRow {
  const char* fragment;  // null: the user is not in the accounts file
  bool organisation;
};

class AccountRowTest : public QueryToolTest, public testing::WithParamInterface<AccountRow> {};

// The skip keeps the expected line valid: with a listener on port 80, the organisation's query
// could get an answer instead of ending at result 2.
TEST_P(AccountRowTest, RunReportsTheAccountCheck) {
  if (GetParam().fragment != nullptr) setAccount(GetParam().fragment);
  if (GetParam().organisation) {
    if (testing_diagnoser::BuiltInEndpointListens()) {
      GTEST_SKIP() << "something listens on port 80, where the built-in endpoint points";
    }
  }
  // Every row expects the same final line; only the sentence that explains the account check
  // differs.
  ToolRun result = run({"run", "--timeout", "120"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.lastLine(), "state=2 result=2 remainingDays=10000");
  EXPECT_NE(result.out.find(GetParam().organisation ? "belongs to the organisation, but"
                                                    : "does not belong to the organisation"),
            std::string::npos)
      << result.out;
}

INSTANTIATE_TEST_SUITE_P(Accounts, AccountRowTest,
                         testing::Values(AccountRow{nullptr, false},
                                         AccountRow{"-21-1-2-3-", false},
                                         AccountRow{OrgSidFragmentA, true},
                                         AccountRow{OrgSidFragmentB, true}));

}  // namespace

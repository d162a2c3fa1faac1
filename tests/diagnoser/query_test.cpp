// The expiration query end to end: the reference service for every answered value and answer
// shape, scripted listeners for the request and the failures, tinyproxy for the fallback
// through the user's proxy read from the emulated registry.
#include <gtest/gtest.h>

#include <Poco/Exception.h>

#include <optional>
#include <string>
#include <vector>

#include "diagnoser/DiagnoserImpl.h"
#include "diagnoser/OrgConstants.h"
#include "diagnoser/QueryExpiration.h"
#include "platform/PlatformFiles.h"
#include "ws/RawHttpServer.h"
#include "ws/ScriptedListener.h"
#include "ws/ServiceProcess.h"

namespace {

using testing_platform::ScopedEnv;
using testing_platform::TempDir;
using wstest::CapturedRequest;
using wstest::ScriptedListener;

// A snapshot after one query: the three published numbers and whether the instance counts the
// query as completed.
struct Fields {
  int32_t state;
  int32_t result;
  int32_t remainingDays;
  bool completed;
};

bool operator==(const Fields& a, const Fields& b) {
  return a.state == b.state && a.result == b.result && a.remainingDays == b.remainingDays &&
         a.completed == b.completed;
}

std::ostream& operator<<(std::ostream& out, const Fields& f) {
  return out << "state=" << f.state << " result=" << f.result << " days=" << f.remainingDays
             << " completed=" << f.completed;
}

// What a query leaves when it gets no usable answer: state 2, result 2, 10000 days and not
// completed. An answered but rejected value such as 1862 gives 0 days and completed instead.
constexpr Fields NoOutcome{2, 2, 10000, false};

std::string answer30(const CapturedRequest&) {
  return wstest::messageAnswer({{{"expirationDate", "30"}}});
}

// A fresh instance whose Start only counts, and a registry of the test's own.
class QueryTest : public testing::Test {
 protected:
  // Given to the instance as its launcher, so Start only counts. The counter is static because a
  // plain function pointer carries no object, and SetUp resets it.
  static void CountLaunch(DiagnoserImpl&) { ++launches; }

  // The registry: no file at all, or the Internet Settings key with these value lines.
  void SetRegistry(const std::optional<std::string>& values) {
    // Either a written export or a path in the temporary directory that nothing writes, so the
    // reader finds no file.
    registry_.emplace(
        "DIAGNOSER_REGISTRY_FILE",
        values ? dir_.Write("registry.reg", testing_platform::InternetSettingsExport(*values))
               : dir_.path() + "/absent.reg");
  }
  void SetProxy(const std::string& server) {
    SetRegistry("\"ProxyEnable\"=dword:00000001\r\n\"ProxyServer\"=\"" + server + "\"\r\n");
  }

  // Calls QueryExpiration on this thread against the fixture's instance and reads the fields back;
  // user and domain default to alice and CORP.
  Fields Query(const char* endpoint, const char* user = "alice", const char* domain = "CORP") {
    QueryExpiration(&instance_, endpoint, user, domain);
    return Fields{instance_.GetState(), instance_.GetResult(), instance_.GetRemainingDays(),
                  instance_.IsCompleted()};
  }
  Fields Query(const std::string& endpoint) { return Query(endpoint.c_str()); }

  // Each test starts without a registry file, so no proxy is known until the test sets one.
  void SetUp() override {
    launches = 0;
    SetRegistry(std::nullopt);
  }

  static inline int launches = 0;
  TempDir dir_;
  std::optional<ScopedEnv> registry_;
  // Declared after dir_ and registry_, so it is built after them and destroyed before them.
  DiagnoserImpl instance_{&CountLaunch};
};

struct ValueCase {
  const char* value;
  Fields fields;
};

class AnsweredValueTest : public QueryTest, public testing::WithParamInterface<ValueCase> {};

TEST_P(AnsweredValueTest, ClassifiesTheAnsweredValue) {
  wstest::ServiceProcess service({"--value", GetParam().value});
  EXPECT_EQ(Query(service.endpoint()), GetParam().fields);
}

// Traced from the rows: 30 and 1861 become remaining days with state and result 3, while 1862 and
// -2 fall to state 2 with 0 days. 0 and text without digits give result 4 with 0 days. -1 gives
// state 4 and keeps 10000 days. 4294967297 is 2^32 + 1 and reads as 1. "12abc" reads its leading
// 12.
INSTANTIATE_TEST_SUITE_P(
    Values, AnsweredValueTest,
    testing::Values(ValueCase{"30", {3, 3, 30, true}}, ValueCase{"1861", {3, 3, 1861, true}},
                    ValueCase{"1862", {2, 2, 0, true}}, ValueCase{"0", {3, 4, 0, true}},
                    ValueCase{"-1", {4, 4, 10000, true}}, ValueCase{"-2", {2, 2, 0, true}},
                    ValueCase{"4294967297", {3, 3, 1, true}}, ValueCase{"abc", {3, 4, 0, true}},
                    ValueCase{"12abc", {3, 3, 12, true}}));

class UnusableAnswerTest : public QueryTest, public testing::WithParamInterface<const char*> {};

TEST_P(UnusableAnswerTest, EndsWithoutOutcomeAndNeverAsksTheProxy) {
  // A proxy is configured, but a direct call that succeeded never reads it.
  ScriptedListener proxy(&answer30);
  // The proxy would answer 30, so any request reaching it would change the outcome.
  SetProxy("127.0.0.1:" + std::to_string(proxy.port()));
  wstest::ServiceProcess service({"--days", "30", "--answer-shape", GetParam()});
  EXPECT_EQ(Query(service.endpoint()), NoOutcome);
  EXPECT_EQ(proxy.requests().size(), 0u);
}

// A second map and an answer without a message are both shapes the query cannot use.
INSTANTIATE_TEST_SUITE_P(Shapes, UnusableAnswerTest, testing::Values("second-map", "no-message"));

TEST_F(QueryTest, AnswerItemsWithoutKeysOrValuesAreReadSafely) {
  // An item without key comes first; the second map holds nothing usable.
  ScriptedListener service([](const CapturedRequest&) {
    return wstest::httpResponse(
        200, wstest::soapEnvelope("<ns1:operationResponse><output><map><item><value>5</value>"
                                  "</item><item xsi:nil=\"true\"/><item><key>expirationDate</key>"
                                  "<value>44</value></item></map></output>"
                                  "</ns1:operationResponse>"));
  });
  // The keyless first item's 5 and the nil item are passed over, so the keyed item's 44 is taken.
  EXPECT_EQ(Query(service.endpoint()), (Fields{3, 3, 44, true}));
  // An "expirationDate" item without a value reads as 0.
  ScriptedListener noValue([](const CapturedRequest&) {
    return wstest::httpResponse(
        200, wstest::soapEnvelope("<ns1:operationResponse><output><map><item><key>expirationDate"
                                  "</key></item></map></output></ns1:operationResponse>"));
  });
  // A separate instance, so the first query's outcome plays no part in this check.
  DiagnoserImpl fresh;
  QueryExpiration(&fresh, noValue.endpoint().c_str(), "alice", "CORP");
  EXPECT_EQ(
      (Fields{fresh.GetState(), fresh.GetResult(), fresh.GetRemainingDays(), fresh.IsCompleted()}),
      (Fields{3, 4, 0, true}));
}

TEST_F(QueryTest, EmptyOrMissingEndpointEndsAtOnce) {
  EXPECT_EQ(Query(""), NoOutcome);
  // The cast picks the const char* overload of Query; a null endpoint ends the same way as an
  // empty one.
  EXPECT_EQ(Query(static_cast<const char*>(nullptr)), NoOutcome);
}

TEST_F(QueryTest, RequestListsDomainThenUserWithTheirDefaults) {
  ScriptedListener service(&answer30);
  // Null user and domain: the request carries DefaultRequestDomain as the domain and an empty
  // value for the user.
  Query(service.endpoint().c_str(), nullptr, nullptr);
  ASSERT_EQ(service.requests().size(), 1u);
  const CapturedRequest request = service.requests()[0];
  EXPECT_NE(request.header.find("SOAPAction: \"queryVPNExpiration\"\r\n"), std::string::npos);
  const std::string domain = "<item><key>domainName</key><value>" +
                             std::string(DefaultRequestDomain) +
                             "</value><type>string</type></item>";
  const std::string user = "<item><key>userName</key><value/><type>string</type></item>";
  const std::size_t domainAt = request.body.find(domain);
  const std::size_t userAt = request.body.find(user);
  ASSERT_NE(domainAt, std::string::npos) << request.body;
  ASSERT_NE(userAt, std::string::npos) << request.body;
  EXPECT_LT(domainAt, userAt);
}

// The direct call fails (HTTP 404) in every row; the registry decides what happens next.
struct FallbackCase {
  const char* name;
  std::optional<std::string> registryValues;  // "%PROXY%" stands for the proxy's port
};

class FailedDirectCallTest : public QueryTest, public testing::WithParamInterface<FallbackCase> {};

TEST_P(FailedDirectCallTest, EndsWithoutOutcomeAndWithoutASecondRequest) {
  ScriptedListener service(
      [](const CapturedRequest&) { return wstest::httpResponse(404, "<html>gone</html>"); });
  ScriptedListener proxy(&answer30);
  std::optional<std::string> values = GetParam().registryValues;
  if (values) {
    const std::size_t at = values->find("%PROXY%");
    // 7 is the length of "%PROXY%"; only the first occurrence is replaced by the proxy's port.
    if (at != std::string::npos) values->replace(at, 7, std::to_string(proxy.port()));
  }
  SetRegistry(values);
  EXPECT_EQ(Query(service.endpoint()), NoOutcome);
  // Exactly one request reaches the service and none reaches the proxy, whatever the registry
  // holds.
  EXPECT_EQ(service.requests().size(), 1u);
  EXPECT_EQ(proxy.requests().size(), 0u);
}

// Ports 0 and 70000 lie outside the TCP range 1 to 65535 and are rejected, ending the query just
// as a disabled or missing proxy does.
INSTANTIATE_TEST_SUITE_P(
    Registries, FailedDirectCallTest,
    testing::Values(
        FallbackCase{"NoRegistry", std::nullopt},
        FallbackCase{"ProxyDisabled",
                     "\"ProxyEnable\"=dword:00000000\r\n\"ProxyServer\"=\"127.0.0.1:%PROXY%\"\r\n"},
        FallbackCase{"PortZeroRejected",
                     "\"ProxyEnable\"=dword:00000001\r\n\"ProxyServer\"=\"127.0.0.1:0\"\r\n"},
        FallbackCase{"PortTooLargeRejected",
                     "\"ProxyEnable\"=dword:00000001\r\n\"ProxyServer\"=\"127.0.0.1:70000\"\r\n"}),
    [](const testing::TestParamInfo<FallbackCase>& info) { return info.param.name; });

TEST_F(QueryTest, FailedDirectCallAndFailedProxyEndWithoutOutcome) {
  ScriptedListener service(
      [](const CapturedRequest&) { return wstest::httpResponse(404, "<html>gone</html>"); });
  // Nothing listens on this free port, so the retry through the proxy fails too.
  SetProxy("127.0.0.1:" + std::to_string(wstest::freeLoopbackPort()));
  EXPECT_EQ(Query(service.endpoint()), NoOutcome);
}

TEST_F(QueryTest, BothAttemptsApplyTheQueryTimeoutsEachInItsPlace) {
  // Nothing listens on either port: both attempts fail at once, each showing its trace.
  const std::string endpoint =
      "http://127.0.0.1:" + std::to_string(wstest::freeLoopbackPort()) + "/lark";
  SetProxy("127.0.0.1:" + std::to_string(wstest::freeLoopbackPort()));
  std::vector<std::string> steps;
  std::vector<std::string> traces;
  // The callback receives the name of each failing step and its exception. Poco exceptions give
  // their message, which holds the trace; others give their what().
  QueryExpiration(&instance_, endpoint.c_str(), "alice", "CORP",
                  [&](const char* step, const std::exception& error) {
                    steps.push_back(step);
                    const auto* failure = dynamic_cast<const Poco::Exception*>(&error);
                    traces.push_back(failure != nullptr ? failure->message() : error.what());
                  });
  // Then reading the missing answer fails too.
  ASSERT_EQ(steps, (std::vector<std::string>{"direct call", "call through the proxy", "query"}));
  // Only the two call attempts are checked: each trace shows a receive timeout of 30 and send and
  // connect timeouts of 10.
  for (const std::string& trace : {traces[0], traces[1]}) {
    EXPECT_NE(trace.find(", recv_timeout = 30, send_timeout = 10, connect_timeout = 10\r\n"),
              std::string::npos)
        << trace;
  }
}

TEST_F(QueryTest, FailedDirectCallIsRetriedThroughTinyproxy) {
  // The service answers only what reaches it through a proxy (tinyproxy adds "Via").
  ScriptedListener service([](const CapturedRequest& request) {
    // The leading CRLF limits the match to a header line named Via, not text in the request line.
    if (request.header.find("\r\nVia: ") == std::string::npos) {
      return wstest::httpResponse(503, "<html>direct access refused</html>");
    }
    return wstest::messageAnswer({{{"expirationDate", "30"}}});
  });
  wstest::TinyProxy tinyproxy;
  SetProxy("127.0.0.1:" + std::to_string(tinyproxy.port()));
  EXPECT_EQ(Query(service.endpoint()), (Fields{3, 3, 30, true}));
  // Two requests: the refused direct one, then the one tinyproxy forwarded, which carries Via.
  ASSERT_EQ(service.requests().size(), 2u);
  EXPECT_NE(service.requests()[1].header.find("\r\nVia: "), std::string::npos);
  EXPECT_NE(tinyproxy.log().find(service.endpoint()), std::string::npos) << tinyproxy.log();
}

TEST_F(QueryTest, StartAfterAnAnswerDoesNothingButAFailureMayBeRetried) {
  EXPECT_EQ(Query(""), NoOutcome);
  // After a query that got no answer, Start launches again.
  EXPECT_TRUE(instance_.Start());
  EXPECT_EQ(launches, 1);

  wstest::ServiceProcess service({"--value", "1862"});
  const Fields answered = Query(service.endpoint());
  EXPECT_EQ(answered, (Fields{2, 2, 0, true}));
  // After an answered query Start still returns true but launches nothing, although the state is 2
  // as after a failure; the answered query set completed, and the failed one did not.
  EXPECT_TRUE(instance_.Start());
  EXPECT_EQ(launches, 1);
}

}  // namespace

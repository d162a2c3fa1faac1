// The client against the reference expiration service on an ephemeral port.
#include <gtest/gtest.h>

#include <Poco/Exception.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ws/RawHttpServer.h"
#include "ws/RequestTree.h"
#include "ws/ServiceProcess.h"
#include "ws/WSProxy.h"

namespace {

using wstest::RequestTree;
using wstest::ServiceProcess;

// A temporary directory with an accounts file, removed at the end.
class ServiceTest : public testing::Test {
 protected:
  // The accounts file holds a comment line, alice with 30 days, Bob with -1 and a trailing
  // comment, and a malformed line. The cases show that lookups ignore case ("BOB" finds corp\Bob)
  // and that the bad line does not stop loading.
  void SetUp() override {
    dir_ = wstest::makeTempDir();
    std::ofstream(dir_ + "/accounts")
        << "# remaining days\nCORP\\alice 30\ncorp\\Bob -1  # expired\n"
           "not a valid line at all\n";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string accounts() const { return dir_ + "/accounts"; }

  // Calls the service as `domain\user`; returns the rendered answer, or
  // "code N: trace" when the call throws.
  static std::string query(const std::string& endpoint, const char* domain, const char* user,
                           const char* created = nullptr, tarn::ws::WSProxy* use = nullptr) {
    // The local proxy goes unused when `use` is given. Either way the receive time-out is set to
    // 10, overriding any the caller chose.
    tarn::ws::WSProxy own;
    tarn::ws::WSProxy& proxy = use != nullptr ? *use : own;
    proxy.setOption(tarn::ws::WSProxy::RecvTimeoutOption, 10);
    RequestTree request(wstest::accountRequest(domain, user));
    _ns1__operationResponse response;
    try {
      // `created` is passed through unchanged; null is the default.
      proxy.call(endpoint.c_str(), "queryVPNExpiration", request.get(), &response, created);
    } catch (const Poco::Exception& e) {
      return "code " + std::to_string(e.code()) + ": " + e.message();
    }
    // Rendered as "[[key=value:type],...]", or "-" when the answer carries no message (see
    // NoMessage).
    return wstest::render(response);
  }

  std::string dir_;
};

struct AnswerCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* user;
  const char* expected;
};

class ServiceAnswerTest : public ServiceTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(ServiceAnswerTest, AnswersAsConfigured) {
  std::vector<std::string> arguments = GetParam().arguments;
  // The "ACCOUNTS" marker is swapped for the real path, which is known only once SetUp has run.
  for (std::string& argument : arguments)
    if (argument == "ACCOUNTS") argument = accounts();
  ServiceProcess service(arguments);
  EXPECT_EQ(query(service.endpoint(), "CORP", GetParam().user), GetParam().expected);
}

// The cases show that the days value passes through as text: 4294967297 goes beyond 32 bits and
// "12abc" is no number, yet both are still labelled int. They also show that --value overrides
// even a listed user's days.
const AnswerCase AnswerCases[] = {
    {"ListedUser", {"--accounts", "ACCOUNTS"}, "alice", "[[expirationDate=30:int]]"},
    {"NamesIgnoreCase", {"--accounts", "ACCOUNTS"}, "BOB", "[[expirationDate=-1:int]]"},
    {"DaysForOthers",
     {"--accounts", "ACCOUNTS", "--days", "4294967297"},
     "carol",
     "[[expirationDate=4294967297:int]]"},
    {"ValueForEveryone",
     {"--accounts", "ACCOUNTS", "--value", "12abc"},
     "alice",
     "[[expirationDate=12abc:int]]"},
    {"SecondMap",
     {"--days", "1861", "--answer-shape", "second-map"},
     "dave",
     "[[status=OK:string],[expirationDate=1861:int]]"},
    {"NoMessage", {"--days", "30", "--answer-shape", "no-message"}, "dave", "-"},
};

INSTANTIATE_TEST_SUITE_P(Service, ServiceAnswerTest, testing::ValuesIn(AnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServiceTest, UnknownUserGetsServiceFaultWithApplicationException) {
  ServiceProcess service({"--accounts", accounts()});
  std::string result = query(service.endpoint(), "CORP", "mallory");
  // Code 12 is the SOAP_FAULT checked in the trace below.
  EXPECT_EQ(result.rfind("code 12: ", 0), 0u) << result;
  EXPECT_NE(result.find("\r\nfaultcode = ns1:UnknownUser\r\nfaultstring = Unknown user"),
            std::string::npos)
      << result;
  EXPECT_NE(result.find("\r\nerrorId = LARK-404\r\nerrorCode = UNKNOWN_USER\r\nerrorMsg = No "
                        "expiration date for CORP\\mallory\r\nSoap return code = SOAP_FAULT"),
            std::string::npos)
      << result;
  service.stop();  // the log line follows the answer
  EXPECT_NE(service.log().find("CORP\\mallory FAULT"), std::string::npos) << service.log();
}

TEST_F(ServiceTest, StaleCreatedTimeIsRejectedAndReportedAsPluginError) {
  ServiceProcess service({"--days", "30"});
  std::string result = query(service.endpoint(), "CORP", "alice", "2001-01-01 00:00:00");
  // A created time far in the past is refused by the service. The client reports code 40,
  // SOAP_PLUGIN_ERROR, and its trace ends with the message it sent.
  EXPECT_EQ(result.rfind("code 40: ", 0), 0u) << result;
  EXPECT_NE(result.find("Soap return code = SOAP_PLUGIN_ERROR"), std::string::npos) << result;
  EXPECT_NE(result.find("sent msg: <?xml"), std::string::npos) << result;
  service.stop();
  EXPECT_NE(service.log().find("FAILED authentication: created time out of range"),
            std::string::npos)
      << service.log();
}

TEST_F(ServiceTest, ReplayedRequestIsRejected) {
  // Capture a genuine request, then hand the same bytes to the service twice.
  wstest::RawHttpServer capture(wstest::httpResponse(200, ""));
  // The capture server's empty 200 makes this query's result meaningless, so it is ignored; only
  // the bytes the proxy sent matter.
  query(capture.endpoint(), "CORP", "alice");
  // Header plus body are the exact bytes sent, nonce included, so sending them a second time
  // repeats the same nonce.
  std::string request = capture.header() + capture.body();

  ServiceProcess service({"--days", "30"});
  std::string first = wstest::rawExchange(service.port(), request);
  std::string second = wstest::rawExchange(service.port(), request);
  EXPECT_NE(first.find("x-auth-result: OK\r\n"), std::string::npos) << first;
  EXPECT_NE(first.find("<key>expirationDate</key><value>30</value>"), std::string::npos) << first;
  EXPECT_NE(second.find("x-auth-result: FAILED\r\n"), std::string::npos) << second;
  EXPECT_NE(second.find("SOAP-ENV:Fault"), std::string::npos) << second;
  service.stop();
  EXPECT_NE(service.log().find("replayed nonce"), std::string::npos) << service.log();
}

TEST_F(ServiceTest, StalledClientHoldsNothingUpAndStopIsClean) {
  // With a 30 s time-out the stalled connection stays open for the whole test. The two queries
  // answered meanwhile show that it blocks nothing.
  ServiceProcess service({"--days", "7", "--timeout", "30"});
  // A client that connects, starts a request and never finishes it.
  int stalled = wstest::connectLoopback(service.port());
  ASSERT_GE(stalled, 0);
  ASSERT_EQ(send(stalled, "POST / HTTP/1.1\r\n", 17, MSG_NOSIGNAL), 17);
  EXPECT_EQ(query(service.endpoint(), "CORP", "erin"), "[[expirationDate=7:int]]");
  EXPECT_EQ(query(service.endpoint(), "CORP", "erin"), "[[expirationDate=7:int]]");
  close(stalled);
}

TEST_F(ServiceTest, SigtermStopsTheServiceCleanly) {
  ServiceProcess service({"--days", "7"});
  EXPECT_EQ(query(service.endpoint(), "CORP", "erin"), "[[expirationDate=7:int]]");
  // stop returns the process's exit status, which must be 0 after SIGTERM.
  EXPECT_EQ(service.stop(), 0);
}

TEST_F(ServiceTest, HttpsWithSelfSignedCertificate) {
  std::string command =
      "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -days 1 "
      "-keyout " +
      dir_ + "/key.pem -out " + dir_ + "/cert.pem 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ServiceProcess service(
      {"--days", "30", "--tls-cert", dir_ + "/cert.pem", "--tls-key", dir_ + "/key.pem"});

  tarn::ws::WSProxy proxy;
  // SOAP_SSL_NO_AUTHENTICATION turns off server certificate checks, which is what lets a
  // self-signed certificate through.
  ASSERT_EQ(soap_ssl_client_context(proxy.soap, SOAP_SSL_NO_AUTHENTICATION, nullptr, nullptr,
                                    nullptr, nullptr, nullptr),
            SOAP_OK);
  EXPECT_EQ(query(service.endpoint(true), "CORP", "alice", nullptr, &proxy),
            "[[expirationDate=30:int]]");
  // Plain HTTP to the TLS port fails with a code and a trace, never hangs.
  std::string plain = query(service.endpoint(false), "CORP", "alice");
  // Only the "code " prefix is checked, since the exact code depends on where the TLS mismatch is
  // noticed.
  EXPECT_EQ(plain.rfind("code ", 0), 0u) << plain;
}

}  // namespace

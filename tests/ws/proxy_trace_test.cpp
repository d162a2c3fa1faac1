// WSProxy: options, and the trace carried by the exception of a failed call.
#include <gtest/gtest.h>

#include <Poco/Exception.h>

#include <chrono>
#include <limits>
#include <regex>
#include <string>

#include "ws/RawHttpServer.h"
#include "ws/RequestTree.h"
#include "ws/ServiceConstants.h"
#include "ws/WSProxy.h"

namespace {

using tarn::ws::WSProxy;
using wstest::RawHttpServer;
using wstest::RequestTree;

struct Outcome {
  int code = 0;
  std::string trace;
};

// Calls `endpoint` with a fresh proxy (receive time-out 5 s); code 0 and an
// empty trace when the call returns.
Outcome callProxy(const char* endpoint, const char* action = "queryVPNExpiration",
                  WSProxy* use = nullptr) {
  // The local proxy is built on every call, but when `use` is given it goes unused. Only the local
  // one gets the 5 s receive time-out, so a caller's proxy keeps exactly the options the caller
  // set.
  WSProxy own;
  WSProxy& proxy = use != nullptr ? *use : own;
  if (use == nullptr) proxy.setOption(WSProxy::RecvTimeoutOption, 5);
  RequestTree request(wstest::accountRequest("CORP", "alice"));
  _ns1__operationResponse response;
  try {
    // The expectation runs only when `call` returns. A failing call leaves by the exception below
    // instead, so it never reaches the `return {}` that stands for success.
    EXPECT_EQ(proxy.call(endpoint, action, request.get(), &response, nullptr), 0);
  } catch (const Poco::Exception& e) {
    // The exception's code carries the call's return code (a SOAP error or an HTTP status) and its
    // message carries the whole trace.
    return {e.code(), e.message()};
  }
  return {};
}

// The server answers `answer` byte for byte and lives only for this one call.
Outcome callWithAnswer(const std::string& answer) {
  RawHttpServer server(answer);
  return callProxy(server.endpoint().c_str());
}

std::string fault(const std::string& code, const std::string& detail) {
  return wstest::httpResponse(
      500, wstest::soapEnvelope("<SOAP-ENV:Fault><faultcode>" + code +
                                "</faultcode><faultstring>Broken</faultstring><faultactor>"
                                "http://actor</faultactor>" +
                                detail + "</SOAP-ENV:Fault>"));
}

// A 200 answer with an empty operation response, padded with spaces by the trickle test.
const std::string OkAnswer = wstest::httpResponse(
    200, wstest::soapEnvelope("<ns1:operationResponse></ns1:operationResponse>"));

// A SOAP-ENV:Server fault becomes SOAP_SVR_FAULT, and its trace carries no fault field lines; the
// field lines appear in the SOAP_FAULT case below.
TEST(ProxyTraceTest, ServerFaultGivesSvrFaultWithoutFaultLines) {
  Outcome outcome = callWithAnswer(fault("SOAP-ENV:Server", ""));
  EXPECT_EQ(outcome.code, SOAP_SVR_FAULT);
  EXPECT_NE(outcome.trace.find("\r\nSoap return code = SOAP_SVR_FAULT"), std::string::npos);
  EXPECT_EQ(outcome.trace.find("faultcode = "), std::string::npos) << outcome.trace;
  EXPECT_EQ(outcome.trace.find("errorId = "), std::string::npos) << outcome.trace;
}

TEST(ProxyTraceTest, ServiceFaultGivesFaultLinesAndErrorDetail) {
  Outcome outcome =
      callWithAnswer(fault("ns1:Expired",
                           "<detail><ns1:ApplicationException_element><ErrorCode>E42</ErrorCode>"
                           "</ns1:ApplicationException_element></detail>"));
  EXPECT_EQ(outcome.code, SOAP_FAULT);
  // The port is ephemeral, so only the start of the trace is compared.
  std::string expectedStart = "Endpoint: http://127.0.0.1:";
  EXPECT_EQ(outcome.trace.rfind(expectedStart, 0), 0u) << outcome.trace;
  // After the endpoint's /lark path come padding spaces, then the action. The runtime's own fault
  // description ends its lines with a bare \n, while the trace's lines end with CR LF.
  EXPECT_NE(outcome.trace.find("/lark        Action: queryVPNExpiration\r\nSOAP 1.1 fault "
                               "ns1:Expired [no subcode]\n\"Broken\"\n"),
            std::string::npos)
      << outcome.trace;
  // The ApplicationException_element detail is split into errorId, errorCode and errorMsg; the
  // elements missing from the detail print as empty values.
  EXPECT_NE(outcome.trace.find("\r\nfaultcode = ns1:Expired\r\nfaultstring = Broken\r\n"
                               "faultactor = http://actor\r\nerrorId = \r\nerrorCode = E42\r\n"
                               "errorMsg = \r\nSoap return code = SOAP_FAULT"),
            std::string::npos)
      << outcome.trace;
}

TEST(ProxyTraceTest, UnrecognisedDetailIsShownAsLiteralXml) {
  Outcome outcome =
      callWithAnswer(fault("ns1:Other", "<detail><reason>disk full</reason></detail>"));
  EXPECT_EQ(outcome.code, SOAP_FAULT);
  // Detail the trace cannot map is printed as its inner XML, glued to the faultactor value without
  // a line break.
  EXPECT_NE(outcome.trace.find("faultactor = http://actordetail = <reason>disk full</reason>"),
            std::string::npos)
      << outcome.trace;
}

TEST(ProxyTraceTest, HttpStatusFollowsTheCodeLabelDirectlyFollowedByTheDescription) {
  Outcome outcome = callWithAnswer(
      "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: 20\r\n"
      "Connection: close\r\n\r\n<html>missing</html>");
  // An HTTP error status becomes the return code itself, here 404.
  EXPECT_EQ(outcome.code, 404);
  // The status description follows the number with no separator between them.
  EXPECT_NE(outcome.trace.find("\r\nSoap return code = 404Error 404 fault"), std::string::npos)
      << outcome.trace;
}

TEST(ProxyTraceTest, RefusedConnectionNamesTheTcpErrorAndKeepsAnEmptyMessage) {
  int port = RawHttpServer("").port();  // closed again once the listener is gone
  std::string endpoint = "http://127.0.0.1:" + std::to_string(port) + "/lark";
  Outcome outcome = callProxy(endpoint.c_str());
  // The connect fails, so the call reports SOAP_TCP_ERROR and no fault lines are printed.
  EXPECT_EQ(outcome.code, SOAP_TCP_ERROR);
  EXPECT_NE(outcome.trace.find("\r\nSoap return code = SOAP_TCP_ERROR"), std::string::npos);
  EXPECT_EQ(outcome.trace.find("faultcode"), std::string::npos);
  // Nothing was received, so no envelope was captured on this fresh context.
  EXPECT_EQ(outcome.trace.substr(outcome.trace.size() - 10), "sent msg: ") << outcome.trace;
}

// The caller's proxy is used, so the state line must show its own receive time-out of 5 and
// connect time-out of 7.
TEST(ProxyTraceTest, StateLineShowsStateVersionAndTimeouts) {
  WSProxy proxy;
  proxy.setOption(WSProxy::RecvTimeoutOption, 5);
  proxy.setOption(WSProxy::ConnectTimeoutOption, 7);
  RawHttpServer server(fault("SOAP-ENV:Server", ""));
  Outcome outcome = callProxy(server.endpoint().c_str(), "a", &proxy);
  // The state line starts with CR LF then ", ". After it comes "sent msg: " and the XML that was
  // sent.
  EXPECT_NE(outcome.trace.find("\r\n, state = initialized, version = 1, recv_timeout = 5, "
                               "send_timeout = 0, connect_timeout = 7\r\nsent msg: <?xml"),
            std::string::npos)
      << outcome.trace;
}

struct AuthResultCase {
  const char* name;
  const char* header;  // extra answer header line, CR LF included
  int code;
};

class AuthResultTest : public testing::TestWithParam<AuthResultCase> {};

TEST_P(AuthResultTest, AnswerHeaderDecidesTheCall) {
  RawHttpServer server(wstest::httpResponse(
      200, wstest::soapEnvelope("<ns1:operationResponse></ns1:operationResponse>"),
      GetParam().header));
  Outcome outcome = callProxy(server.endpoint().c_str());
  EXPECT_EQ(outcome.code, GetParam().code) << outcome.trace;
  // Only a refused authentication is checked further. 10 is the length of "sent msg: ", so the
  // trace must end with exactly the request body the server received.
  if (GetParam().code == SOAP_PLUGIN_ERROR) {
    EXPECT_NE(outcome.trace.find("\r\nSoap return code = SOAP_PLUGIN_ERROR"), std::string::npos);
    EXPECT_EQ(outcome.trace.substr(outcome.trace.find("sent msg: ") + 10), server.body());
  }
}

// Together these cases show the rules: the header name and the value "OK" match in any case,
// surrounding quotes are dropped, and an absent header passes. An empty value or any other value,
// OKAY included, gives SOAP_PLUGIN_ERROR.
const AuthResultCase AuthResultCases[] = {
    {"Ok", "x-auth-result: OK\r\n", 0},
    {"CapitalNameLowerValue", "X-AUTH-RESULT: ok\r\n", 0},
    {"Quoted", "x-auth-result: \"OK\"\r\n", 0},
    {"Absent", "", 0},
    {"Failed", "x-auth-result: FAILED\r\n", SOAP_PLUGIN_ERROR},
    {"Empty", "x-auth-result: \r\n", SOAP_PLUGIN_ERROR},
    {"LongerValue", "x-auth-result: OKAY\r\n", SOAP_PLUGIN_ERROR},
    // The header's name in any case is the same header.
    {"MixedCaseNameFailed", "X-Auth-Result: FAILED\r\n", SOAP_PLUGIN_ERROR},
    {"CapitalNameFailed", "X-AUTH-RESULT: FAILED\r\n", SOAP_PLUGIN_ERROR},
    {"MixedCaseNameOk", "X-Auth-Result: OK\r\n", 0},
};

// Each instance is named after its case's `name` field.
INSTANTIATE_TEST_SUITE_P(Cases, AuthResultTest, testing::ValuesIn(AuthResultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With a null endpoint and action, the context's endpoint takes the operation default while the
// proxy's own `endpoint` stays null. Whether anything listens there varies, so the trace is
// checked only if the call threw.
TEST(ProxyTraceTest, NullEndpointGoesToTheOperationDefault) {
  WSProxy proxy;
  proxy.setOption(WSProxy::ConnectTimeoutOption, 2);
  proxy.setOption(WSProxy::RecvTimeoutOption, 2);
  RequestTree request(wstest::accountRequest("CORP", "alice"));
  _ns1__operationResponse response;
  std::string trace;
  try {
    proxy.call(nullptr, nullptr, request.get(), &response, nullptr);
  } catch (const Poco::Exception& e) {
    trace = e.message();
  }
  EXPECT_STREQ(proxy.soap->endpoint, DefaultOperationEndpoint);
  EXPECT_EQ(proxy.endpoint, nullptr);
  if (!trace.empty()) {
    // An empty endpoint and action still keep the column padding.
    EXPECT_EQ(trace.rfind("Endpoint:         Action: \r\nSoap return code = ", 0), 0u) << trace;
  }
}

// Each option sets only its own field. A negative value is stored unchanged; in gSOAP a negative
// time-out counts microseconds.
TEST(ProxyOptionTest, OptionsSetExactlyTheirTimeout) {
  WSProxy proxy;
  proxy.setOption(WSProxy::SendTimeoutOption, 11);
  EXPECT_EQ(proxy.soap->send_timeout, 11);
  proxy.setOption(WSProxy::RecvTimeoutOption, -500000);
  EXPECT_EQ(proxy.soap->recv_timeout, -500000);
  proxy.setOption(WSProxy::ConnectTimeoutOption, 13);
  EXPECT_EQ(proxy.soap->connect_timeout, 13);
  EXPECT_EQ(proxy.soap->send_timeout, 11);
  EXPECT_EQ(proxy.soap->recv_timeout, -500000);
}

TEST(ProxyOptionTest, UnsupportedOptionsThrowAndChangeNothing) {
  WSProxy proxy;
  // Options 0 and 4 are rejected with Poco code 0 and "Unsupported option", and all three
  // time-outs stay at 0.
  for (int option : {0, 4}) {
    try {
      proxy.setOption(option, 9);
      ADD_FAILURE() << "option " << option << " accepted";
    } catch (const Poco::Exception& e) {
      EXPECT_EQ(e.message(), "Unsupported option");
      EXPECT_EQ(e.code(), 0);
    }
  }
  EXPECT_EQ(proxy.soap->send_timeout, 0);
  EXPECT_EQ(proxy.soap->recv_timeout, 0);
  EXPECT_EQ(proxy.soap->connect_timeout, 0);
}

TEST(ProxyTraceTest, SilentServerEndsTheCallAtTheReceiveTimeout) {
  // This server accepts the connection but never sends a byte.
  RawHttpServer server("", RawHttpServer::Mode::NeverAnswer);
  WSProxy proxy;
  proxy.setOption(WSProxy::RecvTimeoutOption, 1);
  auto start = std::chrono::steady_clock::now();
  Outcome outcome = callProxy(server.endpoint().c_str(), "a", &proxy);
  auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(outcome.code, SOAP_EOF);
  // SOAP_EOF is printed as the bare number -1, not as a name.
  EXPECT_NE(outcome.trace.find("\r\nSoap return code = -1"), std::string::npos) << outcome.trace;
  // Bounded by the time-out, not by the silent peer (which never answers).
  EXPECT_LT(elapsed, std::chrono::seconds(10));
}

TEST(ProxyTraceTest, TricklingAnswerEndsAtTheTransferBound) {
  // One byte every 100 ms: no single read waits long, the whole answer would take about a minute.
  RawHttpServer server(OkAnswer + std::string(500, ' '), RawHttpServer::Mode::Trickle);
  WSProxy proxy;
  proxy.setOption(WSProxy::SendTimeoutOption, 1);
  proxy.setOption(WSProxy::RecvTimeoutOption, 2);
  // Setting send 1 and receive 2 already makes the transfer time-out the longer of the two, 2.
  ASSERT_EQ(proxy.soap->transfer_timeout, 2);
  auto start = std::chrono::steady_clock::now();
  Outcome outcome = callProxy(server.endpoint().c_str(), "a", &proxy);
  auto elapsed = std::chrono::steady_clock::now() - start;
  // Cut off in the header, the runtime reports the status line's 200; in the body, end of file.
  EXPECT_NE(outcome.code, SOAP_OK);
  // The bound: transfer time-out 2 s, 1 s of the runtime's whole-second clock and one receive
  // time-out of 2 s, 5 s in all; the rest is room for a loaded machine.
  EXPECT_GE(elapsed, std::chrono::seconds(2));
  EXPECT_LT(elapsed, std::chrono::seconds(5 + 10));
}

struct TransferCase {
  int sendTimeout;
  int recvTimeout;
  int transferTimeout;
};

class TransferTimeoutTest : public testing::TestWithParam<TransferCase> {};

// The transfer time-out is the longer of the two time-outs, counted in whole seconds. A negative
// value is taken as microseconds and rounded up: -1000001 gives 2 and -2500000 gives 3. INT_MIN,
// -2147483648 µs, is 2147.48 s and rounds up to 2148.
TEST_P(TransferTimeoutTest, IsTheLongerOfSendAndReceiveInWholeSeconds) {
  WSProxy proxy;
  proxy.setOption(WSProxy::SendTimeoutOption, GetParam().sendTimeout);
  proxy.setOption(WSProxy::RecvTimeoutOption, GetParam().recvTimeout);
  // The connect time-out is set last, and at 100 it is larger than any case, to show it never
  // enters the transfer time-out.
  proxy.setOption(WSProxy::ConnectTimeoutOption, 100);
  EXPECT_EQ(proxy.soap->transfer_timeout, GetParam().transferTimeout);
  EXPECT_EQ(tarn::ws::overallTimeout(GetParam().sendTimeout, GetParam().recvTimeout),
            GetParam().transferTimeout);
}

INSTANTIATE_TEST_SUITE_P(Timeouts, TransferTimeoutTest,
                         testing::Values(TransferCase{0, 0, 0}, TransferCase{10, 30, 30},
                                         TransferCase{30, 10, 30}, TransferCase{0, 30, 30},
                                         TransferCase{10, 0, 10}, TransferCase{-1, 0, 1},
                                         TransferCase{-1000000, 0, 1}, TransferCase{-1000001, 0, 2},
                                         TransferCase{0, -2500000, 3}, TransferCase{-2500000, 2, 3},
                                         TransferCase{std::numeric_limits<int>::min(), 0, 2148}));

// A fresh proxy with no call made describes only its state line, with every time-out at 0.
TEST(ProxyTraceTest, ContextDescriptionWithoutError) {
  WSProxy proxy;
  std::string text;
  proxy.describeContext(text);
  EXPECT_EQ(text,
            "\r\n, state = initialized, version = 1, recv_timeout = 0, send_timeout = 0, "
            "connect_timeout = 0\r\n");
}

}  // namespace

// The web service invoker against real loopback peers: the reference service (plain and TLS),
// scripted listeners, and listeners standing in for a proxy server.
#include <gtest/gtest.h>

#include <Poco/Exception.h>

#include <strings.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "commonj/sdo/SDO.h"
#include "ws/MessageMapping.h"
#include "ws/RawHttpServer.h"
#include "ws/ScriptedListener.h"
#include "ws/ServiceConstants.h"
#include "ws/ServiceProcess.h"
#include "ws/WebServiceInvokerImpl.h"

namespace {

using commonj::sdo::DataFactory;
using commonj::sdo::DataFactoryPtr;
using commonj::sdo::DataObjectPtr;
using tarn::ws::WebServiceInvokerImpl;
using wstest::CapturedRequest;
using wstest::ScriptedListener;

constexpr char Action[] = "queryVPNExpiration";

// The usual request (domain CORP, user alice) and the calls made with it.
class InvokerTest : public testing::Test {
 protected:
  // Registers the message types on the factory before creating the Message, then builds one map
  // holding two string-typed items, the domain item and then the user item.
  InvokerTest() : factory_(DataFactory::getDataFactory()) {
    tarn::ws::defineMessageTypes(*factory_);
    request_ = factory_->create(DataNamespaceUri, "Message");
    DataObjectPtr map = request_->createDataObject("map");
    // Each pair is {key, value}: pair[0] becomes the item's key and pair[1] its value.
    for (const char* const* pair : {DomainItem, UserItem}) {
      DataObjectPtr item = map->createDataObject("item");
      item->setCString("key", pair[0]);
      item->setCString("type", "string");
      item->setCString("value", pair[1]);
    }
  }

  // The answer's expirationDate after invoke (or invokeViaProxy), "" without a response.
  std::string days(const std::string& endpoint, bool viaProxy = false, int receiveTimeout = 30) {
    // Starts null, so an empty result from days() means the invoker assigned no response object.
    DataObjectPtr response;
    if (viaProxy) {
      // The arguments after the null are connect, send and receive time-outs; days() fixes the
      // first two at 10.
      invoker_.invokeViaProxy(endpoint.c_str(), Action, request_, response, nullptr, 10, 10,
                              receiveTimeout);
    } else {
      invoker_.invoke(endpoint.c_str(), Action, request_, response, nullptr, 10, 10,
                      receiveTimeout);
    }
    if (response == nullptr) return "";
    // Path indices are 1-based, so this reads the first map, then the item whose key is
    // expirationDate within it.
    return response->getCString("map[1]/item[key=expirationDate]/value");
  }

  // Static arrays, so the constructor can loop over both pairs with one initializer list.
  static constexpr const char* DomainItem[2] = {"domainName", "CORP"};
  static constexpr const char* UserItem[2] = {"userName", "alice"};
  DataFactoryPtr factory_;
  DataObjectPtr request_;
  // Keeps proxy settings between calls, so a setProxy in a test affects every later days() call on
  // the same fixture.
  WebServiceInvokerImpl invoker_;
};

// Answers every request with expirationDate 30.
std::string answer30(const CapturedRequest&) {
  // One map holding a single item, expirationDate = 30.
  return wstest::messageAnswer({{{"expirationDate", "30"}}});
}

// The header up to its first CRLF, e.g. "POST /lark HTTP/1.1"; a header without CRLF is returned
// whole.
std::string requestLine(const CapturedRequest& request) {
  return request.header.substr(0, request.header.find("\r\n"));
}

struct PortCase {
  const char* host;
  int port;
  // Whether setProxy must return without throwing for this host and port.
  bool accepted;
};

class SetProxyTest : public testing::TestWithParam<PortCase> {};

TEST_P(SetProxyTest, RejectsPortsOutsideTheRange) {
  WebServiceInvokerImpl invoker;
  const PortCase& c = GetParam();
  // Accepted cases pass null credentials and rejected ones pass real ones, so a rejection never
  // comes from missing credentials.
  if (c.accepted) {
    EXPECT_NO_THROW(invoker.setProxy(c.host, c.port, nullptr, nullptr));
    return;
  }
  try {
    invoker.setProxy(c.host, c.port, "user", "password");
    FAIL() << "port " << c.port << " accepted";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "Invalid proxy port");
  }
}

// Ports 1 and 65535 are the accepted bounds; 0, -1 and 65536 are rejected. A null or empty host
// passes even with ports 0 and 70000.
INSTANTIATE_TEST_SUITE_P(Ports, SetProxyTest,
                         testing::Values(PortCase{"proxy", 0, false},
                                         PortCase{"proxy", 65536, false},
                                         PortCase{"proxy", -1, false}, PortCase{"proxy", 1, true},
                                         PortCase{"proxy", 65535, true}, PortCase{nullptr, 0, true},
                                         PortCase{"", 70000, true}));

// Without a prior setProxy, invokeViaProxy goes straight to the service: the request line carries
// only the path, not the absolute URL a proxy receives.
TEST_F(InvokerTest, FreshInvokerCallsDirectlyEvenViaProxy) {
  ScriptedListener service(&answer30);
  EXPECT_EQ(days(service.endpoint(), true), "30");
  ASSERT_EQ(service.requests().size(), 1u);
  EXPECT_EQ(requestLine(service.requests()[0]), "POST /lark HTTP/1.1");
}

TEST_F(InvokerTest, StoredProxyCarriesOnlyTheCallsViaProxy) {
  ScriptedListener service(&answer30);
  ScriptedListener proxy(&answer30);
  // A stored proxy is used only by invokeViaProxy; the plain invoke below still goes directly to
  // the service.
  invoker_.setProxy("127.0.0.1", proxy.port(), nullptr, nullptr);

  EXPECT_EQ(days(service.endpoint(), false), "30");
  EXPECT_EQ(service.requests().size(), 1u);
  EXPECT_EQ(proxy.requests().size(), 0u);

  EXPECT_EQ(days(service.endpoint(), true), "30");
  ASSERT_EQ(proxy.requests().size(), 1u);
  // Through a proxy the request line carries the full endpoint URL instead of the path.
  EXPECT_EQ(requestLine(proxy.requests()[0]), "POST " + service.endpoint() + " HTTP/1.1");
  // Null user and password are stored as empty texts, and empty texts are still sent.
  EXPECT_NE(proxy.requests()[0].header.find("Proxy-Authorization: Basic Og==\r\n"),
            std::string::npos)
      << proxy.requests()[0].header;

  // A second setProxy replaces the stored credentials, and the next proxied call carries the new
  // header.
  invoker_.setProxy("127.0.0.1", proxy.port(), "user", "secret");
  EXPECT_EQ(days(service.endpoint(), true), "30");
  EXPECT_NE(proxy.requests().back().header.find("Proxy-Authorization: Basic dXNlcjpzZWNyZXQ=\r\n"),
            std::string::npos);
}

TEST_F(InvokerTest, NullOrEmptyHostClearsTheProxy) {
  ScriptedListener service(&answer30);
  ScriptedListener proxy(&answer30);
  for (const char* host : {static_cast<const char*>(nullptr), ""}) {
    invoker_.setProxy("127.0.0.1", proxy.port(), "user", "secret");
    // Port 99999 is outside the accepted range, yet no exception escapes, because the host is null
    // or empty.
    invoker_.setProxy(host, 99999, "other", "other");
    EXPECT_EQ(days(service.endpoint(), true), "30");
  }
  // Neither iteration touched the proxy listener; both calls went directly to the service.
  EXPECT_EQ(proxy.requests().size(), 0u);
  EXPECT_EQ(service.requests().size(), 2u);
}

TEST_F(InvokerTest, RejectedPortKeepsTheNewHostWithTheEarlierPortAndCredentials) {
  ScriptedListener service(&answer30);
  ScriptedListener proxy(&answer30);
  invoker_.setProxy("proxy.invalid", proxy.port(), "user", "secret");
  EXPECT_THROW(invoker_.setProxy("127.0.0.1", 0, "other", "other"), std::exception);
  EXPECT_EQ(days(service.endpoint(), true), "30");
  EXPECT_EQ(service.requests().size(), 0u);
  ASSERT_EQ(proxy.requests().size(), 1u);
  EXPECT_NE(proxy.requests()[0].header.find("Proxy-Authorization: Basic dXNlcjpzZWNyZXQ=\r\n"),
            std::string::npos)
      << proxy.requests()[0].header;
}

TEST_F(InvokerTest, AnswerWithoutMessageLeavesTheResponse) {
  ScriptedListener service([](const CapturedRequest&) {
    return wstest::httpResponse(
        200, wstest::soapEnvelope("<ns1:operationResponse></ns1:operationResponse>"));
  });
  // Pre-filled with request_, so the test can see that an answer with an empty operationResponse
  // leaves the pointer untouched.
  DataObjectPtr response = request_;
  invoker_.invoke(service.endpoint().c_str(), Action, request_, response, nullptr, 10, 10, 30);
  EXPECT_EQ(response, request_);
}

TEST_F(InvokerTest, TimeoutsReachTheRuntimeAndZeroKeepsItsDefault) {
  // Accepts but never answers, so each call here ends by its receive time-out.
  wstest::RawHttpServer silent("", wstest::RawHttpServer::Mode::NeverAnswer);
  try {
    days(silent.endpoint(), false, 1);
    FAIL() << "no time-out";
  } catch (const Poco::Exception& error) {
    EXPECT_NE(error.message().find("recv_timeout = 1, send_timeout = 10, connect_timeout = 10"),
              std::string::npos)
        << error.message();
  }
  // Three different values, each in its own place, through both ways of calling.
  for (bool viaProxy : {false, true}) {
    DataObjectPtr response;
    const std::string endpoint = silent.endpoint();
    try {
      if (viaProxy) {
        // Connect 7, send 5, receive 1: the message names them in reverse order, so each distinct
        // value proves its own slot.
        invoker_.invokeViaProxy(endpoint.c_str(), Action, request_, response, nullptr, 7, 5, 1);
      } else {
        invoker_.invoke(endpoint.c_str(), Action, request_, response, nullptr, 7, 5, 1);
      }
      ADD_FAILURE() << "no time-out";
    } catch (const Poco::Exception& error) {
      EXPECT_NE(error.message().find("recv_timeout = 1, send_timeout = 5, connect_timeout = 7"),
                std::string::npos)
          << error.message();
    }
  }

  // A port reported free has no listener, so the connection is refused and the error code is
  // SOAP_TCP_ERROR.
  const std::string refused = "http://127.0.0.1:" + std::to_string(wstest::freeLoopbackPort());
  DataObjectPtr response;
  try {
    invoker_.invoke(refused.c_str(), Action, request_, response, nullptr, 0, 0, 0);
    FAIL() << "connected to a closed port";
  } catch (const Poco::Exception& error) {
    EXPECT_EQ(error.code(), SOAP_TCP_ERROR);
    EXPECT_NE(error.message().find("recv_timeout = 0, send_timeout = 0, connect_timeout = 0"),
              std::string::npos)
        << error.message();
  }
  // A failed connect leaves the response null.
  EXPECT_EQ(response, nullptr);
}

TEST_F(InvokerTest, SettingsLockIsNotHeldWhileACallWaitsForTheNetwork) {
  // Held in a unique_ptr so the server can be destroyed mid-test to close the connection the call
  // is waiting on.
  auto silentProxy =
      std::make_unique<wstest::RawHttpServer>("", wstest::RawHttpServer::Mode::NeverAnswer);
  invoker_.setProxy("127.0.0.1", silentProxy->port(), nullptr, nullptr);
  std::atomic<bool> callEnded{false};
  std::thread call([&] {
    try {
      // The port 9 endpoint is never contacted: the call goes to the stored silent proxy and waits
      // up to 30 seconds.
      days("http://127.0.0.1:9/lark", true, 30);
    } catch (const std::exception&) {
    }
    callEnded = true;
  });
  // Once the proxy holds the whole request, the call is waiting for its answer.
  while (silentProxy->requests() == 0) std::this_thread::yield();
  // Had setProxy waited for a lock held by the waiting call, it would return only after the call
  // ended; callEnded still false shows it did not.
  invoker_.setProxy(nullptr, 0, nullptr, nullptr);
  EXPECT_FALSE(callEnded);
  // The call must be ended before join, or join would wait for the full receive time-out.
  silentProxy.reset();  // closes the held connection: the call fails
  call.join();
  EXPECT_TRUE(callEnded);
}

// TLS for every "https:" spelling; none for the others.
class SchemeTest : public InvokerTest, public testing::WithParamInterface<const char*> {
 protected:
  static void SetUpTestSuite() {
    dir_ = new std::string(wstest::makeTempDir());
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -days 1 -keyout " + *dir_ +
        "/key.pem -out " + *dir_ + "/cert.pem 2>/dev/null";
    // The suite needs an openssl command on the PATH; otherwise it fails here.
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  static void TearDownTestSuite() {
    // The path is single-quoted so the shell takes it as one word.
    std::system(("rm -rf '" + *dir_ + "'").c_str());
    delete dir_;
  }
  static std::string* dir_;
};

std::string* SchemeTest::dir_ = nullptr;

TEST_P(SchemeTest, HttpsInAnyCaseGetsTls) {
  const std::string scheme = GetParam();
  // Only a five-letter scheme equal to "https" ignoring case counts; "httpsx" fails the length
  // check.
  const bool tls = scheme.size() == 5 && strncasecmp(scheme.c_str(), "https", 5) == 0;
  if (tls) {
    wstest::ServiceProcess service(
        {"--days", "30", "--tls-cert", *dir_ + "/cert.pem", "--tls-key", *dir_ + "/key.pem"});
    EXPECT_EQ(days(scheme + "://127.0.0.1:" + std::to_string(service.port()) + "/lark"), "30");
  } else {
    // Plain text on the wire: HTTP for "http:", the bare envelope for an unknown scheme.
    ScriptedListener service(&answer30);
    const std::string endpoint =
        scheme + "://127.0.0.1:" + std::to_string(service.port()) + "/lark";
    DataObjectPtr response;
    try {
      // The call may fail against this listener; only what arrived there is checked, so its
      // exception is swallowed.
      invoker_.invoke(endpoint.c_str(), Action, request_, response, nullptr, 10, 10, 30);
    } catch (const Poco::Exception&) {
    }
    ASSERT_EQ(service.requests().size(), 1u);
    const CapturedRequest seen = service.requests()[0];
    // An empty captured header means no HTTP request line reached the listener. The body then
    // begins with the XML declaration, as for "httpsx".
    EXPECT_EQ(seen.header.empty() ? seen.body.substr(0, 5) : requestLine(seen),
              scheme == "httpsx" ? "<?xml" : "POST /lark HTTP/1.1");
  }
}

INSTANTIATE_TEST_SUITE_P(Schemes, SchemeTest,
                         testing::Values("https", "HTTPS", "Https", "http", "HTTP", "httpsx"));

}  // namespace

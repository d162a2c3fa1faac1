// The reference service under sustained load, hostile requests and idle
// connections: a real service process, real clients on loopback sockets.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ws/RawHttpServer.h"
#include "ws/ServiceProcess.h"
#include "ws/SignedHeaders.h"

namespace {

using Clock = std::chrono::steady_clock;
using wstest::ServiceProcess;
using wstest::signedHeaders;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The operation's envelope asking for CORP\alice, with `extra` inside the first item.
std::string accountEnvelope(const std::string& extra = "") {
  return wstest::soapEnvelope(
      "<ns1:operation><input><map><item>" + extra +
      "<key>domainName</key><value>CORP</value><type>string</type></item><item><key>userName</key>"
      "<value>alice</value><type>string</type></item></map></input></ns1:operation>");
}

std::string post(const std::string& authHeaders, const std::string& body,
                 const std::string& extraHeaders = "") {
  return "POST /lark HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml; charset=utf-8\r\n"
         "Content-Length: " +
         std::to_string(body.size()) +
         "\r\nConnection: close\r\nSOAPAction: \"queryVPNExpiration\"\r\n" + authHeaders +
         extraHeaders + "\r\n" + body;
}

// What one exchange on a fresh connection came to.
struct Reply {
  std::string bytes;   // everything received until the service closed
  bool reset = false;  // refused, reset or broken before the service closed
};

Reply roundTrip(int port, const std::string& request) {
  Reply reply;
  int fd = wstest::connectLoopback(port);
  if (fd < 0) {
    reply.reset = true;
    return reply;
  }
  for (std::size_t sent = 0; sent < request.size();) {
    ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;  // the answer may still be there: read it
    sent += static_cast<std::size_t>(n);
  }
  char buffer[16384];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20000) <= 0) {
      reply.reset = true;  // no answer and no close
      break;
    }
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n == 0) break;
    if (n < 0) {
      reply.reset = true;
      break;
    }
    reply.bytes.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return reply;
}

bool answered(const Reply& reply) {
  return !reply.reset && reply.bytes.rfind("HTTP/1.1 200 OK\r\n", 0) == 0 &&
         reply.bytes.find("x-auth-result: OK\r\n") != std::string::npos &&
         reply.bytes.find("<key>expirationDate</key><value>30</value>") != std::string::npos;
}

// Requests with consecutive nonces from several client threads at once; the
// service's processor time and the wall clock are read as the first and the
// last `part` requests finish.
class Load {
 public:
  Load(const ServiceProcess& service, int requests, int part, int clients)
      : service_(service), marks_{0, part, requests - part, requests} {
    sample(0);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) threads.emplace_back([this, requests] { run(requests); });
    for (std::thread& thread : threads) thread.join();
  }

  int failures() const { return failures_; }
  // Requests per second of wall clock and of the service's processor time,
  // over the first (`last` false) or the last part.
  double rate(bool last) const { return span(last, wall_); }
  double cpuRate(bool last) const { return span(last, cpu_); }

 private:
  static constexpr int Marks = 4;

  void run(int requests) {
    for (int i = next_++; i < requests; i = next_++) {
      if (!answered(roundTrip(service_.port(), post(signedHeaders(static_cast<std::uint64_t>(i)),
                                                    accountEnvelope()))))
        ++failures_;
      int done = ++done_;
      for (int mark = 1; mark < Marks; ++mark)
        if (done == marks_[mark]) sample(mark);
    }
  }

  void sample(int mark) {
    wall_[mark] = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    cpu_[mark] = service_.cpuSeconds();
  }

  double span(bool last, const double (&seconds)[Marks]) const {
    int from = last ? 2 : 0;
    return (marks_[from + 1] - marks_[from]) / (seconds[from + 1] - seconds[from]);
  }

  const ServiceProcess& service_;
  const int marks_[Marks];
  double wall_[Marks] = {};
  double cpu_[Marks] = {};
  std::atomic<int> next_{0};
  std::atomic<int> done_{0};
  std::atomic<int> failures_{0};
};

// Every accepted nonce is remembered for 5 to 10 minutes: tens of thousands of
// them must not slow the requests that follow. The bound is on the service's
// own processor time, which other work on the machine does not disturb.
TEST(ServiceLoadTest, ThroughputStaysSteadyWhileTheReplayMemoryFills) {
  ServiceProcess service({"--days", "30"});
  Load load(service, 30000, 3000, 4);
  EXPECT_EQ(load.failures(), 0);
  std::printf(
      "requests/s, first and last 3000 of 30000: wall clock %.0f and %.0f, "
      "service processor time %.0f and %.0f\n",
      load.rate(false), load.rate(true), load.cpuRate(false), load.cpuRate(true));
  EXPECT_GT(load.cpuRate(true), 0.5 * load.cpuRate(false));
}

// What a hostile request costs before it is turned away.
struct HostileCase {
  const char* name;
  bool signedRequest;
  std::string body;
  const char* expected;  // in the answer
  std::string extraHeaders = "";
};

void PrintTo(const HostileCase& hostile, std::ostream* out) { *out << hostile.name; }

// One start tag with `count` attributes named `name` and a number.
std::string manyAttributes(int count, const std::string& name = "a") {
  std::string tag = "<x";
  for (int i = 0; i < count; ++i) tag += " " + name + std::to_string(i) + "=\"urn:1\"";
  return accountEnvelope(tag + "/>");
}

// `declarations` elements, each declaring a namespace.
std::string spreadNamespaces(int declarations) {
  std::string elements;
  for (int i = 0; i < declarations; ++i) elements += "<x xmlns:p=\"urn:p\"/>";
  return accountEnvelope(elements);
}

class HostileRequestTest : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileRequestTest, IsTurnedAwayCheaply) {
  ServiceProcess service({"--days", "30"});
  const HostileCase& hostile = GetParam();
  double cpu = service.cpuSeconds();
  Reply reply = roundTrip(service.port(), post(hostile.signedRequest ? signedHeaders(1) : "",
                                               hostile.body, hostile.extraHeaders));
  double used = service.cpuSeconds() - cpu;
  std::printf("%s: %.2f s of processor time\n", hostile.name, used);
  EXPECT_LT(used, 2.0) << "seconds of the service's processor time";
  EXPECT_EQ(reply.bytes.rfind("HTTP/1.1 500 ", 0), 0u) << reply.bytes;
  EXPECT_NE(reply.bytes.find(hostile.expected), std::string::npos) << reply.bytes;
  // The service serves on.
  EXPECT_TRUE(answered(roundTrip(service.port(), post(signedHeaders(2), accountEnvelope()))));
}

constexpr char Failed[] = "x-auth-result: FAILED\r\n";
constexpr char Refused[] =
    "<faultstring>Validation constraint violation: syntax error</faultstring>";

const HostileCase HostileCases[] = {
    {"AttributesWithoutCredentials", false, manyAttributes(60000), Failed},
    {"NamespacesWithoutCredentials", false, manyAttributes(40000, "xmlns:p"), Failed},
    {"AttributesWithCredentials", true, manyAttributes(60000), Refused},
    {"SixtyFiveAttributesWithCredentials", true, manyAttributes(65), Refused},
    {"NamespacesWithCredentials", true, manyAttributes(40000, "xmlns:p"), Refused},
    {"SpreadNamespacesWithCredentials", true, spreadNamespaces(40000), Refused},
    {"OversizedWithCredentials", true, accountEnvelope(std::string(6 << 20, ' ')),
     "<faultstring>Request too large</faultstring>"},
    // A gzip header, then anything: the guard could not see what it inflates to.
    {"CompressedWithCredentials", true, std::string("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10) + "junk",
     "<faultstring>Compressed requests are not accepted</faultstring>",
     "Content-Encoding: gzip\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Service, HostileRequestTest, testing::ValuesIn(HostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ServiceAuthenticationTest, RefusalAnswersWithoutReadingTheBody) {
  ServiceProcess service({"--days", "30"});
  // A body announced but never sent: the answer cannot wait for it.
  int fd = wstest::connectLoopback(service.port());
  ASSERT_GE(fd, 0);
  std::string request = post("", accountEnvelope());
  request.resize(request.find("\r\n\r\n") + 4);
  ASSERT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(request.size()));
  std::string answer;
  char buffer[4096];
  pollfd p{fd, POLLIN, 0};
  auto start = Clock::now();
  while (poll(&p, 1, 10000) > 0) {
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(n));
    if (answer.find("</SOAP-ENV:Envelope>") != std::string::npos) break;
  }
  EXPECT_LT(secondsSince(start), 2.0);
  close(fd);
  EXPECT_NE(answer.find("x-auth-result: FAILED\r\n"), std::string::npos) << answer;
  EXPECT_NE(answer.find("<faultstring>Authentication failed</faultstring>"), std::string::npos)
      << answer;
  service.stop();
  EXPECT_NE(service.log().find("FAILED authentication: unknown user name"), std::string::npos)
      << service.log();
}

TEST(ServiceLogTest, AccountsAreLoggedOnOneLineAndShortened) {
  ServiceProcess service({"--days", "30"});
  std::string forged =
      "mallory\n2001-01-01T00:00:00Z 10.0.0.1:1 CORP\\alice OK " + std::string(500, 'x');
  std::string body =
      wstest::soapEnvelope("<ns1:operation><input><map><item><key>userName</key><value>" + forged +
                           "</value></item></map></input></ns1:operation>");
  EXPECT_NE(roundTrip(service.port(), post(signedHeaders(0), body)).bytes.find("expirationDate"),
            std::string::npos);
  service.stop();
  std::string log = service.log();
  EXPECT_EQ(log.find("\n2001-01-01"), std::string::npos) << log;
  EXPECT_NE(log.find(" \\mallory?2001-01-01T00:00:00Z?10.0.0.1:1?CORP\\alice?OK?xxx"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("xxx... OK expirationDate=30\n"), std::string::npos) << log;
  EXPECT_LT(log.size(), 400u) << log;
}

// Seconds until the service closes `fd`, on which nothing is sent; at most `limit`.
double secondsUntilClosed(int fd, Clock::time_point opened, double limit) {
  char buffer[256];
  for (;;) {
    double waited = secondsSince(opened);
    pollfd p{fd, POLLIN, 0};
    if (waited >= limit || poll(&p, 1, static_cast<int>((limit - waited) * 1000) + 1) <= 0)
      return secondsSince(opened);
    if (recv(fd, buffer, sizeof buffer, 0) <= 0) return secondsSince(opened);
  }
}

// Connections that send nothing.
class IdleConnections {
 public:
  IdleConnections(int port, int count) : opened_(Clock::now()) {
    for (int i = 0; i < count; ++i) fds_.push_back(wstest::connectLoopback(port));
  }
  ~IdleConnections() {
    for (int fd : fds_)
      if (fd >= 0) close(fd);
  }
  IdleConnections(const IdleConnections&) = delete;
  IdleConnections& operator=(const IdleConnections&) = delete;

  bool allConnected() const {
    for (int fd : fds_)
      if (fd < 0) return false;
    return true;
  }
  // Seconds from opening until the service closed the last of them, at most `limit`.
  double secondsUntilAllClosed(double limit) const {
    double last = 0;
    for (int fd : fds_) last = std::max(last, secondsUntilClosed(fd, opened_, limit));
    return last;
  }
  double age() const { return secondsSince(opened_); }

 private:
  Clock::time_point opened_;
  std::vector<int> fds_;
};

// Sends `requests` signed requests from `clients` threads at once; returns how
// many were not answered with the days.
int unanswered(int port, int clients, int requests, std::uint64_t firstNonce) {
  std::atomic<int> failures{0};
  std::atomic<std::uint64_t> nonce{firstNonce};
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i)
    threads.emplace_back([&] {
      for (int j = 0; j < requests; ++j)
        if (!answered(roundTrip(port, post(signedHeaders(nonce++), accountEnvelope())))) ++failures;
    });
  for (std::thread& thread : threads) thread.join();
  return failures;
}

TEST(ServiceConnectionTest, IdleConnectionsAreClosedAfterFiveSecondsAndOthersServedMeanwhile) {
  ServiceProcess service({"--days", "30"});
  IdleConnections idle(service.port(), 32);
  ASSERT_TRUE(idle.allConnected());
  EXPECT_EQ(unanswered(service.port(), 4, 10, 0), 0);
  EXPECT_LT(idle.age(), 4.0) << "the others were not served while the idle ones waited";
  double closed = idle.secondsUntilAllClosed(30);
  EXPECT_GT(closed, 4.0);
  EXPECT_LT(closed, 9.0);
}

TEST(ServiceConnectionTest, FullServiceAnswers503AndServesAgainOnceIdleOnesAreClosed) {
  ServiceProcess service({"--days", "30"});
  IdleConnections idle(service.port(), 64);
  ASSERT_TRUE(idle.allConnected());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // all accepted
  Reply refused = roundTrip(service.port(), post(signedHeaders(0), accountEnvelope()));
  EXPECT_FALSE(refused.reset);
  EXPECT_EQ(refused.bytes.rfind("HTTP/1.1 503 Service Unavailable\r\n", 0), 0u) << refused.bytes;
  EXPECT_LT(idle.secondsUntilAllClosed(30), 9.0);
  // Their slots are given back soon after.
  bool served = false;
  for (std::uint64_t nonce = 1; !served && nonce <= 30; ++nonce) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    served = answered(roundTrip(service.port(), post(signedHeaders(nonce), accountEnvelope())));
  }
  EXPECT_TRUE(served);
}

TEST(ServiceConnectionTest, ParallelClientsAreNeverRefusedWhileSlotsAreFree) {
  ServiceProcess service({"--days", "30"});
  EXPECT_EQ(unanswered(service.port(), 50, 20, 0), 0);
  service.stop();
  EXPECT_EQ(service.log().find("REFUSED"), std::string::npos) << service.log();
}

}  // namespace

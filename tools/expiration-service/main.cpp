// expiration-service: the reference implementation of the organisation's
// expiration web service, for tests, demonstrations and operators.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "ExpirationService.h"
#include "Wsdl.h"
#include "ws/LarkAuthPlugin.h"
#include "ws/TimeStamp.h"
#include "ws/soap/soapH.h"

namespace {

// Printed on --help to stdout, and after a usage error to stderr.
constexpr char Usage[] =
    "usage: expiration-service --listen HOST:PORT [options]\n"
    "\n"
    "Answers the expiration query over SOAP 1.1 after checking the request's\n"
    "x-ws-username, x-ws-nonce, x-ws-created and x-ws-password headers.\n"
    "\n"
    "  --listen HOST:PORT      address to serve; port 0 picks a free one. The\n"
    "                          chosen port is printed as the first line of stdout.\n"
    "  --accounts FILE         remaining days per account: lines \"DOMAIN\\user DAYS\",\n"
    "                          '#' starts a comment\n"
    "  --days TEXT             answer for accounts the file does not list; without it\n"
    "                          such users get a fault (code ns1:UnknownUser)\n"
    "  --value TEXT            answer TEXT for every account, whatever the file says\n"
    "  --answer-shape SHAPE    normal: expirationDate in the first map (default);\n"
    "                          second-map: only in the second map;\n"
    "                          no-message: an answer without a message\n"
    "  --tls-cert PEM          serve HTTPS with this certificate (chain) ...\n"
    "  --tls-key PEM           ... and this private key\n"
    "  --timeout SECONDS       send time-out per connection; an exchange may take\n"
    "                          three times as long (default 10)\n"
    "  --help                  show this text\n"
    "\n"
    "GET <any path>?wsdl answers the service's WSDL (text/xml), its location\n"
    "rewritten to this service's address and the requested path.\n"
    "Day texts are sent verbatim, so any text (\"30\", \"-1\", \"abc\") can be answered.\n"
    "A client that sends nothing for 5 s (or --timeout, when shorter) while a\n"
    "request is due is disconnected. Beyond 64 connections at once, a client is\n"
    "answered 503 Service Unavailable.\n"
    "One line per request goes to stderr: time, peer, account, outcome.\n"
    "SIGINT or SIGTERM stops the service once running requests have ended.\n";

// Connections served at once; the listen backlog holds as many more.
constexpr int MaxConnections = 64;

// How long a connection beyond MaxConnections waits for a slot before it is
// refused: a served connection gives its slot back a moment after its answer
// is out, and its client may already be connecting again.
constexpr std::chrono::milliseconds SlotWait(500);

// Longest silence of a client while its request is due, in seconds.
constexpr int RequestSilence = 5;

// The answer to a client beyond MaxConnections.
const std::string Unavailable = [] {
  std::string body = "Too many connections\n";
  // Content-Length is taken from the body itself, so the client knows where the answer ends before
  // the connection closes.
  return "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\n"
         "Content-Length: " +
         std::to_string(body.size()) + "\r\nRetry-After: 1\r\nConnection: close\r\n\r\n" + body;
}();

// A port of -1 marks --listen as absent; parseListen only stores 0 to 65535.
struct Options {
  std::string host;
  int port = -1;
  std::string accountsFile;
  std::string tlsCert;
  std::string tlsKey;
  int timeout = 10;
};

volatile sig_atomic_t stopRequested = 0;

void requestStop(int) { stopRequested = 1; }

// Keeps the lines that concurrent connection threads write from interleaving.
std::mutex logMutex;
// Guards both counters; activeDone wakes dispatchConnection waiting for a slot and main waiting
// for all threads to end.
std::mutex activeMutex;
std::condition_variable activeDone;
int servedConnections = 0;
// Refusals run on threads of their own and are capped at MaxConnections like served connections.
int refusedConnections = 0;  // being answered

// The account as the request names it, fit for one line of the log: control
// characters and blanks become '?', and at most MaxLoggedAccount bytes are kept.
std::string loggedAccount(const std::string& account) {
  constexpr std::size_t MaxLoggedAccount = 200;
  if (account.empty()) return "-";
  std::string text = account.substr(0, MaxLoggedAccount);
  for (char& c : text)
    if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f') c = '?';
  return account.size() > MaxLoggedAccount ? text + "..." : text;
}

void logLine(const std::string& peer, const std::string& account, const std::string& outcome) {
  std::lock_guard<std::mutex> lock(logMutex);
  std::cerr << tarn::ws::utcTimeStamp(std::time(nullptr)) << ' ' << peer << ' '
            << loggedAccount(account) << ' ' << outcome << std::endl;
}

bool parseListen(const std::string& text, Options& options) {
  // The last colon splits off the port, so the colons of an IPv6 host stay in the host; a leading
  // colon means an empty host, which is rejected.
  std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  char* end = nullptr;
  long port = std::strtol(text.c_str() + colon + 1, &end, 10);
  // The port text must be all digits to its end: "h:80x", "h:" and "h:70000" are all refused.
  if (end == text.c_str() + colon + 1 || *end != '\0' || port < 0 || port > 65535) return false;
  options.host = text.substr(0, colon);
  // "[::1]:8080" yields host "::1"; a bare "::1:8080" gives the same host through rfind.
  if (options.host.size() > 2 && options.host.front() == '[' && options.host.back() == ']')
    options.host = options.host.substr(1, options.host.size() - 2);  // [::1]:PORT
  options.port = static_cast<int>(port);
  return true;
}

// Returns 0 when the command line is usable, else the exit status.
int parseOptions(int argc, char** argv, Options& options, expiration::ServiceConfig& config) {
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (option == "--help") {
      std::cout << Usage;
      // -1 tells main to exit with status 0 after the help text.
      return -1;
    }
    // Every option other than --help takes the next argument as its value.
    if (i + 1 >= argc) {
      std::cerr << "expiration-service: " << option << " needs a value\n" << Usage;
      return 2;
    }
    std::string value = argv[++i];
    if (option == "--listen") {
      if (!parseListen(value, options)) {
        std::cerr << "expiration-service: --listen wants HOST:PORT, got " << value << "\n";
        return 2;
      }
    } else if (option == "--accounts") {
      options.accountsFile = value;
    } else if (option == "--days") {
      config.days = value;
    } else if (option == "--value") {
      config.value = value;
    } else if (option == "--answer-shape") {
      if (value == "normal") {
        config.shape = expiration::AnswerShape::Normal;
      } else if (value == "second-map") {
        config.shape = expiration::AnswerShape::SecondMap;
      } else if (value == "no-message") {
        config.shape = expiration::AnswerShape::NoMessage;
      } else {
        std::cerr << "expiration-service: unknown answer shape " << value << "\n";
        return 2;
      }
    } else if (option == "--tls-cert") {
      options.tlsCert = value;
    } else if (option == "--tls-key") {
      options.tlsKey = value;
    } else if (option == "--timeout") {
      // atoi gives 0 for non-numeric text, so "abc" is refused here.
      options.timeout = std::atoi(value.c_str());
      if (options.timeout <= 0) {
        std::cerr << "expiration-service: --timeout wants a positive number of seconds\n";
        return 2;
      }
    } else {
      std::cerr << "expiration-service: unknown option " << option << "\n" << Usage;
      return 2;
    }
  }
  // Checked after the loop, so options may come in any order.
  if (options.port < 0) {
    std::cerr << "expiration-service: --listen is required\n" << Usage;
    return 2;
  }
  if (options.tlsCert.empty() != options.tlsKey.empty()) {
    std::cerr << "expiration-service: --tls-cert and --tls-key go together\n";
    return 2;
  }
  // The file is loaded only after every option is read; a load failure exits with 1, not the usage
  // status 2.
  if (!options.accountsFile.empty()) {
    std::string error;
    if (!config.accounts.load(options.accountsFile, error)) {
      std::cerr << "expiration-service: " << error << "\n";
      return 1;
    }
  }
  return 0;
}

bool setUpTls(struct soap* soap, const Options& options) {
  // The context is made without files, and the certificate chain and key are then loaded through
  // OpenSSL directly on its SSL_CTX.
  if (soap_ssl_server_context(soap, SOAP_SSL_DEFAULT, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr) != SOAP_OK ||
      soap->ctx == nullptr)
    return false;
  // Fails unless the certificate and the private key both load and belong together.
  return SSL_CTX_use_certificate_chain_file(soap->ctx, options.tlsCert.c_str()) == 1 &&
         SSL_CTX_use_PrivateKey_file(soap->ctx, options.tlsKey.c_str(), SSL_FILETYPE_PEM) == 1 &&
         SSL_CTX_check_private_key(soap->ctx) == 1;
}

// Notifies all waiters, because the slot freed may be the one a dispatch waits for or the last one
// main waits for.
void connectionEnded(int& count) {
  std::lock_guard<std::mutex> lock(activeMutex);
  --count;
  activeDone.notify_all();
}

// Serves one connection on its own copy of the context, then frees the copy.
void serveConnection(struct soap* soap, bool tls) {
  // The address is rendered from the runtime's 32-bit `ip` in host byte order, most significant
  // byte first.
  std::string peer = std::to_string((soap->ip >> 24) & 0xff) + "." +
                     std::to_string((soap->ip >> 16) & 0xff) + "." +
                     std::to_string((soap->ip >> 8) & 0xff) + "." +
                     std::to_string(soap->ip & 0xff) + ":" + std::to_string(soap->port);
  auto report = [&peer](const expiration::Exchange& exchange) {
    logLine(peer, exchange.account, exchange.outcome);
  };
  // A failed TLS handshake is logged with the runtime's error and its socket closed at once,
  // without the gentle close.
  if (!tls || soap_ssl_accept(soap) == SOAP_OK) {
    expiration::serveRequests(soap, report);
  } else {
    report({{}, {}, {}, "ERROR " + std::to_string(soap->error)});
    soap_force_closesock(soap);
  }
  // The copy is freed before its slot is given back, so main cannot free the master while a copy
  // still exists.
  soap_destroy(soap);
  soap_end(soap);
  soap_free(soap);
  connectionEnded(servedConnections);
}

// Answers a client beyond the connection limit (plain HTTP; a TLS client only
// sees the connection close) and closes its connection.
void refuseConnection(int fd, bool tls) {
  // MSG_DONTWAIT keeps a client that reads nothing from blocking this thread, and MSG_NOSIGNAL
  // stops a closed peer from raising SIGPIPE.
  if (!tls) send(fd, Unavailable.data(), Unavailable.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  expiration::closeGently(fd);
  connectionEnded(refusedConnections);
}

// Hands the connection just accepted on `master` to a thread of its own:
// served while fewer than MaxConnections are (waiting SlotWait for one), else
// refused while fewer than MaxConnections refusals are being answered, else
// closed at once.
void dispatchConnection(struct soap* master, bool tls) {
  int fd = master->socket;
  // Marked invalid so the master's next accept does not treat the descriptor as its own.
  master->socket = SOAP_INVALID_SOCKET;  // the connection's thread owns it now
  int* count = nullptr;
  {
    std::unique_lock<std::mutex> lock(activeMutex);
    // Waits at most SlotWait; the check that follows repeats the condition, because the wait may
    // also end on its time-out.
    activeDone.wait_for(lock, SlotWait, [] { return servedConnections < MaxConnections; });
    if (servedConnections < MaxConnections) {
      count = &servedConnections;
    } else if (refusedConnections < MaxConnections) {
      count = &refusedConnections;
    } else {
      // With both limits reached, the connection is dropped without a thread and without being
      // counted.
      close(fd);
      return;
    }
    // The slot is taken under the lock before the thread exists, so concurrent dispatches cannot
    // overshoot the limit.
    ++*count;
  }
  if (count == &refusedConnections) logLine("-", "", "REFUSED too many connections");
  struct soap* copy = count == &servedConnections ? soap_copy(master) : nullptr;
  if (copy != nullptr) copy->socket = fd;
  // std::thread throws std::system_error when no thread can be started; the connection is then
  // closed here and its slot released.
  try {
    if (copy != nullptr) {
      std::thread(serveConnection, copy, tls).detach();
      return;
    }
    if (count == &refusedConnections) {
      std::thread(refuseConnection, fd, tls).detach();
      return;
    }
  } catch (const std::system_error&) {  // no thread to be had
  }
  if (copy != nullptr) {
    // The descriptor is detached from the copy first, so that it is closed exactly once, by the
    // close below.
    copy->socket = SOAP_INVALID_SOCKET;
    soap_free(copy);
  }
  close(fd);
  connectionEnded(*count);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  expiration::ServiceConfig config;
  int status = parseOptions(argc, argv, options, config);
  // The help exit (-1) becomes status 0; usage errors keep 2 and load failures 1.
  if (status != 0) return status < 0 ? 0 : status;

  struct sigaction action {};
  action.sa_handler = requestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // Writes to a closed peer then fail with EPIPE instead of ending the process.
  signal(SIGPIPE, SIG_IGN);

  expiration::AuthCheck auth(BuiltInUserName, BuiltInPassword);
  expiration::installService(config, auth);

  bool tls = !options.tlsCert.empty();
  // OpenSSL is initialised only when serving HTTPS.
  if (tls) soap_ssl_init();
  struct soap* master = soap_new1(SOAP_C_UTFSTRING);
  soap_set_namespaces(master, namespaces);  // the table generated with the schema
  master->bind_flags = SO_REUSEADDR;
  master->accept_timeout = -200000;  // wake up every 0.2 s to notice a stop request
  master->send_timeout = options.timeout;
  // A silent client is dropped after RequestSilence seconds at most, even if --timeout is longer.
  master->recv_timeout = std::min(options.timeout, RequestSilence);
  // The whole exchange may take three send time-outs: 10 s per send gives 30 s overall.
  master->transfer_timeout = 3 * options.timeout;
  if (expiration::prepareRequestReading(master) != SOAP_OK) {
    std::cerr << "expiration-service: cannot set up the request reader\n";
    soap_free(master);
    return 1;
  }
  if (tls && !setUpTls(master, options)) {
    std::cerr << "expiration-service: cannot use the TLS certificate and key\n";
    soap_free(master);
    return 1;
  }
  // MaxConnections also serves as the listen backlog.
  if (!soap_valid_socket(soap_bind(master, options.host.c_str(), options.port, MaxConnections))) {
    std::cerr << "expiration-service: cannot listen on " << options.host << ":" << options.port
              << "\n";
    soap_free(master);
    return 1;
  }
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  // Port 0 asks the system for a free port; the bound socket tells which one was chosen.
  getsockname(master->master, reinterpret_cast<sockaddr*>(&bound), &length);
  int port = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                         : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  // Flushed at once, so a test harness reading stdout learns the port before any request is sent.
  std::printf("%d\n", port);
  std::fflush(stdout);
  // Holds the real port, not 0, and lives in main until every connection has ended, so it outlives
  // every context that serves a WSDL.
  const expiration::ListenAddress listenAddress{tls, options.host, port};
  expiration::installWsdl(master, listenAddress);

  while (!stopRequested) {
    // An accept that returns no socket ends this round; the loop then checks stopRequested again.
    if (!soap_valid_socket(soap_accept(master))) continue;  // time-out, signal or failed accept
    dispatchConnection(master, tls);
  }

  {
    std::unique_lock<std::mutex> lock(activeMutex);
    // After a stop, main waits until every served and refused connection thread has given its slot
    // back before freeing the master.
    activeDone.wait(lock, [] { return servedConnections + refusedConnections == 0; });
  }
  soap_destroy(master);
  soap_end(master);
  soap_free(master);
  return 0;
}

// A loopback HTTP listener whose answer to each request is computed by the test, and a real
// forward proxy (Debian's tinyproxy) run with its own configuration on a free loopback port.
#ifndef TESTS_WS_SCRIPTEDLISTENER_H
#define TESTS_WS_SCRIPTEDLISTENER_H

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wstest {

// One request as read from the wire.
struct CapturedRequest {
  std::string header;  // request line to the empty line, inclusive; empty without HTTP
  std::string body;
};

// Listens on 127.0.0.1 with an ephemeral port from construction to destruction, serving one
// connection at a time: reads a request, sends what `script` returns for it, closes.
class ScriptedListener {
 public:
  using Script = std::function<std::string(const CapturedRequest& request)>;

  explicit ScriptedListener(Script script);
  ~ScriptedListener();
  ScriptedListener(const ScriptedListener&) = delete;
  ScriptedListener& operator=(const ScriptedListener&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT/lark".
  std::string endpoint() const;
  // Every request read so far, in order.
  std::vector<CapturedRequest> requests() const;

 private:
  void serve();

  Script script_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<CapturedRequest> requests_;
  std::thread thread_;
};

// A SOAP answer (HTTP 200) whose message holds the given maps of (key, value) items.
std::string messageAnswer(
    const std::vector<std::vector<std::pair<std::string, std::string>>>& maps);

// A port on 127.0.0.1 that was free a moment ago.
int freeLoopbackPort();

// tinyproxy in the foreground on 127.0.0.1 with a configuration of its own (free port, log file
// at level Info, access from loopback only); stopped with SIGTERM on destruction. Throws
// std::runtime_error when it does not come up.
class TinyProxy {
 public:
  TinyProxy();
  ~TinyProxy();
  TinyProxy(const TinyProxy&) = delete;
  TinyProxy& operator=(const TinyProxy&) = delete;

  int port() const { return port_; }
  // Everything tinyproxy logged so far (one "Request" line per request it handled).
  std::string log() const;

 private:
  std::string dir_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace wstest

#endif  // TESTS_WS_SCRIPTEDLISTENER_H

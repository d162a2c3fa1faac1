// A loopback HTTP listener whose answer to each request is computed by the test, and a real
// forward proxy (Debian's tinyproxy) run with its own configuration on a free loopback port.
#ifndef TESTS_WS_SCRIPTEDLISTENER_H
#define TESTS_WS_SCRIPTEDLISTENER_H

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "ws/LoopbackListener.h"

namespace wstest {

// A loopback listener that answers each request with what `script` returns for it.
class ScriptedListener {
 public:
  using Script = std::function<std::string(const CapturedRequest& request)>;

  explicit ScriptedListener(Script script);

  int port() const { return listener_.port(); }
  // "http://127.0.0.1:PORT/lark".
  std::string endpoint() const { return listener_.endpoint(); }
  // Every request read so far, in order.
  std::vector<CapturedRequest> requests() const { return listener_.requests(); }

 private:
  Script script_;
  // Last: stopped first, while the script it runs still exists.
  LoopbackListener listener_;
};

// A SOAP answer (HTTP 200) whose message holds the given maps of (key, value) items.
std::string messageAnswer(
    const std::vector<std::vector<std::pair<std::string, std::string>>>& maps);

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

// The loopback listener behind the tests' HTTP servers, the request reader they share, and
// loopback ports for endpoints where no service answers.
#ifndef TESTS_WS_LOOPBACKLISTENER_H
#define TESTS_WS_LOOPBACKLISTENER_H

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace wstest {

// One request as read from the wire.
struct CapturedRequest {
  std::string header;  // request line to the empty line, inclusive; empty without HTTP
  std::string body;
};

// Reads one request from the connected socket `fd`: the header block and the body its
// Content-Length announces, or the bare envelope of a peer that speaks no HTTP (an endpoint of
// another scheme). False when the peer closes or stays incomplete for 10 s, or `stop` is set.
bool readRequest(int fd, const std::atomic<bool>& stop, CapturedRequest& request);

// Listens on 127.0.0.1 with an ephemeral port from construction to destruction and serves one
// connection at a time on a thread of its own: `serve` gets the connected socket and the stop
// flag (set by the destructor); the listener then shuts the connection down and closes it.
class LoopbackListener {
 public:
  using Serve = std::function<void(int fd, const std::atomic<bool>& stop)>;

  // Throws std::runtime_error when it cannot listen.
  explicit LoopbackListener(Serve serve);
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT/lark".
  std::string endpoint() const;

 private:
  void run();

  Serve serve_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A port on 127.0.0.1 that refuses every connection while this object lives: bound, never
// listening, so no other program can take it in the meantime.
class RefusingLoopbackPort {
 public:
  // Throws std::runtime_error when no port can be bound.
  RefusingLoopbackPort();
  ~RefusingLoopbackPort();
  RefusingLoopbackPort(const RefusingLoopbackPort&) = delete;
  RefusingLoopbackPort& operator=(const RefusingLoopbackPort&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT/lark".
  std::string endpoint() const;

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A port on 127.0.0.1 that was free a moment ago.
int freeLoopbackPort();

}  // namespace wstest

#endif  // TESTS_WS_LOOPBACKLISTENER_H

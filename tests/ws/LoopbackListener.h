// The loopback listener behind the tests' HTTP servers, with the request reader they share, and
// loopback ports where no service answers.
#ifndef TESTS_WS_LOOPBACKLISTENER_H
#define TESTS_WS_LOOPBACKLISTENER_H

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

// Reads one request from the connected socket `fd`: the header block and the body its
// Content-Length announces, or the bare envelope of a peer that speaks no HTTP (an endpoint of
// another scheme). False when the peer closes or stays incomplete for 10 s, or `stop` is set.
bool readRequest(int fd, const std::atomic<bool>& stop, CapturedRequest& request);

// An ephemeral TCP port bound on 127.0.0.1 from construction to destruction, so that no other
// program takes it meanwhile. Unless it listens, every connection to it is refused.
class LoopbackPort {
 public:
  // Throws std::runtime_error when no port can be bound or listened on.
  explicit LoopbackPort(bool listening = false);
  ~LoopbackPort();
  LoopbackPort(const LoopbackPort&) = delete;
  LoopbackPort& operator=(const LoopbackPort&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT/lark".
  std::string endpoint() const;

 protected:
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A listening loopback port served one connection at a time on a thread of its own: each
// request read is recorded and handed to `answer` with the connection and the stop flag (set by
// the destructor); the connection is then shut down and closed.
class LoopbackListener : public LoopbackPort {
 public:
  using Answer =
      std::function<void(int fd, const CapturedRequest& request, const std::atomic<bool>& stop)>;

  explicit LoopbackListener(Answer answer);
  ~LoopbackListener();

  // Every request read so far, in order.
  std::vector<CapturedRequest> requests() const;

 private:
  void run();

  Answer answer_;
  mutable std::mutex mutex_;
  std::vector<CapturedRequest> requests_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A port on 127.0.0.1 that was free a moment ago.
int freeLoopbackPort();

}  // namespace wstest

#endif  // TESTS_WS_LOOPBACKLISTENER_H

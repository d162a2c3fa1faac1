// A loopback HTTP listener for tests that need exact bytes: it captures each
// request (header block and body) and answers with a canned reply.
#ifndef TESTS_WS_RAWHTTPSERVER_H
#define TESTS_WS_RAWHTTPSERVER_H

#include <atomic>
#include <string>

#include "ws/LoopbackListener.h"

namespace wstest {

// A complete HTTP/1.1 answer with the given status, body and extra header
// lines (each ending in CR LF).
std::string httpResponse(int status, const std::string& body, const std::string& extraHeaders = "");

// A SOAP 1.1 envelope declaring SOAP-ENV, xsi, ns1 and ns2 around `body`.
std::string soapEnvelope(const std::string& body);

// A socket connected to 127.0.0.1:`port`, or -1. The caller closes it.
int connectLoopback(int port);

// Sends `request` to 127.0.0.1:`port` and returns everything the peer
// answers until it closes the connection (at most 10 s).
std::string rawExchange(int port, const std::string& request);

// A loopback listener that answers every request with one canned reply.
class RawHttpServer {
 public:
  enum class Mode {
    Answer,       // read the request, send the reply, close
    NeverAnswer,  // read the request, then hold the connection open until stopped
    Trickle       // read the request, then send the reply one byte every TrickleMillis
  };
  static constexpr int TrickleMillis = 100;

  explicit RawHttpServer(std::string reply, Mode mode = Mode::Answer);

  int port() const { return listener_.port(); }
  // "http://127.0.0.1:PORT/lark".
  std::string endpoint() const { return listener_.endpoint(); }
  // The header block (request line to the empty line, inclusive) and the body
  // of the latest request; empty before the first one.
  std::string header() const;
  std::string body() const;
  // Number of requests read completely.
  int requests() const;

 private:
  void answer(int fd, const std::atomic<bool>& stop) const;

  std::string reply_;
  Mode mode_;
  // Last: stopped first, while the reply it sends still exists.
  LoopbackListener listener_;
};

}  // namespace wstest

#endif  // TESTS_WS_RAWHTTPSERVER_H

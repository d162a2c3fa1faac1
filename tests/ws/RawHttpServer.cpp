/*
 * Builds raw HTTP and SOAP bytes for tests and serves one canned reply over a LoopbackListener.
 * The listener reads and records each request, then calls answer, which sends the reply whole, one
 * byte at a time, or not at all, depending on the mode. header(), body() and requests() read
 * copies of the listener's record, so they can be called while its thread runs. Free helpers open
 * loopback connections and carry out a whole send-and-read exchange.
 */
#include "ws/RawHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ws/ServiceConstants.h"

namespace wstest {

namespace {

constexpr int PollMillis = 50;

}  // namespace

std::string httpResponse(int status, const std::string& body, const std::string& extraHeaders) {
  // Only 200 and 500 get their own reason phrase; any other status, such as 404, is sent as "404
  // Other".
  std::string reason = status == 200 ? "OK" : status == 500 ? "Internal Server Error" : "Other";
  return "HTTP/1.1 " + std::to_string(status) + " " + reason +
         "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

std::string soapEnvelope(const std::string& body) {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope "
             "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
             "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:ns2=\"") +
         SchemaNamespaceUri + "\" xmlns:ns1=\"" + ServiceNamespaceUri + "\"><SOAP-ENV:Body>" +
         body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

int connectLoopback(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  // If socket() failed, fd is -1 and is returned as it is.
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

std::string rawExchange(int port, const std::string& request) {
  int fd = connectLoopback(port);
  std::string answer;
  // A failed connect or a short send leaves the answer empty.
  if (fd >= 0 && send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
                     static_cast<ssize_t>(request.size())) {
    char buffer[4096];
    pollfd p{fd, POLLIN, 0};
    // Each wait for more data lasts up to 10 s, so reading stops when the peer closes, fails, or
    // stays silent that long.
    while (poll(&p, 1, 10000) > 0) {
      ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      answer.append(buffer, static_cast<std::size_t>(n));
    }
  }
  if (fd >= 0) close(fd);
  return answer;
}

// listener_ is declared last, so reply_ and mode_ are set before its thread can call answer.
RawHttpServer::RawHttpServer(std::string reply, Mode mode)
    : reply_(std::move(reply)),
      mode_(mode),
      listener_([this](int fd, const CapturedRequest&, const std::atomic<bool>& stop) {
        answer(fd, stop);
      }) {}

std::string RawHttpServer::header() const {
  // Takes one copy under the listener's mutex and reads the latest request from it.
  const auto requests = listener_.requests();
  return requests.empty() ? std::string() : requests.back().header;
}

std::string RawHttpServer::body() const {
  const auto requests = listener_.requests();
  return requests.empty() ? std::string() : requests.back().body;
}

int RawHttpServer::requests() const { return static_cast<int>(listener_.requests().size()); }

void RawHttpServer::answer(int fd, const std::atomic<bool>& stop) const {
  // Reads and discards data until the peer closes or the listener stops, and never writes.
  if (mode_ == Mode::NeverAnswer) {
    char buffer[4096];
    while (!stop) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, PollMillis) > 0 && recv(fd, buffer, sizeof buffer, 0) <= 0) return;
    }
    return;
  }
  if (mode_ == Mode::Trickle) {
    for (char c : reply_) {
      if (stop || send(fd, &c, 1, MSG_NOSIGNAL) != 1) return;
      // poll with no descriptors only sleeps between bytes; after the last byte, the loop below
      // does not run, because its condition requires Mode::Answer.
      poll(nullptr, 0, TrickleMillis);
    }
  }
  std::size_t sent = 0;
  // send may take only part of the reply, so the loop goes on until all of it is out or the peer
  // is gone.
  while (mode_ == Mode::Answer && sent < reply_.size()) {
    ssize_t n = send(fd, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace wstest

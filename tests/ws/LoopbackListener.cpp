/*
 * Runs the loopback servers for the tests. LoopbackPort holds a bound ephemeral port on 127.0.0.1.
 * LoopbackListener's thread accepts one connection at a time, reads it with readRequest, records
 * the request under the mutex, and hands it to the answer callback. The destructor's stop_ flag is
 * polled by the accept loop and by readRequest, and it is passed on to the answer.
 */
#include "ws/LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace wstest {

namespace {

// Each poll waits at most 50 ms, so the loops notice stop_ within about that time, while
// readRequest gives up after 10 s in total.
constexpr int PollMillis = 50;
constexpr int ReadMillis = 10000;

std::size_t contentLength(const std::string& header) {
  std::string lower;
  for (char c : header) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The search runs on a lowercased copy of the same length, so the offset is valid in `header`;
  // 17 is the length of "\r\ncontent-length:", and strtoul skips the spaces after it. With no such
  // header, the length is 0.
  std::size_t at = lower.find("\r\ncontent-length:");
  return at == std::string::npos ? 0 : std::strtoul(header.c_str() + at + 17, nullptr, 10);
}

}  // namespace

bool readRequest(int fd, const std::atomic<bool>& stop, CapturedRequest& request) {
  std::string data;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ReadMillis);
  std::size_t headerEnd = std::string::npos;
  while (!stop && std::chrono::steady_clock::now() < deadline) {
    // A peer that speaks no HTTP sends only the envelope; once the buffer starts with '<' and
    // holds the closing tag, all of it is the body and the header stays empty.
    if (data.rfind("<", 0) == 0 && data.find("</SOAP-ENV:Envelope>") != std::string::npos) {
      request.body = data;
      return true;
    }
    if (headerEnd == std::string::npos) headerEnd = data.find("\r\n\r\n");
    // The request is complete once the bytes after the blank line reach Content-Length: a header
    // of 100 bytes with length 50 needs 150 bytes. Any extra bytes also end up in the body.
    if (headerEnd != std::string::npos &&
        data.size() >= headerEnd + 4 + contentLength(data.substr(0, headerEnd + 4))) {
      request.header = data.substr(0, headerEnd + 4);
      request.body = data.substr(headerEnd + 4);
      return true;
    }
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, PollMillis) <= 0) continue;
    char buffer[65536];
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  return false;
}

// sin_port stays 0, so bind picks an ephemeral port, and getsockname then reads which one it
// chose.
LoopbackPort::LoopbackPort(bool listening) {
  fd_ = socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ < 0) throw std::runtime_error("cannot create a socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      (listening && listen(fd_, 16) != 0) ||
      getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // A throwing constructor runs no destructor, so the socket must be closed here.
    close(fd_);
    throw std::runtime_error("cannot bind a port on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
}

LoopbackPort::~LoopbackPort() { close(fd_); }

std::string LoopbackPort::endpoint() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/lark";
}

LoopbackListener::LoopbackListener(Answer answer) : LoopbackPort(true), answer_(std::move(answer)) {
  thread_ = std::thread([this] { run(); });
}

LoopbackListener::~LoopbackListener() {
  stop_ = true;
  thread_.join();
}

std::vector<CapturedRequest> LoopbackListener::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void LoopbackListener::run() {
  while (!stop_) {
    pollfd p{fd(), POLLIN, 0};
    if (poll(&p, 1, PollMillis) <= 0) continue;
    int connection = accept(fd(), nullptr, nullptr);
    if (connection < 0) continue;
    CapturedRequest request;
    // Only complete requests are recorded, and this happens before answer_ runs, so requests()
    // already shows a request while its answer is still blocking.
    if (readRequest(connection, stop_, request)) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
      }
      answer_(connection, request, stop_);
    }
    // Half-closing first lets the peer read end of stream after the answer; then the socket is
    // released.
    shutdown(connection, SHUT_WR);
    close(connection);
  }
}

int freeLoopbackPort() { return LoopbackPort().port(); }

}  // namespace wstest

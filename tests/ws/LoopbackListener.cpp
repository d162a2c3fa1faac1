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

constexpr int PollMillis = 50;
constexpr int ReadMillis = 10000;

// A socket bound to 127.0.0.1 on an ephemeral port, listening when `listening`; stores the port.
int bindLoopback(bool listening, int& port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("cannot create a socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      (listening && listen(fd, 16) != 0) ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    throw std::runtime_error("cannot bind a port on 127.0.0.1");
  }
  port = ntohs(address.sin_port);
  return fd;
}

std::string loopbackEndpoint(int port) {
  return "http://127.0.0.1:" + std::to_string(port) + "/lark";
}

std::size_t contentLength(const std::string& header) {
  std::string lower;
  for (char c : header) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::size_t at = lower.find("\r\ncontent-length:");
  return at == std::string::npos ? 0 : std::strtoul(header.c_str() + at + 17, nullptr, 10);
}

}  // namespace

bool readRequest(int fd, const std::atomic<bool>& stop, CapturedRequest& request) {
  std::string data;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ReadMillis);
  std::size_t headerEnd = std::string::npos;
  while (!stop && std::chrono::steady_clock::now() < deadline) {
    if (data.rfind("<", 0) == 0 && data.find("</SOAP-ENV:Envelope>") != std::string::npos) {
      request.body = data;
      return true;
    }
    if (headerEnd == std::string::npos) headerEnd = data.find("\r\n\r\n");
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

LoopbackListener::LoopbackListener(Serve serve) : serve_(std::move(serve)) {
  listenFd_ = bindLoopback(true, port_);
  thread_ = std::thread([this] { run(); });
}

LoopbackListener::~LoopbackListener() {
  stop_ = true;
  thread_.join();
  close(listenFd_);
}

std::string LoopbackListener::endpoint() const { return loopbackEndpoint(port_); }

void LoopbackListener::run() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (poll(&p, 1, PollMillis) <= 0) continue;
    int fd = accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    serve_(fd, stop_);
    shutdown(fd, SHUT_WR);
    close(fd);
  }
}

RefusingLoopbackPort::RefusingLoopbackPort() : fd_(bindLoopback(false, port_)) {}

RefusingLoopbackPort::~RefusingLoopbackPort() { close(fd_); }

std::string RefusingLoopbackPort::endpoint() const { return loopbackEndpoint(port_); }

int freeLoopbackPort() {
  int port = 0;
  close(bindLoopback(false, port));
  return port;
}

}  // namespace wstest

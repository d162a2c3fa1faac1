#include "ws/RawHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "ws/ServiceConstants.h"

namespace wstest {

namespace {

constexpr int PollMillis = 50;

// Waits until `fd` is readable or the server stops. True when readable.
bool waitReadable(int fd, const std::atomic<bool>& stop) {
  while (!stop) {
    pollfd p{fd, POLLIN, 0};
    int n = poll(&p, 1, PollMillis);
    if (n > 0) return true;
    if (n < 0) return false;
  }
  return false;
}

std::size_t contentLength(const std::string& header) {
  std::string lower;
  for (char c : header) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::size_t at = lower.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  return std::strtoul(header.c_str() + at + 17, nullptr, 10);
}

}  // namespace

std::string httpResponse(int status, const std::string& body, const std::string& extraHeaders) {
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
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

std::string rawExchange(int port, const std::string& request) {
  int fd = connectLoopback(port);
  std::string answer;
  if (fd >= 0 && send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
                     static_cast<ssize_t>(request.size())) {
    char buffer[4096];
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, 10000) > 0) {
      ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      answer.append(buffer, static_cast<std::size_t>(n));
    }
  }
  if (fd >= 0) close(fd);
  return answer;
}

RawHttpServer::RawHttpServer(std::string reply, Mode mode) : reply_(std::move(reply)), mode_(mode) {
  listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(listenFd_, 16) != 0 ||
      getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("cannot listen on the loopback interface");
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

RawHttpServer::~RawHttpServer() {
  stop_ = true;
  thread_.join();
  close(listenFd_);
}

std::string RawHttpServer::endpoint() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/lark";
}

std::string RawHttpServer::header() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return header_;
}

std::string RawHttpServer::body() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return body_;
}

int RawHttpServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void RawHttpServer::serve() {
  while (waitReadable(listenFd_, stop_)) {
    int fd = accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    handle(fd);
    close(fd);
  }
}

void RawHttpServer::handle(int fd) {
  std::string received;
  std::size_t headerEnd = std::string::npos;
  char buffer[65536];
  while (waitReadable(fd, stop_)) {
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    received.append(buffer, static_cast<std::size_t>(n));
    if (headerEnd == std::string::npos) headerEnd = received.find("\r\n\r\n");
    if (headerEnd != std::string::npos &&
        received.size() >= headerEnd + 4 + contentLength(received.substr(0, headerEnd + 4)))
      break;
  }
  if (headerEnd == std::string::npos) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    header_ = received.substr(0, headerEnd + 4);
    body_ = received.substr(headerEnd + 4);
    ++requests_;
  }
  if (mode_ == Mode::NeverAnswer) {
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, PollMillis) > 0 && recv(fd, buffer, sizeof buffer, 0) <= 0) return;
    }
    return;
  }
  std::size_t sent = 0;
  while (sent < reply_.size()) {
    ssize_t n = send(fd, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
  shutdown(fd, SHUT_WR);
}

}  // namespace wstest

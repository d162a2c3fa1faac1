#include "ws/ScriptedListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ws/RawHttpServer.h"
#include "ws/ServiceProcess.h"

namespace wstest {

namespace {

constexpr int PollMillis = 50;
constexpr int ReadMillis = 10000;
constexpr int StartMillis = 10000;

int listenLoopback(int port, int& boundPort) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("cannot create a socket");
  int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  boundPort = ntohs(address.sin_port);
  return fd;
}

std::size_t contentLength(const std::string& header) {
  std::string lower;
  for (char c : header) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::size_t at = lower.find("\r\ncontent-length:");
  return at == std::string::npos ? 0 : std::strtoul(header.c_str() + at + 17, nullptr, 10);
}

// Reads one request from `fd`; false when the peer sends no complete request in time.
bool readRequest(int fd, CapturedRequest& request) {
  std::string data;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ReadMillis);
  std::size_t headerEnd = std::string::npos;
  while (std::chrono::steady_clock::now() < deadline) {
    // A peer that speaks no HTTP (an endpoint of another scheme) sends the bare envelope.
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
    char buffer[4096];
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  return false;
}

std::string xmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') {
      out += "&lt;";
    } else if (c == '&') {
      out += "&amp;";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

ScriptedListener::ScriptedListener(Script script) : script_(std::move(script)) {
  listenFd_ = listenLoopback(0, port_);
  thread_ = std::thread([this] { serve(); });
}

ScriptedListener::~ScriptedListener() {
  stop_ = true;
  thread_.join();
  close(listenFd_);
}

std::string ScriptedListener::endpoint() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/lark";
}

std::vector<CapturedRequest> ScriptedListener::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void ScriptedListener::serve() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (poll(&p, 1, PollMillis) <= 0) continue;
    int fd = accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    CapturedRequest request;
    if (readRequest(fd, request)) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
      }
      std::string reply = script_(request);
      send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
    }
    shutdown(fd, SHUT_WR);
    close(fd);
  }
}

std::string messageAnswer(
    const std::vector<std::vector<std::pair<std::string, std::string>>>& maps) {
  std::string message;
  for (const auto& map : maps) {
    message += "<map>";
    for (const auto& item : map) {
      message += "<item><key>" + xmlEscape(item.first) + "</key><value>" + xmlEscape(item.second) +
                 "</value><type>string</type></item>";
    }
    message += "</map>";
  }
  return httpResponse(200, soapEnvelope("<ns1:operationResponse><output>" + message +
                                        "</output></ns1:operationResponse>"));
}

int freeLoopbackPort() {
  int port = 0;
  close(listenLoopback(0, port));
  return port;
}

TinyProxy::TinyProxy() : dir_(makeTempDir()), port_(freeLoopbackPort()) {
  const std::string config = dir_ + "/tinyproxy.conf";
  std::ofstream(config) << "Port " << port_ << "\nListen 127.0.0.1\nTimeout 30\n"
                        << "LogFile \"" << dir_ << "/tinyproxy.log\"\nLogLevel Info\n"
                        << "MaxClients 16\nAllow 127.0.0.1\n";
  pid_ = fork();
  if (pid_ == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execlp("tinyproxy", "tinyproxy", "-d", "-c", config.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid_ < 0) throw std::runtime_error("cannot start tinyproxy");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartMillis);
  while (std::chrono::steady_clock::now() < deadline) {
    int fd = connectLoopback(port_);
    if (fd >= 0) {
      close(fd);
      return;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) break;
    poll(nullptr, 0, PollMillis);
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  throw std::runtime_error("tinyproxy did not come up on port " + std::to_string(port_));
}

TinyProxy::~TinyProxy() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  for (const char* name : {"/tinyproxy.conf", "/tinyproxy.log"}) unlink((dir_ + name).c_str());
  rmdir(dir_.c_str());
}

std::string TinyProxy::log() const {
  std::ifstream in(dir_ + "/tinyproxy.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace wstest

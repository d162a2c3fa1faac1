/*
 * Provides two test fixtures: a loopback listener whose reply to each captured request is whatever
 * the test's script returns, and a forward proxy child process on a free loopback port.
 * ScriptedListener passes every request from its LoopbackListener to the stored script and writes
 * the result raw to the socket. messageAnswer builds a 200 SOAP answer from lists of key/value
 * maps. TinyProxy writes its configuration into a fresh temporary directory, forks the proxy,
 * waits until it accepts connections, and on destruction stops it and removes its files.
 */
#include "ws/ScriptedListener.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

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
constexpr int StartMillis = 10000;

// Only '<' and '&' are escaped, which is enough for element text; '>' and quotes pass unchanged,
// so "a<b&c" becomes "a&lt;b&amp;c".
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

ScriptedListener::ScriptedListener(Script script)
    : script_(std::move(script)),
      listener_([this](int fd, const CapturedRequest& request, const std::atomic<bool>&) {
        // The script's text is sent as is, so it must be a complete HTTP response such as
        // messageAnswer builds; MSG_NOSIGNAL keeps a client that already closed from raising
        // SIGPIPE in the test process.
        const std::string reply = script_(request);
        send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
      }) {}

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

TinyProxy::TinyProxy() : dir_(makeTempDir()), port_(freeLoopbackPort()) {
  const std::string config = dir_ + "/tinyproxy.conf";
  // Port and log path are per instance, so several proxies can run side by side without sharing a
  // log.
  std::ofstream(config) << "Port " << port_ << "\nListen 127.0.0.1\nTimeout 30\n"
                        << "LogFile \"" << dir_ << "/tinyproxy.log\"\nLogLevel Info\n"
                        << "MaxClients 16\nAllow 127.0.0.1\n";
  // The child discards stdout and stderr and runs the proxy in the foreground, so pid_ is the
  // proxy itself; 127 marks an exec failure.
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
  // Ready means a loopback connect succeeds; a child that has already exited ends the wait early
  // instead of polling for the full 10 seconds.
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
  // On timeout or early exit the child is killed and reaped before throwing, because the
  // destructor does not run for a constructor that throws.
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
  // Only the two files this class creates are unlinked; rmdir then fails, unreported, if anything
  // else remains in the directory.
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

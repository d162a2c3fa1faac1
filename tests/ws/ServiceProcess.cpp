/*
 * Starts a service program as a child process for a test, learns the port it bound from the first
 * line it prints, and stops it on request or on destruction. The child's stdout goes to a pipe
 * that is read only until that first line; its stderr goes to a temporary file that log() reads
 * and the destructor deletes. The argument-list constructor builds the reference service's command
 * line and delegates to the CommandLine constructor, which does all the process work. makeTempDir
 * gives other fixtures a fresh directory.
 */
#include "ws/ServiceProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace wstest {

namespace {

constexpr int StartMillis = 10000;

// Throws instead of guessing a path when the variable is unset.
std::string servicePath() {
  const char* buildDir = std::getenv("DIAGNOSER_BUILD_DIR");
  if (buildDir == nullptr) throw std::runtime_error("DIAGNOSER_BUILD_DIR is not set");
  return std::string(buildDir) + "/tools/expiration-service/expiration-service";
}

// Reads the first line from `fd`, waiting at most StartMillis in total.
std::string readFirstLine(int fd) {
  std::string line;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartMillis);
  // Polls in 100 ms slices so the overall deadline is rechecked even while the child prints
  // nothing; a read that returns 0 or fails ends the wait and, like the timeout, yields an empty
  // string with any partial line dropped.
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return line;
    line += c;
  }
  return {};
}

}  // namespace

std::string makeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/ws-test-XXXXXX";
  // mkdtemp replaces the trailing XXXXXX in place, so pattern itself becomes the created path.
  if (mkdtemp(&pattern[0]) == nullptr) throw std::runtime_error("cannot create a temporary dir");
  return pattern;
}

ServiceProcess::ServiceProcess(const std::vector<std::string>& arguments)
    : ServiceProcess([&arguments] {
        // Port 0 lets the kernel choose a free port; the delegated constructor then expects the
        // service to print that port.
        CommandLine command{{servicePath(), "--listen", "127.0.0.1:0"}};
        command.argv.insert(command.argv.end(), arguments.begin(), arguments.end());
        return command;
      }()) {}

ServiceProcess::ServiceProcess(CommandLine commandLine) {
  std::vector<std::string>& argv = commandLine.argv;
  const std::string path = argv.at(0);
  // The log always goes under /tmp, unlike makeTempDir, which honours TMPDIR.
  char logTemplate[] = "/tmp/expiration-service-log-XXXXXX";
  int logFd = mkstemp(logTemplate);
  if (logFd < 0) throw std::runtime_error("cannot create the service's log file");
  logPath_ = logTemplate;
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("cannot create a pipe");

  std::vector<char*> raw;
  // The pointers refer to commandLine's strings, which live until after fork and execv, giving the
  // child a null-terminated argv.
  for (std::string& argument : argv) raw.push_back(&argument[0]);
  raw.push_back(nullptr);

  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(logFd, STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    close(logFd);
    execv(path.c_str(), raw.data());
    _exit(127);
  }
  // The parent closes the write end so reading sees end of file once the child exits, and drops
  // its copy of the log descriptor, which the child keeps as stderr.
  close(out[1]);
  close(logFd);
  if (pid_ < 0) {
    close(out[0]);
    throw std::runtime_error("cannot start " + path);
  }
  std::string line = readFirstLine(out[0]);
  close(out[0]);
  // atoi gives 0 for an empty or non-numeric line, so a timeout, an early exit or a stray first
  // line all land here: the child is stopped and the log so far goes into the exception text.
  port_ = std::atoi(line.c_str());
  if (port_ <= 0) {
    stop();
    throw std::runtime_error("the service did not report its port: " + log());
  }
}

ServiceProcess::~ServiceProcess() {
  stop();
  unlink(logPath_.c_str());
}

std::string ServiceProcess::endpoint(bool https) const {
  return std::string(https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + "/lark";
}

int ServiceProcess::stop() {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  // Up to 200 waits of 50 ms, about 10 seconds, for a graceful exit, then SIGKILL; an exit by
  // signal also gives -1, and a second call returns -1 at once because pid_ is cleared.
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return -1;
}

double ServiceProcess::cpuSeconds() const {
  std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
  // Needs a running child: after stop() pid_ is -1, the file does not open, stat is empty, and the
  // parse below throws.
  std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // After the command name in parentheses: state and 10 more fields, then utime and stime.
  std::istringstream fields(stat.substr(stat.rfind(')') + 1));
  std::string field;
  for (int i = 0; i < 11; ++i) fields >> field;
  unsigned long long user = 0, system = 0;
  if (!(fields >> user >> system)) throw std::runtime_error("cannot read the service's CPU time");
  // Ticks convert with the clock-tick rate, e.g. 150 user plus 100 system ticks at 100 per second
  // give 2.5 seconds.
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string ServiceProcess::log() const {
  std::ifstream file(logPath_);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace wstest

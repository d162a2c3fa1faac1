// Runs the reference expiration service for a test: started with the given
// arguments on 127.0.0.1:0, stopped with SIGTERM on destruction.
#ifndef TESTS_WS_SERVICEPROCESS_H
#define TESTS_WS_SERVICEPROCESS_H

#include <sys/types.h>
#include <string>
#include <vector>

namespace wstest {

class ServiceProcess {
 public:
  // Starts $DIAGNOSER_BUILD_DIR/tools/expiration-service/expiration-service
  // with "--listen 127.0.0.1:0" and `arguments`, and reads the port from its
  // first stdout line. Throws std::runtime_error when it does not come up.
  explicit ServiceProcess(const std::vector<std::string>& arguments);
  // Any other service program: `commandLine` (the program's path first) runs as
  // given, with the same port line, log and stop.
  struct CommandLine {
    std::vector<std::string> argv;
  };
  explicit ServiceProcess(CommandLine commandLine);
  ~ServiceProcess();
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT/lark" or, with `https`, the same with "https".
  std::string endpoint(bool https = false) const;
  // Stops the service (SIGTERM) and returns its exit status, -1 when it had
  // to be killed.
  int stop();
  // What the service wrote to stderr so far.
  std::string log() const;
  // Processor time (user and system) the running service has used so far, in seconds.
  double cpuSeconds() const;

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string logPath_;
};

// Path of a new empty directory under the temporary directory; removed by the caller.
std::string makeTempDir();

}  // namespace wstest

#endif  // TESTS_WS_SERVICEPROCESS_H

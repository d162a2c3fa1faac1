/*
 * Runs a program as a child process with its stdout and stderr on two pipes, and polls both,
 * appending whatever arrives to the ToolRun's `out` and `err`. The loop ends once both pipes reach
 * end of file, or when a poll reports no activity for SilenceMillis. A child still holding a pipe
 * open at that point is killed. The child is then reaped and its exit code recorded.
 */
#include "tools/ToolRun.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace tooltest {

namespace {

constexpr int SilenceMillis = 60000;

}  // namespace

std::string ToolRun::lastLine() const {
  std::string text = out;
  // Drops only one trailing line feed, so output "a\nb\n" yields "b" and "a\n\n" yields "".
  if (!text.empty() && text.back() == '\n') text.pop_back();
  const std::size_t at = text.rfind('\n');
  return at == std::string::npos ? text : text.substr(at + 1);
}

ToolRun runTool(const std::string& path, const std::vector<std::string>& args,
                const std::vector<std::string>& env) {
  ToolRun run;
  int out[2];
  int err[2];
  // A failed pipe returns at once with status -1 and no output.
  if (::pipe(out) != 0) return run;
  if (::pipe(err) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return run;
  }
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::close(out[0]);
    ::close(err[0]);
    // The entry strings belong to the caller's vector, whose copy in the child lives until execv
    // replaces the process image.
    for (const std::string& entry : env) ::putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> argv = {const_cast<char*>(path.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    // A failed execv falls through to _exit(127), which the parent records as status 127.
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open = 2;
  // The loop stops when poll times out (returns 0) or fails, as well as when both streams have
  // closed.
  while (open > 0 && ::poll(fds, 2, SilenceMillis) > 0) {
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      // revents also reports hang-ups, so a read returning 0 (end of file) or an error closes that
      // stream.
      ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) ::close(fd.fd);
  }
  if (child < 0) return run;
  // An open stream here means the loop left on silence, so the child is killed; WIFEXITED is then
  // false and the status becomes -1.
  if (open > 0) ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace tooltest

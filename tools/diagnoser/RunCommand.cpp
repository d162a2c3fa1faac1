// diagnoser run: one diagnosis through the library, as a host performs it.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tools/diagnoser/Command.h"
#include "tools/diagnoser/Library.h"
#include "tools/diagnoser/Outcome.h"

namespace diagnoser_tool {
namespace {

constexpr auto PollInterval = std::chrono::milliseconds(100);
// The upper bound of 1e7 seconds is about 116 days.
constexpr double MaxTimeoutSeconds = 1e7;

// strtod must consume the whole text. So "5s", "", "nan", "inf", "0" and "-2" are refused, while
// "0.5" and "1e3" are accepted.
double ParseTimeout(const std::string& text) {
  char* end = nullptr;
  double seconds = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0 ||
      seconds > MaxTimeoutSeconds) {
    throw UsageError("--timeout needs a positive number of seconds, not '" + text + "'");
  }
  return seconds;
}

int Run(const std::vector<std::string>& args) {
  std::string library;
  // Zero stands for no timeout; ParseTimeout never returns it.
  double timeout = 0;  // none
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string value;
    if (OptionValue(args, i, "--library", value)) {
      if (value.empty()) throw UsageError("--library needs a path");
      library = value;
    } else if (OptionValue(args, i, "--timeout", value)) {
      timeout = ParseTimeout(value);
    } else {
      throw UsageError("unexpected argument '" + args[i] + "'");
    }
  }
  // No option can leave the path empty, so empty here means --library was absent.
  if (library.empty()) library = DefaultLibraryPath();

  std::string error;
  Diagnoser* diagnoser = LoadDiagnoser(library, error);
  if (diagnoser == nullptr) {
    std::fprintf(stderr, "diagnoser: %s\n", error.c_str());
    return ExitUnavailable;
  }
  // The clock starts before Start, so a slow start counts towards --timeout.
  auto started = std::chrono::steady_clock::now();
  if (!diagnoser->Start()) {
    std::fprintf(stderr, "diagnoser: the diagnosis could not be started\n");
    return ExitUnavailable;
  }

  const bool spinner = ::isatty(STDERR_FILENO) == 1;
  bool timedOut = false;
  // Polls until the state leaves NotStarted and Running. frame cycles through the four spinner
  // characters, one per 100 ms poll.
  for (unsigned frame = 0;; ++frame) {
    int32_t state = diagnoser->GetState();
    if (state != Diagnoser::StateNotStarted && state != Diagnoser::StateRunning) break;
    double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The check runs before each sleep, so a timeout is noticed at most about one poll late. With
    // --timeout 0.25, the polls at 0, 0.1 and 0.2 s keep waiting and the one at about 0.3 s gives
    // up.
    if (timeout > 0 && elapsed >= timeout) {
      timedOut = true;
      break;
    }
    if (spinner) {
      // "\r" redraws the same line, and the seconds shown are elapsed time truncated, so 2.9 s
      // shows "2s".
      std::fprintf(stderr, "\r%c diagnosing... %ds", "|/-\\"[frame % 4], static_cast<int>(elapsed));
      std::fflush(stderr);
    }
    std::this_thread::sleep_for(PollInterval);
  }
  // "\r\033[K" returns to the start of the line and erases it, so no spinner text is left before
  // the outcome.
  if (spinner) std::fprintf(stderr, "\r\033[K");

  // After a timeout, these codes are whatever the still-running diagnosis holds at this moment.
  int32_t state = diagnoser->GetState();
  int32_t result = diagnoser->GetResult();
  int32_t days = diagnoser->GetRemainingDays();
  if (timedOut) {
    std::printf("The diagnosis did not finish within %g seconds.\n%s\n", timeout,
                OutcomeLine(state, result, days).c_str());
    // std::_Exit does not flush stdio buffers, so the report is flushed by hand first.
    std::fflush(stdout);
    // The worker still runs inside the library: leave without running static destructors.
    std::_Exit(ExitTimedOut);
  }
  // The exit status is 0 whatever DescribeOutcome reports.
  std::printf("%s\n%s\n", DescribeOutcome(state, result, days).c_str(),
              OutcomeLine(state, result, days).c_str());
  return ExitEnded;
}

}  // namespace

const Command RunCommand = {
    "run",
    "run one diagnosis through the library and print its outcome",
    "diagnoser run [--library PATH] [--timeout SECONDS]\n"
    "  Loads the library, starts one diagnosis and waits for it, showing progress while\n"
    "  standard error is a terminal. Prints one sentence and, as the last line,\n"
    "  state=<S> result=<R> remainingDays=<D>.\n"
    "  --library PATH     the library to load (default: the libDiagnoser.so built or\n"
    "                     installed beside this program)\n"
    "  --timeout SECONDS  give up after this many seconds (exit status 3); default: wait\n"
    "                     until the diagnosis ends\n",
    &Run,
};

}  // namespace diagnoser_tool

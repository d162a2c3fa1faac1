// The library's lifetime in real host processes (tests/diagnoser/lifetime_host.cpp): Start after
// an earlier outcome, a second Start while a diagnosis runs, unloading and exiting while the
// worker is inside the expiration query. The worker meets an organisation account, a refused
// direct call and the test's own loopback listener as the user's proxy, which answers as each
// test scripts it.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "diagnoser/OrgConstants.h"
#include "diagnoser/WorkerThreads.h"
#include "platform/PlatformFiles.h"
#include "ws/RawHttpServer.h"
#include "ws/ScriptedListener.h"

namespace {

using testing_platform::ScopedEnv;
using testing_platform::TempDir;
using wstest::CapturedRequest;
using wstest::ScriptedListener;

struct HostRun {
  int exitStatus = -1;  // -1 unless the host exited normally
  int signal = 0;       // the signal that ended the host, 0 if none
  std::string output;   // standard output and error
};

std::ostream& operator<<(std::ostream& out, const HostRun& run) {
  return out << "exit " << run.exitStatus << ", signal " << run.signal
             << ", output: " << run.output;
}

// Runs lifetime_host on the library with args; kills it after two minutes.
HostRun RunHost(const std::vector<std::string>& args) {
  HostRun run;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return run;
  std::vector<char*> argv = {const_cast<char*>(LIFETIME_HOST_PATH),
                             const_cast<char*>(DIAGNOSER_LIBRARY_PATH)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::dup2(pipeFds[1], STDERR_FILENO);
    ::close(pipeFds[0]);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  pollfd p{pipeFds[0], POLLIN, 0};
  while (std::chrono::steady_clock::now() < deadline) {
    if (::poll(&p, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  ::kill(child, SIGKILL);  // harmless once the host has ended: it stays a zombie until waited
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

std::string Answer30(const CapturedRequest&) {
  return wstest::messageAnswer({{{"expirationDate", "30"}}});
}
std::string ServerError(const CapturedRequest&) {
  return wstest::httpResponse(500, "", "Content-Type: text/plain\r\n");
}

// Answers with `script` after `delay`.
ScriptedListener::Script Slowly(std::chrono::milliseconds delay, ScriptedListener::Script script) {
  return [delay, script](const CapturedRequest& request) {
    std::this_thread::sleep_for(delay);
    return script(request);
  };
}

class LifetimeTest : public testing::Test {
 protected:
  void SetUp() override {
    if (testing_diagnoser::BuiltInEndpointListens()) {
      GTEST_SKIP() << "something listens on 127.0.0.1:80, where the built-in endpoint points: "
                      "the diagnosis would not reach the test's proxy";
    }
    accounts_.emplace("DIAGNOSER_ACCOUNTS_FILE",
                      dir_.Write("accounts", std::string(DefaultDomainName) + "\\" +
                                                 testing_platform::EffectiveUserName() + " S-1-5" +
                                                 OrgSidFragmentA + "1001\n"));
  }

  // Makes 127.0.0.1:port the user's proxy.
  void UseProxy(int port) {
    registry_.emplace("DIAGNOSER_REGISTRY_FILE",
                      dir_.Write("registry.reg",
                                 testing_platform::InternetSettingsExport(
                                     "\"ProxyEnable\"=dword:00000001\r\n\"ProxyServer\"=\"" +
                                     std::string("127.0.0.1:") + std::to_string(port) + "\"\r\n")));
  }

  TempDir dir_;
  ScopedEnv userDomain_{"USERDOMAIN", std::nullopt};
  std::optional<ScopedEnv> accounts_;
  std::optional<ScopedEnv> registry_;
};

TEST_F(LifetimeTest, StartShowsTheNewDiagnosisAtOnce) {
  ScriptedListener proxy(Slowly(std::chrono::milliseconds(50), ServerError));
  UseProxy(proxy.port());
  const HostRun run = RunHost({"restart", "20"});
  EXPECT_EQ(run.exitStatus, 0) << run;
  EXPECT_EQ(run.output, "2/2/10000\n") << run;
  EXPECT_EQ(proxy.requests().size(), 20u);
}

TEST_F(LifetimeTest, SecondStartWhileRunningStartsNothing) {
  // Only the first request would get the answer; a second worker's would fail.
  std::atomic<int> served{0};
  ScriptedListener proxy([&served](const CapturedRequest& request) {
    return ++served == 1 ? Slowly(std::chrono::milliseconds(300), Answer30)(request)
                         : ServerError(request);
  });
  UseProxy(proxy.port());
  const HostRun run = RunHost({"overlap"});
  EXPECT_EQ(run.exitStatus, 0) << run;
  EXPECT_EQ(run.output, "3/3/30 3/3/30\n") << run;
  EXPECT_EQ(proxy.requests().size(), 1u);
}

TEST_F(LifetimeTest, UnloadingWhileTheWorkerWaitsKeepsTheDiagnosis) {
  ScriptedListener proxy(Slowly(std::chrono::milliseconds(500), Answer30));
  UseProxy(proxy.port());
  const HostRun run = RunHost({"unload-running"});
  EXPECT_EQ(run.signal, 0) << run;
  EXPECT_EQ(run.exitStatus, 0) << run;
  EXPECT_EQ(run.output, "3/3/30\n") << run;
}

TEST_F(LifetimeTest, UnloadingTheMomentTheOutcomeAppears) {
  ScriptedListener proxy(ServerError);
  UseProxy(proxy.port());
  const HostRun run = RunHost({"unload-after", "300"});
  EXPECT_EQ(run.signal, 0) << run;
  EXPECT_EQ(run.exitStatus, 0) << run;
  EXPECT_EQ(proxy.requests().size(), 300u);
}

// The host exits at delays spread over the first diagnosis: the worker's set-up, the refused
// direct call and the wait for a proxy that never answers.
TEST_F(LifetimeTest, ExitDuringTheFirstDiagnosis) {
  wstest::RawHttpServer proxy("", wstest::RawHttpServer::Mode::NeverAnswer);
  UseProxy(proxy.port());
  constexpr int Runs = 150;
  std::vector<std::string> crashes;
  for (int i = 0; i < Runs; ++i) {
    const int micros = i < Runs - 10 ? i * 40 : (i - Runs + 11) * 5000;
    const HostRun run = RunHost({"exit-after", std::to_string(micros)});
    if (run.exitStatus != 0) {
      crashes.push_back(std::to_string(micros) + " us: " + ::testing::PrintToString(run));
    }
  }
  EXPECT_TRUE(crashes.empty()) << crashes.size() << " of " << Runs << " exits failed, first at "
                               << (crashes.empty() ? std::string() : crashes.front());
}

}  // namespace

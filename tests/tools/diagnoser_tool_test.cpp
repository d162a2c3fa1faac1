// The reference host as an operator runs it: exit statuses, messages and the outcome line.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diagnoser/OrgConstants.h"
#include "platform/PlatformFiles.h"

namespace {

using testing_platform::TempDir;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;

  std::string LastLine() const {
    std::string text = out;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
  }
};

// Runs the tool with args and the extra environment variables env ("NAME=value").
Outcome RunTool(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  int out[2];
  int err[2];
  Outcome outcome;
  if (::pipe(out) != 0 || ::pipe(err) != 0) return outcome;
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::close(out[0]);
    ::close(err[0]);
    for (const std::string& entry : env) ::putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> argv = {const_cast<char*>(DIAGNOSER_TOOL_PATH)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&outcome.out, &outcome.err};
  int open = 2;
  while (open > 0 && ::poll(fds, 2, 60000) > 0) {
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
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
  int status = 0;
  ::waitpid(child, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

class DiagnoserToolTest : public testing::Test {
 protected:
  // An accounts file giving the current user, in the default domain, a SID with this fragment.
  std::string Accounts(const std::string& fragment) {
    return "DIAGNOSER_ACCOUNTS_FILE=" +
           dir.Write("accounts", std::string(DefaultDomainName) + "\\" +
                                     testing_platform::EffectiveUserName() + " S-1-5" + fragment +
                                     "1001\n");
  }
  TempDir dir;
};

TEST_F(DiagnoserToolTest, ReportsANonOrganisationAccount) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"run"}, {"run", "--timeout", "60"}}) {
    Outcome outcome = RunTool(args, {Accounts("-21-1-2-3-"), "USERDOMAIN="});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("does not belong to the organisation"), std::string::npos)
        << outcome.out;
    EXPECT_EQ(outcome.LastLine(), "state=2 result=2 remainingDays=10000");
  }
}

TEST_F(DiagnoserToolTest, ReportsAnOrganisationAccountWithoutAnAnswer) {
  Outcome outcome = RunTool({"run", "--library=" DIAGNOSER_LIBRARY_PATH},
                            {Accounts(OrgSidFragmentA), "USERDOMAIN="});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("belongs to the organisation"), std::string::npos) << outcome.out;
  EXPECT_EQ(outcome.LastLine(), "state=2 result=2 remainingDays=10000");
}

TEST_F(DiagnoserToolTest, UsageErrorsExit64WithOneLine) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"inspect"},
                                             {"run", "--bogus"},
                                             {"run", "extra"},
                                             {"run", "--timeout"},
                                             {"run", "--timeout", "soon"},
                                             {"run", "--timeout", "0"},
                                             {"run", "--timeout=-1"},
                                             {"run", "--library="}}) {
    Outcome outcome = RunTool(args);
    EXPECT_EQ(outcome.status, 64) << args.back();
    EXPECT_EQ(outcome.out, "");
    ASSERT_FALSE(outcome.err.empty());
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
  }
}

TEST_F(DiagnoserToolTest, HelpNamesEveryOptionAndBothFiles) {
  Outcome outcome = RunTool({"--help"});
  EXPECT_EQ(outcome.status, 0);
  for (const char* word :
       {"run", "--library", "--timeout", "DIAGNOSER_ACCOUNTS_FILE", "DIAGNOSER_REGISTRY_FILE"}) {
    EXPECT_NE(outcome.out.find(word), std::string::npos) << word;
  }
}

TEST_F(DiagnoserToolTest, TimeoutWithTheDiagnosisStillRunningExits3) {
  Outcome outcome = RunTool({"run", "--library", STALLED_LIBRARY_PATH, "--timeout", "0.3"});
  EXPECT_EQ(outcome.status, 3) << outcome.err;
  EXPECT_EQ(outcome.LastLine(), "state=1 result=0 remainingDays=10000");
}

TEST_F(DiagnoserToolTest, UnusableLibraryOrFailedStartExits69) {
  EXPECT_EQ(RunTool({"run", "--library", dir.path() + "/missing.so"}).status, 69);
  EXPECT_EQ(RunTool({"run", "--library", dir.Write("junk.so", "not a library")}).status, 69);
  Outcome outcome =
      RunTool({"run", "--library", STALLED_LIBRARY_PATH}, {"STALLED_DIAGNOSER_FAILS=1"});
  EXPECT_EQ(outcome.status, 69);
  EXPECT_EQ(outcome.out, "");
}

}  // namespace

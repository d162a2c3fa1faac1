// The reference host as an operator runs it: exit statuses, messages and the outcome line.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diagnoser/OrgConstants.h"
#include "diagnoser/WorkerThreads.h"
#include "platform/PlatformFiles.h"
#include "tools/ToolRun.h"

namespace {

using testing_platform::TempDir;

using tooltest::ToolRun;

// Runs the tool with args and the extra environment variables env ("NAME=value").
ToolRun RunTool(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  // DIAGNOSER_TOOL_PATH is a macro, so the path is fixed when the test is built.
  return tooltest::runTool(DIAGNOSER_TOOL_PATH, args, env);
}

class DiagnoserToolTest : public testing::Test {
 protected:
  // An accounts file giving the current user, in the default domain, a SID with this fragment.
  std::string Accounts(const std::string& fragment) {
    // dir.Write returns the written file's path. With fragment "-21-1-2-3-", the line is
    // "<domain>\<user> S-1-5-21-1-2-3-1001", so the fragment must carry its own surrounding
    // dashes.
    return "DIAGNOSER_ACCOUNTS_FILE=" +
           dir.Write("accounts", std::string(DefaultDomainName) + "\\" +
                                     testing_platform::EffectiveUserName() + " S-1-5" + fragment +
                                     "1001\n");
  }
  // A fresh directory per test keeps each test's accounts file separate.
  TempDir dir;
};

TEST_F(DiagnoserToolTest, ReportsANonOrganisationAccount) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"run"}, {"run", "--timeout", "60"}}) {
    // "USERDOMAIN=" sets the variable to empty rather than leaving the inherited value.
    ToolRun outcome = RunTool(args, {Accounts("-21-1-2-3-"), "USERDOMAIN="});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("does not belong to the organisation"), std::string::npos)
        << outcome.out;
    // No arguments, bare "run" and "run" with a timeout are all expected to give the same outcome
    // line.
    EXPECT_EQ(outcome.lastLine(), "state=2 result=2 remainingDays=10000");
  }
}

TEST_F(DiagnoserToolTest, ReportsAnOrganisationAccountWithoutAnAnswer) {
  // A listener on that port could answer the built-in endpoint, which would change the outcome
  // this test expects.
  if (testing_diagnoser::BuiltInEndpointListens()) {
    GTEST_SKIP() << "something listens on port 80, where the built-in endpoint points";
  }
  // String-literal concatenation requires DIAGNOSER_LIBRARY_PATH to expand to a literal.
  ToolRun outcome = RunTool({"run", "--library=" DIAGNOSER_LIBRARY_PATH},
                            {Accounts(OrgSidFragmentA), "USERDOMAIN="});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("belongs to the organisation"), std::string::npos) << outcome.out;
  EXPECT_EQ(outcome.lastLine(), "state=2 result=2 remainingDays=10000");
}

// The cases expect options in both "--name value" and "--name=value" form, a timeout that is
// numeric and above 0, and a non-empty library path.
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
    ToolRun outcome = RunTool(args);
    EXPECT_EQ(outcome.status, 64) << args.back();
    EXPECT_EQ(outcome.out, "");
    ASSERT_FALSE(outcome.err.empty());
    // The first line feed must be the last character, so stderr holds exactly one line.
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
  }
}

TEST_F(DiagnoserToolTest, HelpNamesEveryOptionAndBothFiles) {
  ToolRun outcome = RunTool({"--help"});
  EXPECT_EQ(outcome.status, 0);
  for (const char* word :
       {"run", "--library", "--timeout", "DIAGNOSER_ACCOUNTS_FILE", "DIAGNOSER_REGISTRY_FILE"}) {
    EXPECT_NE(outcome.out.find(word), std::string::npos) << word;
  }
}

TEST_F(DiagnoserToolTest, TimeoutWithTheDiagnosisStillRunningExits3) {
  // A fractional timeout is accepted. The stalled library is still diagnosing when 0.3 s pass, so
  // state=1 and exit status 3 are expected.
  ToolRun outcome = RunTool({"run", "--library", STALLED_LIBRARY_PATH, "--timeout", "0.3"});
  EXPECT_EQ(outcome.status, 3) << outcome.err;
  EXPECT_EQ(outcome.lastLine(), "state=1 result=0 remainingDays=10000");
}

TEST_F(DiagnoserToolTest, UnusableLibraryOrFailedStartExits69) {
  EXPECT_EQ(RunTool({"run", "--library", dir.path() + "/missing.so"}).status, 69);
  EXPECT_EQ(RunTool({"run", "--library", dir.Write("junk.so", "not a library")}).status, 69);
  // STALLED_DIAGNOSER_FAILS=1 makes the stalled library's start fail. As with a missing file or a
  // non-library file, the tool exits 69, and here it prints nothing on stdout.
  ToolRun outcome =
      RunTool({"run", "--library", STALLED_LIBRARY_PATH}, {"STALLED_DIAGNOSER_FAILS=1"});
  EXPECT_EQ(outcome.status, 69);
  EXPECT_EQ(outcome.out, "");
}

}  // namespace

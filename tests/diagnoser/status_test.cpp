// The instance's status model, its Start contract and the worker's account check.
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "diagnoser/DiagnoserImpl.h"
#include "diagnoser/OrgConstants.h"
#include "diagnoser/QueryExpiration.h"
#include "diagnoser/WorkerThreads.h"
#include "platform/PlatformFiles.h"
#include "ws/LoopbackListener.h"

namespace {

using testing_platform::ScopedEnv;
using testing_platform::TempDir;

struct Fields {
  int32_t state;
  int32_t result;
  int32_t remainingDays;
  bool completed;
  bool operator==(const Fields& other) const {
    return state == other.state && result == other.result && remainingDays == other.remainingDays &&
           completed == other.completed;
  }
};

std::ostream& operator<<(std::ostream& out, const Fields& f) {
  return out << f.state << "/" << f.result << "/" << f.remainingDays
             << (f.completed ? " completed" : "");
}

Fields Read(DiagnoserImpl& d) {
  return {d.GetState(), d.GetResult(), d.GetRemainingDays(), d.IsCompleted()};
}

// Runs the worker inline, its query sent to queryEndpoint, and counts the runs.
int launches = 0;
std::string queryEndpoint;
void RunInline(DiagnoserImpl& instance) {
  ++launches;
  RunDiagnosisAt(&instance, queryEndpoint.c_str());
}
void FailToLaunch(DiagnoserImpl&) {
  throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

TEST(StatusTest, FreshInstance) {
  DiagnoserImpl diagnoser;
  EXPECT_EQ(Read(diagnoser), (Fields{0, 0, 10000, false}));
}

struct AnswerCase {
  int32_t value;
  Fields expected;
};

class RecordAnswerTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(RecordAnswerTest, ClassifiesTheAnsweredValue) {
  DiagnoserImpl diagnoser;
  diagnoser.RecordRunning();
  diagnoser.RecordAnswer(GetParam().value);
  EXPECT_EQ(Read(diagnoser), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RecordAnswerTest,
    testing::Values(AnswerCase{-1, {4, 4, 10000, true}}, AnswerCase{0, {3, 4, 0, true}},
                    AnswerCase{1, {3, 3, 1, true}}, AnswerCase{30, {3, 3, 30, true}},
                    AnswerCase{1861, {3, 3, 1861, true}}, AnswerCase{1862, {2, 2, 0, true}},
                    AnswerCase{-2, {2, 2, 0, true}}, AnswerCase{INT32_MIN, {2, 2, 0, true}},
                    AnswerCase{INT32_MAX, {2, 2, 0, true}}));

TEST(StatusTest, FailedLaunchChangesNothing) {
  DiagnoserImpl diagnoser(&FailToLaunch);
  EXPECT_FALSE(diagnoser.Start());
  EXPECT_EQ(Read(diagnoser), (Fields{0, 0, 10000, false}));
}

class WorkerTest : public testing::Test {
 protected:
  void UseAccount(const char* sidFragment) {
    accounts.emplace("DIAGNOSER_ACCOUNTS_FILE",
                     dir.Write("accounts", std::string(DefaultDomainName) + "\\" +
                                               testing_platform::EffectiveUserName() + " S-1-5" +
                                               sidFragment + "1001\n"));
  }
  TempDir dir;
  ScopedEnv userDomain{"USERDOMAIN", std::nullopt};
  std::optional<ScopedEnv> accounts;
};

TEST_F(WorkerTest, FailuresMayBeRetriedUntilAnAnswerIsClassified) {
  wstest::LoopbackPort noService;
  queryEndpoint = noService.endpoint();
  launches = 0;
  DiagnoserImpl diagnoser(&RunInline);
  UseAccount("-21-1-2-3-");
  EXPECT_TRUE(diagnoser.Start());
  EXPECT_EQ(Read(diagnoser), (Fields{2, 2, 10000, false}));
  EXPECT_TRUE(diagnoser.Start());
  EXPECT_EQ(launches, 2);

  // An organisation account reaches the query, which finds no service.
  UseAccount(OrgSidFragmentB);
  EXPECT_TRUE(diagnoser.Start());
  EXPECT_EQ(launches, 3);
  EXPECT_EQ(Read(diagnoser), (Fields{2, 2, 10000, false}));

  diagnoser.RecordAnswer(30);
  EXPECT_TRUE(diagnoser.Start());
  EXPECT_EQ(launches, 3);
  EXPECT_EQ(Read(diagnoser), (Fields{3, 3, 30, true}));
}

TEST_F(WorkerTest, DetachedWorkerEndsTheDiagnosis) {
  UseAccount("-21-1-2-3-");
  DiagnoserImpl diagnoser;
  int threads = testing_diagnoser::ThreadCount();
  ASSERT_TRUE(diagnoser.Start());
  ASSERT_TRUE(testing_diagnoser::WaitForThreadCount(threads));
  EXPECT_EQ(Read(diagnoser), (Fields{2, 2, 10000, false}));
}

TEST(QueryExpirationTest, EmptyEndpointGivesNoOutcome) {
  for (const char* endpoint : {static_cast<const char*>(nullptr), ""}) {
    DiagnoserImpl diagnoser;
    QueryExpiration(&diagnoser, endpoint, "alice", "CORP");
    EXPECT_EQ(Read(diagnoser), (Fields{2, 2, 10000, false}));
  }
}

}  // namespace

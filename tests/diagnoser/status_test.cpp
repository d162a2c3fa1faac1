// The instance's status model, its Start contract and the worker's account check.
#include <atomic>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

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
// Counts the launches and starts nothing: the test plays the worker. Fails while failLaunches.
bool failLaunches = false;
void CountLaunch(DiagnoserImpl& instance) {
  if (failLaunches) FailToLaunch(instance);
  ++launches;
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

// Start shows state 1 before the worker runs; until the run's outcome, a further Start starts
// nothing; the outcome ends the run, so the next Start launches again.
TEST(StatusTest, StartClaimsOneRunAtATime) {
  launches = 0;
  DiagnoserImpl diagnoser(&CountLaunch);
  EXPECT_TRUE(diagnoser.Start());
  EXPECT_EQ(Read(diagnoser), (Fields{1, 0, 10000, false}));
  EXPECT_TRUE(diagnoser.Start());
  EXPECT_EQ(launches, 1);

  diagnoser.RecordNoOutcome();
  EXPECT_TRUE(diagnoser.Start());
  EXPECT_EQ(Read(diagnoser), (Fields{1, 2, 10000, false}));
  EXPECT_TRUE(diagnoser.Start());
  EXPECT_EQ(launches, 2);

  diagnoser.RecordAnswer(30);
  EXPECT_TRUE(diagnoser.Start());
  EXPECT_EQ(launches, 2);
  EXPECT_EQ(Read(diagnoser), (Fields{3, 3, 30, true}));
}

// A failed launch leaves the fields as they were, an earlier failure's 2/2 included, and does
// not keep the run claimed.
TEST(StatusTest, FailedLaunchRestoresTheFieldsAndReleasesTheRun) {
  for (bool earlierFailure : {false, true}) {
    launches = 0;
    DiagnoserImpl diagnoser(&CountLaunch);
    if (earlierFailure) diagnoser.RecordNoOutcome();
    const Fields before = Read(diagnoser);
    failLaunches = true;
    EXPECT_FALSE(diagnoser.Start());
    failLaunches = false;
    EXPECT_EQ(Read(diagnoser), before);
    EXPECT_TRUE(diagnoser.Start());
    EXPECT_EQ(launches, 1);
  }
}

// Nothing changes a classified answer: not a late failure, not a query beginning, not a second
// answer.
TEST(StatusTest, ClassifiedAnswerIsFinal) {
  DiagnoserImpl diagnoser(&CountLaunch);
  diagnoser.RecordAnswer(30);
  diagnoser.RecordRunning();
  diagnoser.RecordNoOutcome();
  diagnoser.RecordAnswer(-1);
  EXPECT_EQ(Read(diagnoser), (Fields{3, 3, 30, true}));
}

// The writer stores state, result, remainingDays and completed in this order; a reader that
// loads them in the opposite order must never find a later field new and an earlier one old.
// The reader watches each instance from before the writer reaches it until completed shows.
TEST(StatusTest, OutcomeBecomesVisibleInOrderCompletedLast) {
  constexpr int Instances = 2000;
  std::unique_ptr<DiagnoserImpl[]> instances(new DiagnoserImpl[Instances]);
  for (int i = 0; i < Instances; ++i) instances[i].RecordRunning();
  std::atomic<int> watched{-1};
  std::thread writer([&] {
    for (int i = 0; i < Instances; ++i) {
      while (watched < i) std::this_thread::yield();
      instances[i].RecordAnswer(30);
    }
  });
  int disorders = 0;
  for (int i = 0; i < Instances; ++i) {
    DiagnoserImpl& d = instances[i];
    watched = i;
    bool completed = false;
    while (!completed) {
      completed = d.IsCompleted();
      const int32_t days = d.GetRemainingDays();
      const int32_t result = d.GetResult();
      const int32_t state = d.GetState();
      if ((completed && days != 30) || (days == 30 && result != 3) || (result == 3 && state != 3)) {
        ++disorders;
      }
    }
  }
  writer.join();
  EXPECT_EQ(disorders, 0);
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
  // Like the library's, the instance outlives its detached worker.
  static DiagnoserImpl diagnoser;
  ASSERT_TRUE(diagnoser.Start());
  ASSERT_TRUE(testing_diagnoser::WaitForOutcome(diagnoser));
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

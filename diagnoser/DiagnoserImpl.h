// The Diagnoser instance: its status fields, the worker and the writers that the account check
// and the expiration query use to record the outcome.
#ifndef DIAGNOSER_DIAGNOSERIMPL_H
#define DIAGNOSER_DIAGNOSERIMPL_H

#include <atomic>
#include <cstdint>

#include "diagnoser/Diagnoser.h"

class DiagnoserImpl final : public Diagnoser {
 public:
  // Starts the worker that runs RunDiagnosis on instance; throws when it cannot.
  using WorkerLauncher = void (*)(DiagnoserImpl& instance);

  // Runs RunDiagnosis on a detached thread; throws std::system_error when no thread can be made.
  static void LaunchDetachedWorker(DiagnoserImpl& instance);

  // A fresh instance: state 0, result 0, remainingDays 10000, not completed.
  constexpr explicit DiagnoserImpl(WorkerLauncher workerLauncher = &LaunchDetachedWorker) noexcept
      : launcher(workerLauncher) {}
  DiagnoserImpl(const DiagnoserImpl&) = delete;
  DiagnoserImpl& operator=(const DiagnoserImpl&) = delete;

  bool Start() override;
  int32_t GetState() override;
  int32_t GetResult() override;
  int32_t GetRemainingDays() override;

  // True once an answer has been classified.
  bool IsCompleted() const;

  // Writers of the outcome table; each writes its fields in the table's order (state, result,
  // remainingDays, completed), each an individually atomic store.

  // A diagnosis or the query begins: state 1.
  void RecordRunning();
  // No usable outcome, retry allowed: state 2, result 2.
  void RecordNoOutcome();
  // Classifies the day count the service answered and sets completed:
  // -1 -> 4/4 (days unchanged); 0 -> 3/4/0; 1..1861 -> 3/3/value; anything else -> 2/2/0.
  void RecordAnswer(int32_t value);

 private:
  std::atomic<bool> completed{false};
  std::atomic<int32_t> state{StateNotStarted};
  std::atomic<int32_t> result{ResultNone};
  std::atomic<int32_t> remainingDays{InitialRemainingDays};
  WorkerLauncher launcher;
};

// The worker's procedure: state 1, the account check and, for an organisation account, the
// expiration query at DefaultExpirationEndpoint; otherwise state 2, result 2. Throws nothing.
void RunDiagnosis(DiagnoserImpl* instance);

// The same procedure with the query sent to `endpoint` (a worker launcher's seam for tests).
void RunDiagnosisAt(DiagnoserImpl* instance, const char* endpoint);

#endif  // DIAGNOSER_DIAGNOSERIMPL_H

// The Diagnoser instance: its status fields, the worker and the writers that the account check
// and the expiration query use to record the outcome.
//
// One diagnosis at a time: Start claims the run (and shows state 1) before it launches the
// worker, and the writer of the run's outcome ends the claim in the same step, so a host that
// sees the outcome may start the next diagnosis at once. A classified answer is final: no
// writer changes the fields once completed is set. The host reads the fields without a lock;
// Start and the writers take the instance's lock, never while waiting for the network.
#ifndef DIAGNOSER_DIAGNOSERIMPL_H
#define DIAGNOSER_DIAGNOSERIMPL_H

#include <atomic>
#include <cstdint>
#include <mutex>

#include "diagnoser/Diagnoser.h"

class DiagnoserImpl final : public Diagnoser {
 public:
  // Starts the worker that runs RunDiagnosis on instance; throws when it cannot.
  using WorkerLauncher = void (*)(DiagnoserImpl& instance);

  // Prepares the process once (PrepareProcessForWorkers) on the calling thread, then runs
  // RunDiagnosis on a detached thread; throws std::system_error when no thread can be made.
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
  // remainingDays, completed), each an individually atomic store, and none writes anything once
  // completed is set.

  // The query begins: state 1.
  void RecordRunning();
  // No usable outcome, retry allowed: state 2, result 2. Ends the run Start claimed.
  void RecordNoOutcome();
  // Classifies the day count the service answered and sets completed:
  // -1 -> 4/4 (days unchanged); 0 -> 3/4/0; 1..1861 -> 3/3/value; anything else -> 2/2/0.
  // Ends the run Start claimed.
  void RecordAnswer(int32_t value);

 private:
  std::atomic<bool> completed{false};
  std::atomic<int32_t> state{StateNotStarted};
  std::atomic<int32_t> result{ResultNone};
  std::atomic<int32_t> remainingDays{InitialRemainingDays};
  WorkerLauncher launcher;
  // Guards the claim and orders the writers; the fields stay readable without it.
  std::mutex writeLock;
  // A worker of this instance runs: claimed by Start, ended by the run's outcome.
  bool running = false;
};

// The worker's procedure, after Start has shown state 1: the account check and, for an
// organisation account, the expiration query at DefaultExpirationEndpoint; otherwise state 2,
// result 2. Throws nothing.
void RunDiagnosis(DiagnoserImpl* instance);

// Prepares, once per process and on the calling thread, what every worker would otherwise set
// up on first use: the crypto library, initialised without exit-time teardown so that a host
// exiting while a worker runs does not free it under the worker, and the SOAP runtime's one-time
// TLS set-up. Thread-safe; the first call takes a few milliseconds and no network.
void PrepareProcessForWorkers();

// The same procedure with the query sent to `endpoint` (a worker launcher's seam for tests).
void RunDiagnosisAt(DiagnoserImpl* instance, const char* endpoint);

#endif  // DIAGNOSER_DIAGNOSERIMPL_H

/*
 * Runs the state machine behind the Diagnoser interface. Start claims a run under writeLock and
 * hands the instance to the launcher, by default one that prepares the process once and starts a
 * detached thread running RunDiagnosis. The worker checks the account and either queries the
 * service or records no outcome. The Record writers take the same lock, end the claim, and change
 * no field once an answer has been classified.
 */
#include "diagnoser/DiagnoserImpl.h"

#include <openssl/crypto.h>
#include <stdsoap2.h>

#include <string>
#include <thread>

#include "diagnoser/AccountProbes.h"
#include "diagnoser/OrgConstants.h"
#include "diagnoser/QueryExpiration.h"

namespace {

constexpr int32_t MaxRemainingDays = 1861;

}  // namespace

void PrepareProcessForWorkers() {
  static std::once_flag prepared;
  std::call_once(prepared, [] {
    // The first initialisation in the process decides whether the crypto library registers its
    // exit handler; when the host has initialised it already, this changes nothing.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    soap_ssl_init();
  });
}

void DiagnoserImpl::LaunchDetachedWorker(DiagnoserImpl& instance) {
  PrepareProcessForWorkers();
  std::thread(RunDiagnosis, &instance).detach();
}

bool DiagnoserImpl::Start() {
  int32_t previousState = StateNotStarted;
  {
    std::lock_guard<std::mutex> lock(writeLock);
    // Both cases report success without touching any field, so a running or finished diagnosis
    // starts nothing.
    if (completed.load() || running) return true;
    running = true;
    // The old state is kept so that a failed launch can put it back.
    previousState = state.exchange(StateRunning);
  }
  try {
    launcher(*this);
    return true;
  } catch (...) {
    // No worker: the fields show what they showed before this Start.
    std::lock_guard<std::mutex> lock(writeLock);
    // For example, after an earlier no-outcome run the host sees state 2 again instead of a 1 that
    // no worker would ever end.
    state.store(previousState);
    running = false;
    return false;
  }
}

int32_t DiagnoserImpl::GetState() { return state.load(); }

int32_t DiagnoserImpl::GetResult() { return result.load(); }

int32_t DiagnoserImpl::GetRemainingDays() { return remainingDays.load(); }

bool DiagnoserImpl::IsCompleted() const { return completed.load(); }

void DiagnoserImpl::RecordRunning() {
  std::lock_guard<std::mutex> lock(writeLock);
  // Does not end the claim: running stays set until RecordNoOutcome or RecordAnswer.
  if (completed.load()) return;
  state.store(StateRunning);
}

void DiagnoserImpl::RecordNoOutcome() {
  std::lock_guard<std::mutex> lock(writeLock);
  // Cleared before the completed check so that every run's end releases the claim.
  running = false;
  if (completed.load()) return;
  state.store(StateNoOutcome);
  result.store(ResultNoOutcome);
}

void DiagnoserImpl::RecordAnswer(int32_t value) {
  std::lock_guard<std::mutex> lock(writeLock);
  running = false;
  if (completed.load()) return;
  if (value == -1) {
    state.store(StateAnsweredMinusOne);
    result.store(ResultZeroOrMinusOne);
  } else if (value == 0) {
    state.store(StateAnswered);
    result.store(ResultZeroOrMinusOne);
    remainingDays.store(0);
  } else if (value >= 1 && value <= MaxRemainingDays) {
    state.store(StateAnswered);
    result.store(ResultDaysValid);
    remainingDays.store(value);
  } else {
    state.store(StateNoOutcome);
    result.store(ResultNoOutcome);
    remainingDays.store(0);
  }
  completed.store(true);
}

void RunDiagnosis(DiagnoserImpl* instance) { RunDiagnosisAt(instance, DefaultExpirationEndpoint); }

void RunDiagnosisAt(DiagnoserImpl* instance, const char* endpoint) {
  try {
    std::string userName;
    std::string domainName;
    if (QueryCurrentAccount(userName, domainName)) {
      QueryExpiration(instance, endpoint, userName.c_str(), domainName.c_str());
      return;
    }
  } catch (...) {
    // An exception leaving the worker would end the host's process: it is a failed diagnosis.
  }
  // Reached when the account is not an organisation account or the check threw.
  instance->RecordNoOutcome();
}

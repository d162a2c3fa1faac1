#include "diagnoser/DiagnoserImpl.h"

#include <string>
#include <thread>

#include "diagnoser/AccountProbes.h"
#include "diagnoser/OrgConstants.h"
#include "diagnoser/QueryExpiration.h"

namespace {

constexpr int32_t MaxRemainingDays = 1861;

}  // namespace

void DiagnoserImpl::LaunchDetachedWorker(DiagnoserImpl& instance) {
  std::thread(RunDiagnosis, &instance).detach();
}

bool DiagnoserImpl::Start() {
  if (completed.load()) return true;
  try {
    launcher(*this);
    return true;
  } catch (...) {
    return false;
  }
}

int32_t DiagnoserImpl::GetState() { return state.load(); }

int32_t DiagnoserImpl::GetResult() { return result.load(); }

int32_t DiagnoserImpl::GetRemainingDays() { return remainingDays.load(); }

bool DiagnoserImpl::IsCompleted() const { return completed.load(); }

void DiagnoserImpl::RecordRunning() { state.store(StateRunning); }

void DiagnoserImpl::RecordNoOutcome() {
  state.store(StateNoOutcome);
  result.store(ResultNoOutcome);
}

void DiagnoserImpl::RecordAnswer(int32_t value) {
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
  instance->RecordRunning();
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
  instance->RecordNoOutcome();
}

// A stand-in library for host tests whose diagnosis never ends; with STALLED_DIAGNOSER_FAILS set
// in the environment, its Start fails instead.
#include <cstdlib>

#include "diagnoser/Diagnoser.h"

namespace {

class StalledDiagnoser final : public Diagnoser {
 public:
  bool Start() override { return std::getenv("STALLED_DIAGNOSER_FAILS") == nullptr; }
  int32_t GetState() override { return StateRunning; }
  int32_t GetResult() override { return ResultNone; }
  int32_t GetRemainingDays() override { return InitialRemainingDays; }
};

StalledDiagnoser instance;

}  // namespace

extern "C" Diagnoser* GetDiagnoserInstance() { return &instance; }

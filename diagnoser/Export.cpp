// The library's one export and the instance it hands out.
#include "diagnoser/Diagnoser.h"
#include "diagnoser/DiagnoserImpl.h"

namespace {

// Constant-initialised while the library loads; its destruction releases nothing.
DiagnoserImpl instance;

}  // namespace

extern "C" Diagnoser* GetDiagnoserInstance() { return &instance; }

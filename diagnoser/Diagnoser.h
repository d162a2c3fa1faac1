// The Diagnoser library's interface for hosts.
//
// A host loads libDiagnoser.so, calls GetDiagnoserInstance and then Start on the returned
// object, and polls GetState, GetResult and GetRemainingDays until the state leaves 1. The
// object belongs to the library: never copy or delete it. Nothing is thrown across this
// interface.
//
// What a host may rely on for the library's lifetime:
// - Once loaded, the library stays in the process until it ends: dlclose does not unmap it, so
//   a host may unload it at any time, also while a diagnosis runs. Loading it again gives the
//   same instance, with the diagnosis and its outcome as they are.
// - A host may end its process (return from main, exit) at any time, also while a diagnosis
//   runs: the first Start sets up the crypto library without exit-time teardown, so exiting
//   does not free it under the worker. (A crypto library that the host itself initialised
//   keeps the exit-time teardown the host chose.)
// - Its diagnosis runs on a thread of its own, which nobody joins; it ends by itself within the
//   query's time-outs.
#ifndef DIAGNOSER_DIAGNOSER_H
#define DIAGNOSER_DIAGNOSER_H

#include <cstdint>

#define DIAGNOSER_EXPORT __attribute__((visibility("default")))

class Diagnoser {
 public:
  // Progress of the diagnosis (GetState).
  enum State : int32_t {
    StateNotStarted = 0,        // no diagnosis since the library was loaded
    StateRunning = 1,           // a diagnosis is running
    StateNoOutcome = 2,         // ended without a usable answer
    StateAnswered = 3,          // the service answered a day count of 0 to 1861
    StateAnsweredMinusOne = 4,  // the service answered -1
  };
  // Outcome of the diagnosis (GetResult); 1 is never used.
  enum Result : int32_t {
    ResultNone = 0,            // no outcome yet
    ResultNoOutcome = 2,       // not an organisation account, service unreachable or its answer
                               // unreadable or outside -1 to 1861
    ResultDaysValid = 3,       // GetRemainingDays holds the days, 1 to 1861
    ResultZeroOrMinusOne = 4,  // the service answered 0 (state 3, days 0) or -1 (state 4)
  };
  // GetRemainingDays before any answer.
  static constexpr int32_t InitialRemainingDays = 10000;

  // The operations in virtual table order; the order is the calling contract.

  // Starts a diagnosis on a new worker thread and returns true without waiting for it; from
  // then until the diagnosis ends GetState() is 1, so the state read right after Start belongs
  // to this diagnosis. While a diagnosis runs, and once an answer has been classified, returns
  // true and starts nothing. Returns false, changing nothing, when the thread cannot be started.
  // May be called from any thread at any time.
  virtual bool Start() = 0;
  // Return the current state, result code and remaining days; callable from any thread at any
  // time.
  virtual int32_t GetState() = 0;
  virtual int32_t GetResult() = 0;
  virtual int32_t GetRemainingDays() = 0;

 protected:
  // The host never deletes the instance.
  ~Diagnoser() = default;
};

extern "C" {

// Returns the library's one Diagnoser instance: never null, the same pointer on every call. It
// neither starts nor resets anything.
DIAGNOSER_EXPORT Diagnoser* GetDiagnoserInstance();

}  // extern "C"

// The type of GetDiagnoserInstance, for hosts that look it up with dlsym.
typedef Diagnoser* (*GetDiagnoserInstanceFunction)();

#endif  // DIAGNOSER_DIAGNOSER_H

// A host process for the library's lifetime tests: it loads libDiagnoser.so with dlopen, as a
// host application does, drives one scenario and reports what it saw. Exit status 0 when the
// library kept its promise, 1 when it did not (the reason on standard output), 2 for a usage or
// loading error; a crash shows as the signal that ended the process.
//
//   lifetime_host LIBRARY restart ROUNDS       reads the state right after each Start
//   lifetime_host LIBRARY overlap              a second Start while the first diagnosis runs
//   lifetime_host LIBRARY unload-running       dlclose while the diagnosis runs, then reload
//   lifetime_host LIBRARY unload-after ROUNDS  dlclose the moment each outcome appears
//   lifetime_host LIBRARY exit-after MICROS    exit() that long after the first Start
//
// The environment (accounts and registry files) decides what each diagnosis meets.
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "diagnoser/Diagnoser.h"

namespace {

const char* libraryPath = nullptr;

struct Library {
  void* handle = nullptr;
  Diagnoser* instance = nullptr;
};

Library Load() {
  Library library;
  library.handle = ::dlopen(libraryPath, RTLD_NOW | RTLD_LOCAL);
  if (library.handle == nullptr) {
    std::printf("cannot load: %s\n", ::dlerror());
    std::exit(2);
  }
  auto get = reinterpret_cast<GetDiagnoserInstanceFunction>(
      ::dlsym(library.handle, "GetDiagnoserInstance"));
  if (get == nullptr) {
    std::printf("no GetDiagnoserInstance\n");
    std::exit(2);
  }
  library.instance = get();
  return library;
}

std::string Fields(Diagnoser* d) {
  return std::to_string(d->GetState()) + "/" + std::to_string(d->GetResult()) + "/" +
         std::to_string(d->GetRemainingDays());
}

int Broken(const std::string& why) {
  std::printf("%s\n", why.c_str());
  return 1;
}

// Waits, polling without pause, until the state leaves 1; false after a minute.
bool AwaitOutcome(Diagnoser* d) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (d->GetState() == Diagnoser::StateRunning) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

// Each Start must show state 1 at once, however fast the host reads after an earlier outcome.
// Counts the rounds that showed anything else and waits for each round's own outcome.
int Restart(int rounds) {
  Diagnoser* d = Load().instance;
  int stale = 0;
  for (int round = 1; round <= rounds; ++round) {
    if (!d->Start()) return Broken("Start failed in round " + std::to_string(round));
    if (d->GetState() != Diagnoser::StateRunning) {
      ++stale;
      // The worker has not begun: wait for it to show state 1 before waiting for its end.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (d->GetState() != Diagnoser::StateRunning &&
             std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
      }
    }
    if (!AwaitOutcome(d)) return Broken("no outcome in round " + std::to_string(round));
  }
  if (stale != 0) {
    return Broken(std::to_string(stale) + " of " + std::to_string(rounds) +
                  " rounds showed an old state right after Start");
  }
  std::printf("%s\n", Fields(d).c_str());
  return 0;
}

// Starts twice, waits for the outcome and long enough for any second worker to end, then shows
// the outcome and that a further Start keeps it.
int Overlap() {
  Diagnoser* d = Load().instance;
  if (!d->Start() || !d->Start()) return Broken("Start failed");
  if (!AwaitOutcome(d)) return Broken("no outcome");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const std::string outcome = Fields(d);
  if (!d->Start()) return Broken("Start after the outcome failed");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::printf("%s %s\n", outcome.c_str(), Fields(d).c_str());
  return 0;
}

// Unloads while the worker waits for the service, lets the worker go on, then loads the library
// again and waits for the outcome there.
int UnloadRunning() {
  Library library = Load();
  if (!library.instance->Start()) return Broken("Start failed");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (::dlclose(library.handle) != 0) return Broken("dlclose failed");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  Diagnoser* d = Load().instance;
  if (!AwaitOutcome(d)) return Broken("no outcome after reloading");
  std::printf("%s\n", Fields(d).c_str());
  return 0;
}

// Loads, diagnoses and unloads the moment the state leaves 1, round after round.
int UnloadAfter(int rounds) {
  for (int round = 1; round <= rounds; ++round) {
    Library library = Load();
    if (!library.instance->Start()) return Broken("Start failed in round " + std::to_string(round));
    if (!AwaitOutcome(library.instance)) {
      return Broken("no outcome in round " + std::to_string(round));
    }
    if (::dlclose(library.handle) != 0) return Broken("dlclose failed");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return 0;
}

// Exits, running the process's exit handlers, while the first diagnosis runs.
int ExitAfter(int micros) {
  Diagnoser* d = Load().instance;
  if (!d->Start()) return Broken("Start failed");
  std::this_thread::sleep_for(std::chrono::microseconds(micros));
  std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  libraryPath = argv[1];
  const std::string scenario = argv[2];
  const int number = argc > 3 ? std::atoi(argv[3]) : 0;
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (scenario == "restart") return Restart(number);
  if (scenario == "overlap") return Overlap();
  if (scenario == "unload-running") return UnloadRunning();
  if (scenario == "unload-after") return UnloadAfter(number);
  if (scenario == "exit-after") return ExitAfter(number);
  return 2;
}

// Waiting for the outcome of the Diagnoser's detached workers in tests, and what their diagnosis
// may reach.
#ifndef TESTS_DIAGNOSER_WORKERTHREADS_H
#define TESTS_DIAGNOSER_WORKERTHREADS_H

#include <unistd.h>

#include <chrono>
#include <thread>

#include "diagnoser/Diagnoser.h"
#include "ws/RawHttpServer.h"

namespace testing_diagnoser {

// Waits until the diagnosis that Start began has its outcome (the state leaves 1); returns false
// when that does not happen within a generous bound. The outcome is the worker's last write:
// once it shows, the worker has released everything of the diagnosis and only returns.
inline bool WaitForOutcome(Diagnoser& diagnoser) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (diagnoser.GetState() == Diagnoser::StateRunning) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// True when something accepts connections on 127.0.0.1:80, where the built-in endpoint points;
// a diagnosis of an organisation account may then get an answer.
inline bool BuiltInEndpointListens() {
  const int fd = wstest::connectLoopback(80);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace testing_diagnoser

#endif  // TESTS_DIAGNOSER_WORKERTHREADS_H

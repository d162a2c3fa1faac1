// Waiting for the Diagnoser's detached workers in tests, and what their diagnosis may reach.
#ifndef TESTS_DIAGNOSER_WORKERTHREADS_H
#define TESTS_DIAGNOSER_WORKERTHREADS_H

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "ws/RawHttpServer.h"

namespace testing_diagnoser {

// Returns the number of threads of this process.
inline int ThreadCount() {
  int count = 0;
  if (DIR* dir = ::opendir("/proc/self/task")) {
    while (dirent* entry = ::readdir(dir)) {
      if (entry->d_name[0] != '.') ++count;
    }
    ::closedir(dir);
  }
  return count;
}

// Waits until the process is back to threads (its workers have ended); returns false when that
// does not happen within a generous bound.
inline bool WaitForThreadCount(int threads) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (ThreadCount() > threads) {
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

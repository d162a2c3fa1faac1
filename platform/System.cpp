// Version, environment and clocks.
#include <time.h>

#include <cstdlib>
#include <cstring>

#include "platform/Win32.h"

namespace {

// Windows 8 (NT 6.2, build 9200): major version in the low byte, minor in the next, build in
// the high word; the top bit is clear on the NT family.
constexpr DWORD NtVersion = (9200u << 16) | (2u << 8) | 6u;

int64_t MonotonicNanoseconds() {
  struct timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

extern "C" {

DWORD WINAPI GetVersion(void) { return NtVersion; }

DWORD WINAPI GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
  const char* value = name != nullptr ? std::getenv(name) : nullptr;
  if (value == nullptr || *value == '\0') return 0;
  std::size_t length = std::strlen(value);
  if (buffer == nullptr || length >= size) return static_cast<DWORD>(length + 1);
  std::memcpy(buffer, value, length + 1);
  return static_cast<DWORD>(length);
}

BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* counter) {
  if (counter == nullptr) return FALSE;
  counter->QuadPart = MonotonicNanoseconds();
  return TRUE;
}

DWORD WINAPI GetTickCount(void) { return static_cast<DWORD>(MonotonicNanoseconds() / 1000000); }

}  // extern "C"

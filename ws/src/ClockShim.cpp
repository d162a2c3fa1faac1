// Stand-in for the platform layer's clock while it is not built: the
// performance counter and tick count from the monotonic clock.
#include <time.h>

#include "platform/Win32.h"

BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* counter) {
  timespec now{};
  if (counter == nullptr || clock_gettime(CLOCK_MONOTONIC, &now) != 0) return FALSE;
  counter->QuadPart = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
  return TRUE;
}

DWORD WINAPI GetTickCount(void) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<DWORD>(static_cast<uint64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
}

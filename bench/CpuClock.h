// The clock the benchmarks time their phases with: CPU time of the calling thread, which a
// loaded machine disturbs far less than wall time.
#ifndef BENCH_CPUCLOCK_H
#define BENCH_CPUCLOCK_H

#include <time.h>

namespace bench {

// Seconds of CPU time the calling thread has used.
inline double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace bench

#endif  // BENCH_CPUCLOCK_H

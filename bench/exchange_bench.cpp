// One exchange with the reference expiration-service on loopback (started here on an ephemeral
// port): the expiration query against the bare client made from the same generated stub.
//
// BM_Exchange, in this process: QueryExpiration (factory, types, request, invoker, proxy,
// authentication plugin, answer mapping, lookup) and bareQuery alternate, the order swapped
// every iteration. Counters: CPU microseconds per call of this thread and wall-clock latency
// percentiles (p50, p90) of each, and the query's ratios to the bare client.
//
// BM_Process: whole processes, alternately `diagnoser query --endpoint URL` and `bare_client
// URL`, one query each. Counters: wall milliseconds and CPU milliseconds (user + system, from
// wait4) per process, peak RSS of each, and the ratios.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "BareClient.h"
#include "CpuClock.h"
#include "diagnoser/DiagnoserImpl.h"
#include "diagnoser/OrgConstants.h"
#include "diagnoser/QueryExpiration.h"
#include "ws/ServiceProcess.h"

namespace {

constexpr int ServiceDays = 30;

double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Nearest-rank percentile (0 < p <= 1) of `samples`.
double percentile(std::vector<double> samples, double p) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const std::size_t rank = static_cast<std::size_t>(p * static_cast<double>(samples.size()) + 0.5);
  return samples[std::min(samples.size() - 1, rank == 0 ? 0 : rank - 1)];
}

double mean(const std::vector<double>& samples) {
  double sum = 0;
  for (double sample : samples) sum += sample;
  return samples.empty() ? 0 : sum / static_cast<double>(samples.size());
}

// Wall and CPU time of each call of one contender.
struct Timings {
  std::vector<double> wall;
  std::vector<double> cpu;
};

// Sets "<name>_cpu", "<name>_p50" and "<name>_p90" in units of `scale` seconds.
void report(benchmark::State& state, const std::string& name, const Timings& timings,
            double scale) {
  state.counters[name + "_cpu"] = mean(timings.cpu) / scale;
  state.counters[name + "_p50"] = percentile(timings.wall, 0.5) / scale;
  state.counters[name + "_p90"] = percentile(timings.wall, 0.9) / scale;
}

void reportRatios(benchmark::State& state, const Timings& query, const Timings& bare) {
  state.counters["cpu_ratio"] = mean(query.cpu) / mean(bare.cpu);
  state.counters["p50_ratio"] = percentile(query.wall, 0.5) / percentile(bare.wall, 0.5);
  state.counters["p90_ratio"] = percentile(query.wall, 0.9) / percentile(bare.wall, 0.9);
}

// Runs `call` (which returns false on a wrong answer) and records its times.
template <class Call>
bool timed(Timings& timings, Call call) {
  const double wall = wallSeconds();
  const double cpu = bench::threadCpuSeconds();
  const bool ok = call();
  timings.cpu.push_back(bench::threadCpuSeconds() - cpu);
  timings.wall.push_back(wallSeconds() - wall);
  return ok;
}

void BM_Exchange(benchmark::State& state) {
  wstest::ServiceProcess service({"--days", std::to_string(ServiceDays)});
  const std::string endpoint = service.endpoint();
  auto query = [&] {
    DiagnoserImpl instance;
    QueryExpiration(&instance, endpoint.c_str(), nullptr, nullptr);
    return instance.GetRemainingDays() == ServiceDays;
  };
  auto bare = [&] {
    long days = 0;
    return bench::bareQuery(endpoint.c_str(), "", DefaultRequestDomain, days) == 0 &&
           days == ServiceDays;
  };
  Timings queryTimes;
  Timings bareTimes;
  bool queryFirst = true;
  for (auto _ : state) {
    const double start = wallSeconds();
    const bool ok = queryFirst ? timed(queryTimes, query) && timed(bareTimes, bare)
                               : timed(bareTimes, bare) && timed(queryTimes, query);
    state.SetIterationTime(wallSeconds() - start);
    if (!ok) {
      state.SkipWithError(("a call did not answer " + std::to_string(ServiceDays) +
                           " days; the service said: " + service.log().substr(0, 400))
                              .c_str());
      break;
    }
    queryFirst = !queryFirst;
  }
  report(state, "query", queryTimes, 1e-6);
  report(state, "bare", bareTimes, 1e-6);
  reportRatios(state, queryTimes, bareTimes);
}

// Runs `argv` with its output discarded; records wall time and the child's CPU time and peak
// RSS. Returns false unless it exited with status 0.
bool timedProcess(const std::vector<std::string>& argv, Timings& timings,
                  std::vector<double>& peakKib) {
  std::vector<char*> raw;
  for (const std::string& argument : argv) raw.push_back(const_cast<char*>(argument.c_str()));
  raw.push_back(nullptr);
  const double start = wallSeconds();
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execv(raw[0], raw.data());
    _exit(127);
  }
  if (child < 0) return false;
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  timings.wall.push_back(wallSeconds() - start);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
  timings.cpu.push_back(seconds(usage.ru_utime) + seconds(usage.ru_stime));
  peakKib.push_back(static_cast<double>(usage.ru_maxrss));
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_Process(benchmark::State& state) {
  wstest::ServiceProcess service({"--days", std::to_string(ServiceDays)});
  const std::vector<std::string> query = {DIAGNOSER_TOOL_PATH, "query", "--endpoint",
                                          service.endpoint()};
  const std::vector<std::string> bare = {BARE_CLIENT_PATH, service.endpoint()};
  Timings queryTimes;
  Timings bareTimes;
  std::vector<double> queryPeak;
  std::vector<double> barePeak;
  bool queryFirst = true;
  for (auto _ : state) {
    const double start = wallSeconds();
    const bool ok =
        queryFirst
            ? timedProcess(query, queryTimes, queryPeak) && timedProcess(bare, bareTimes, barePeak)
            : timedProcess(bare, bareTimes, barePeak) && timedProcess(query, queryTimes, queryPeak);
    state.SetIterationTime(wallSeconds() - start);
    if (!ok) {
      state.SkipWithError("a process failed");
      break;
    }
    queryFirst = !queryFirst;
  }
  report(state, "query", queryTimes, 1e-3);
  report(state, "bare", bareTimes, 1e-3);
  reportRatios(state, queryTimes, bareTimes);
  state.counters["query_peak_kib"] = percentile(queryPeak, 0.5);
  state.counters["bare_peak_kib"] = percentile(barePeak, 0.5);
}

BENCHMARK(BM_Exchange)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Process)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The service helper finds expiration-service in this build tree.
  setenv("DIAGNOSER_BUILD_DIR", DIAGNOSER_BUILD_DIR, 0);
  bench::seedBareNonces();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Open properties: on an instance of an open type, setting N distinct properties by name (each
// set defines one) and then reading each back by name. The time of one set or get as N grows
// shows how the lookup among an instance's open properties scales.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "CpuClock.h"
#include "commonj/sdo/SDO.h"
#include "diagnoser/OrgConstants.h"

namespace {

using commonj::sdo::DataFactory;
using commonj::sdo::DataFactoryPtr;
using commonj::sdo::DataObjectPtr;

constexpr char OpenTypeName[] = "Open";

DataFactoryPtr openFactory() {
  DataFactoryPtr factory = DataFactory::getDataFactory();
  factory->addType(DataNamespaceUri, OpenTypeName, false, true);
  return factory;
}

// "p0" ... "p<N-1>": names every path form accepts unchanged.
std::vector<std::string> propertyNames(int n) {
  std::vector<std::string> names;
  names.reserve(n);
  for (int i = 0; i < n; ++i) names.push_back("p" + std::to_string(i));
  return names;
}

// Seconds of CPU time to set every name on `object`.
double setAll(const DataObjectPtr& object, const std::vector<std::string>& names) {
  const double start = bench::threadCpuSeconds();
  for (const std::string& name : names) object->setCString(name, name);
  return bench::threadCpuSeconds() - start;
}

// The counter "op_us": microseconds of CPU time per set or get, over all iterations.
void setPerOperation(benchmark::State& state, double seconds, std::size_t operations) {
  state.counters["op_us"] = seconds * 1e6 / (static_cast<double>(state.iterations()) * operations);
}

// Per iteration: a fresh instance gets all N properties.
void BM_OpenSet(benchmark::State& state) {
  const std::vector<std::string> names = propertyNames(static_cast<int>(state.range(0)));
  DataFactoryPtr factory = openFactory();
  double seconds = 0;
  for (auto _ : state) {
    DataObjectPtr object = factory->create(DataNamespaceUri, OpenTypeName);
    const double pass = setAll(object, names);
    seconds += pass;
    state.SetIterationTime(pass);
  }
  setPerOperation(state, seconds, names.size());
}

// Per iteration: every one of the N properties is read back.
void BM_OpenGet(benchmark::State& state) {
  const std::vector<std::string> names = propertyNames(static_cast<int>(state.range(0)));
  DataFactoryPtr factory = openFactory();
  DataObjectPtr object = factory->create(DataNamespaceUri, OpenTypeName);
  setAll(object, names);
  double seconds = 0;
  for (auto _ : state) {
    const double start = bench::threadCpuSeconds();
    for (const std::string& name : names) benchmark::DoNotOptimize(object->getCString(name));
    const double pass = bench::threadCpuSeconds() - start;
    seconds += pass;
    state.SetIterationTime(pass);
  }
  setPerOperation(state, seconds, names.size());
}

void counts(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(1000)->Arg(4000)->Arg(16000)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_OpenSet)->Apply(counts);
BENCHMARK(BM_OpenGet)->Apply(counts);

}  // namespace

BENCHMARK_MAIN();

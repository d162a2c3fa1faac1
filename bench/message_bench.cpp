// Cost of the answer message of a diagnosis as it grows: building a Message whose one Map
// holds n Items (each append runs the list's duplicate, factory, type and containment checks)
// and finding the "expirationDate" item with a key selector. Both must grow linearly with n:
// the "per_item" counter (seconds per item) should stay flat from 1,000 to 100,000 items.
#include <benchmark/benchmark.h>

#include <string>

#include "commonj/sdo/SDO.h"
#include "ws/MessageTypes.h"
#include "ws/ServiceConstants.h"

namespace {

using commonj::sdo::DataFactory;
using commonj::sdo::DataFactoryPtr;
using commonj::sdo::DataObjectList;
using commonj::sdo::DataObjectPtr;

constexpr char ExpirationPath[] = "map[1]/item[key=expirationDate]";

// A factory with the diagnosis' types.
DataFactoryPtr messageFactory() {
  DataFactoryPtr factory = DataFactory::getDataFactory();
  tarn::ws::defineMessageTypes(*factory);
  return factory;
}

// A Message with one Map of n Items; the last one is "expirationDate" = "30", so the lookup
// walks the whole list.
DataObjectPtr buildMessage(const DataFactoryPtr& factory, int n) {
  DataObjectPtr message = factory->create(DataNamespaceUri, "Message");
  DataObjectPtr map = factory->create(DataNamespaceUri, "Map");
  DataObjectList& items = map->getList("item");
  for (int i = 0; i < n; ++i) {
    DataObjectPtr item = factory->create(DataNamespaceUri, "Item");
    const bool last = i == n - 1;
    item->setCString("key", last ? std::string("expirationDate") : "key" + std::to_string(i));
    item->setCString("type", "string");
    item->setCString("value", last ? std::string("30") : std::to_string(i));
    items.append(item);
  }
  message->getList("map").append(map);
  return message;
}

void setPerItem(benchmark::State& state, int n) {
  state.counters["per_item"] = benchmark::Counter(
      n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BuildMessage(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  DataFactoryPtr factory = messageFactory();
  for (auto _ : state) {
    DataObjectPtr message = buildMessage(factory, n);
    benchmark::DoNotOptimize(static_cast<commonj::sdo::DataObject*>(message));
  }
  setPerItem(state, n);
}

void BM_LookupExpiration(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  DataFactoryPtr factory = messageFactory();
  DataObjectPtr message = buildMessage(factory, n);
  for (auto _ : state) {
    DataObjectPtr item = message->getDataObject(ExpirationPath);
    benchmark::DoNotOptimize(item->getLong("value"));
  }
  setPerItem(state, n);
}

BENCHMARK(BM_BuildMessage)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupExpiration)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

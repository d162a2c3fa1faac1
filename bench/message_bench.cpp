// The answer message of a diagnosis in the data object model against two peers doing the same
// work on the same map: pugixml (a DOM of the wire's elements, a precompiled XPath lookup) and
// nlohmann::json. Each builds a Message with one Map of n Items (three strings key/type/value),
// looks up the "expirationDate" item (the last one, so every lookup walks the whole list) and
// reads its value as a number, and tears the message down.
//
// Counters, per item: build_ns, teardown_ns, lookup_ns (CPU time of the thread), bytes and
// blocks (the heap held by one built message, from the counting allocator). The model's build
// creates the factory and defines the three types as every query does, so at 10 items their
// cost is a visible part of the figure. Sizes: 10, 1,000, 10,000 and 100,000 items.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "CpuClock.h"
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

// The strings of item i of n, the same for every contender: the last item is
// "expirationDate" = "30", the others "key<i>" = "<i>"; every type is "string".
struct ItemText {
  std::string key;
  std::string value;
};

ItemText itemText(int i, int n) {
  if (i == n - 1) return {"expirationDate", "30"};
  return {"key" + std::to_string(i), std::to_string(i)};
}

constexpr char ItemType[] = "string";

struct Model {
  struct Document {
    DataFactoryPtr factory;
    DataObjectPtr message;
  };

  static Document build(int n) {
    Document document{messageFactory(), nullptr};
    DataFactory& factory = *document.factory;
    document.message = factory.create(DataNamespaceUri, "Message");
    DataObjectPtr map = factory.create(DataNamespaceUri, "Map");
    DataObjectList& items = map->getList("item");
    for (int i = 0; i < n; ++i) {
      const ItemText text = itemText(i, n);
      DataObjectPtr item = factory.create(DataNamespaceUri, "Item");
      item->setCString("key", text.key);
      item->setCString("type", ItemType);
      item->setCString("value", text.value);
      items.append(item);
    }
    document.message->getList("map").append(map);
    return document;
  }

  static long lookup(const Document& document) {
    return static_cast<long>(document.message->getDataObject(ExpirationPath)->getLong("value"));
  }
};

struct PugiXml {
  using Document = std::unique_ptr<pugi::xml_document>;

  static Document build(int n) {
    Document document = std::make_unique<pugi::xml_document>();
    pugi::xml_node map = document->append_child("message").append_child("map");
    for (int i = 0; i < n; ++i) {
      const ItemText text = itemText(i, n);
      pugi::xml_node item = map.append_child("item");
      item.append_child("key").text().set(text.key.c_str());
      item.append_child("type").text().set(ItemType);
      item.append_child("value").text().set(text.value.c_str());
    }
    return document;
  }

  static long lookup(const Document& document) {
    static const pugi::xpath_query query("/message/map[1]/item[key='expirationDate'][1]/value");
    return static_cast<long>(query.evaluate_node(*document).node().text().as_llong());
  }
};

struct NlohmannJson {
  using Document = nlohmann::json;

  static Document build(int n) {
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < n; ++i) {
      ItemText text = itemText(i, n);
      nlohmann::json item = nlohmann::json::object();
      item["key"] = std::move(text.key);
      item["type"] = ItemType;
      item["value"] = std::move(text.value);
      items.push_back(std::move(item));
    }
    nlohmann::json map = nlohmann::json::object();
    map["item"] = std::move(items);
    Document message = nlohmann::json::object();
    message["map"] = nlohmann::json::array();
    message["map"].push_back(std::move(map));
    return message;
  }

  static long lookup(const Document& document) {
    for (const nlohmann::json& item : document.at("map").at(0).at("item")) {
      auto key = item.find("key");
      if (key != item.end() && *key == "expirationDate")
        return std::strtol(item.at("value").get_ref<const std::string&>().c_str(), nullptr, 10);
    }
    return 0;
  }
};

// Messages built per timed slice, so that the clock's own cost stays small at 10 items.
int batchFor(int n, int itemsPerSlice) { return std::max(1, itemsPerSlice / n); }

// The heap one built message holds, per item (after a first build has filled any lazy tables).
template <class Contender>
void countHeap(benchmark::State& state, int n) {
  benchmark::DoNotOptimize(Contender::build(n));
  bench::AllocationCounter counter;
  typename Contender::Document document = Contender::build(n);
  const bench::HeapUse held = counter.held();
  state.counters["bytes"] = static_cast<double>(held.bytes) / n;
  state.counters["blocks"] = static_cast<double>(held.blocks) / n;
}

// Builds a batch of messages, then tears it down; the iteration's time is both phases.
template <class Contender>
void BM_BuildTeardown(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int batch = batchFor(n, 10000);
  countHeap<Contender>(state, n);
  std::vector<typename Contender::Document> documents;
  documents.reserve(batch);
  double buildSeconds = 0;
  double teardownSeconds = 0;
  for (auto _ : state) {
    const double start = bench::threadCpuSeconds();
    for (int b = 0; b < batch; ++b) documents.push_back(Contender::build(n));
    const double built = bench::threadCpuSeconds();
    documents.clear();
    const double done = bench::threadCpuSeconds();
    buildSeconds += built - start;
    teardownSeconds += done - built;
    state.SetIterationTime(done - start);
  }
  const double items = static_cast<double>(state.iterations()) * batch * n;
  state.counters["build_ns"] = buildSeconds * 1e9 / items;
  state.counters["teardown_ns"] = teardownSeconds * 1e9 / items;
}

// Looks up the expiration item of one message, a batch of times per timed slice.
template <class Contender>
void BM_Lookup(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int batch = batchFor(n, 100000);
  const typename Contender::Document document = Contender::build(n);
  if (Contender::lookup(document) != 30) {
    state.SkipWithError("the lookup did not find expirationDate = 30");
    return;
  }
  double seconds = 0;
  for (auto _ : state) {
    const double start = bench::threadCpuSeconds();
    for (int b = 0; b < batch; ++b) benchmark::DoNotOptimize(Contender::lookup(document));
    const double slice = bench::threadCpuSeconds() - start;
    seconds += slice;
    state.SetIterationTime(slice);
  }
  state.counters["lookup_ns"] =
      seconds * 1e9 / (static_cast<double>(state.iterations()) * batch * n);
}

void sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(10)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(
      benchmark::kMicrosecond);
}

BENCHMARK_TEMPLATE(BM_BuildTeardown, Model)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_BuildTeardown, PugiXml)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_BuildTeardown, NlohmannJson)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Lookup, Model)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Lookup, PugiXml)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Lookup, NlohmannJson)->Apply(sizes);

}  // namespace

int main(int argc, char** argv) {
  // pugixml's pages come from the same counting allocator as everything else.
  pugi::set_memory_management_functions(bench::countedAllocate, bench::countedFree);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

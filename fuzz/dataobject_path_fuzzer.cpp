// Data object paths: the input is path text, looked up from several objects of one diagnosis
// tree (built once) through the path forms of the reads. A path may only fail with the data
// object model's exceptions or "NullPointer"; anything else escapes and ends the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "commonj/sdo/SDO.h"
#include "sdo/list_path_model.h"

namespace {

using commonj::sdo::DataFactoryPtr;
using commonj::sdo::DataObjectList;
using commonj::sdo::DataObjectPtr;
using commonj::sdo::listpath::makeFactory;
using commonj::sdo::listpath::makeItem;
using commonj::sdo::listpath::Uri;

// The answer of a diagnosis (two maps of items) beside a table of rows of every primitive kind,
// an open entry and nested nodes; roots holds the objects paths start from.
struct Tree {
  Tree() {
    DataObjectPtr message = factory->create(Uri, "Message");
    const char* const maps[][3] = {{"userName", "domainName", "expirationDate"},
                                   {"zeta", "o'brien", "a]b[c=d/e"}};
    for (const auto& keys : maps) {
      DataObjectPtr map = message->createDataObject("map");
      for (const char* key : keys) map->getList("item").append(makeItem(factory, key, "30"));
      map->getList("other").append(makeItem(factory, "other", "-1", "SpecialItem"));
    }
    DataObjectPtr table = factory->create(Uri, "Table");
    for (int i = 0; i < 2; ++i) {
      DataObjectPtr row = table->createDataObject("row");
      row->setBoolean("flag", i == 0);
      row->setInteger("int", 1861 - i);
      row->setCString("str", i == 0 ? "expirationDate" : "");
      row->setDouble("dbl", 2.5);
      row->setNull("date");
      row->setDataObject("child", makeItem(factory, "child", "7"));
      table->getList("ints").append(static_cast<long>(i));
    }
    DataObjectPtr entry = table->createDataObject("entry");
    entry->setCString("openText", "open");
    entry->setInteger("openNumber", 5);
    DataObjectPtr node = factory->create(Uri, "Node");
    DataObjectPtr deepest = node;
    for (int i = 0; i < 4; ++i) deepest = deepest->createDataObject("children");
    roots = {message,
             message->getDataObject("map[1]"),
             message->getDataObject("map[2]/item[3]"),
             table,
             table->getDataObject("row[2]"),
             entry,
             node,
             deepest};
  }

  DataFactoryPtr factory = makeFactory();
  std::vector<DataObjectPtr> roots;
};

// Runs one read; the model's exceptions and "NullPointer" are expected failures.
template <typename Read>
void Attempt(Read read) {
  try {
    read();
  } catch (const SDORuntimeException&) {
  } catch (const std::exception& e) {
    if (std::strcmp(e.what(), "NullPointer") != 0) throw;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Tree* tree = new Tree;  // lives for the whole run
  // The path forms take NUL-terminated text: the input up to its first NUL.
  std::string path(reinterpret_cast<const char*>(data), size);
  path.resize(std::strlen(path.c_str()));
  const char* text = path.c_str();

  for (const DataObjectPtr& root : tree->roots) {
    Attempt([&] {
      DataObjectPtr found = root->getDataObject(text);
      if (found) found->getType();
    });
    Attempt([&] { root->getDataObject(path); });
    Attempt([&] { root->getCString(text); });
    Attempt([&] { root->isSet(text); });
    Attempt([&] { root->getInteger(text); });
    Attempt([&] { root->getBoolean(text); });
    Attempt([&] {
      DataObjectList& list = root->getList(text);
      for (int i = 0; i < list.size() && i < 4; ++i) list.getDataObject(i);
    });
  }
  return 0;
}

#include "ws/MessageMapping.h"

#include <Poco/Exception.h>

#include <memory>
#include <new>

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObjectList.h"
#include "ws/ServiceConstants.h"

namespace tarn {
namespace ws {

using commonj::sdo::DataFactory;
using commonj::sdo::DataFactoryPtr;
using commonj::sdo::DataObjectList;
using commonj::sdo::DataObjectPtr;

namespace {

// Releases a tree on every exit path until it is handed over.
using TreeGuard = std::unique_ptr<ns2__Message, void (*)(ns2__Message*)>;

// Fills the map's item array; the map's count is set only once the array exists, so that a
// failure leaves a tree that freeMessage can walk.
void addItems(ns2__Map& map, int32_t count) {
  if (count <= 0) return;
  map.item = new ns2__Item*[count]();
  map.__sizeitem = count;
  for (int32_t i = 0; i < count; ++i) map.item[i] = new ns2__Item();
}

// Sets `property` of `item` to `text`; an absent text leaves the property unset.
void copyText(const DataObjectPtr& item, const char* property, const char* text) {
  if (text != nullptr) item->setCString(property, text);
}

}  // namespace

ns2__Message* newMessage(const std::vector<int32_t>& itemCounts) {
  TreeGuard tree(nullptr, &releaseMessage);
  try {
    tree.reset(new ns2__Message());
    const int32_t mapCount = static_cast<int32_t>(itemCounts.size());
    if (mapCount > 0) {
      tree->map = new ns2__Map*[mapCount]();
      tree->__sizemap = mapCount;
      for (int32_t j = 0; j < mapCount; ++j) {
        tree->map[j] = new ns2__Map();
        addItems(*tree->map[j], itemCounts[j]);
      }
    }
  } catch (const std::bad_alloc&) {
    throw Poco::Exception("Create message failed.", 0);
  }
  return tree.release();
}

void freeMessage(ns2__Message*& message) {
  if (message == nullptr) return;
  for (int32_t j = 0; j < message->__sizemap && message->map != nullptr; ++j) {
    ns2__Map* map = message->map[j];
    if (map == nullptr) continue;
    for (int32_t i = 0; i < map->__sizeitem && map->item != nullptr; ++i) {
      delete map->item[i];
      map->item[i] = nullptr;
    }
    delete[] map->item;
    map->item = nullptr;
    map->__sizeitem = 0;
    delete map;
    message->map[j] = nullptr;
  }
  delete[] message->map;
  message->map = nullptr;
  message->__sizemap = 0;
  delete message;
  message = nullptr;
}

void releaseMessage(ns2__Message* message) {
  if (message != nullptr) freeMessage(message);
}

ns2__Message* mapRequest(const DataObjectPtr& request) {
  DataObjectList& maps = request->getList("map");
  const int mapCount = maps.size();
  // Each map's item list, found once: the counts fix the tree's shape, the lists fill it.
  std::vector<DataObjectList*> itemLists;
  std::vector<int32_t> itemCounts;
  itemLists.reserve(mapCount);
  itemCounts.reserve(mapCount);
  for (int j = 0; j < mapCount; ++j) {
    itemLists.push_back(&maps[j]->getList("item"));
    itemCounts.push_back(itemLists.back()->size());
  }

  TreeGuard tree(newMessage(itemCounts), &releaseMessage);
  for (int j = 0; j < mapCount; ++j) {
    for (int32_t i = 0; i < itemCounts[j]; ++i) {
      ns2__Item& item = *tree->map[j]->item[i];
      const DataObjectPtr source = (*itemLists[j])[i];
      // The texts stay owned by the request's items; the tree only points at them.
      item.key = const_cast<char*>(source->getCString("key"));
      item.value = const_cast<char*>(source->getCString("value"));
      item.type = const_cast<char*>(source->getCString("type"));
    }
  }
  return tree.release();
}

void mapResponse(const ns2__Message* answer, DataObjectPtr& response) {
  if (answer == nullptr) return;
  DataFactoryPtr factory = DataFactory::getDataFactory();
  defineMessageTypes(*factory);
  response = factory->create(DataNamespaceUri, "Message");
  DataObjectList& maps = response->getList("map");
  for (int32_t j = 0; j < answer->__sizemap && answer->map != nullptr; ++j) {
    DataObjectPtr map = factory->create(DataNamespaceUri, "Map");
    const ns2__Map* source = answer->map[j];
    if (source != nullptr) {
      DataObjectList& items = map->getList("item");
      for (int32_t i = 0; i < source->__sizeitem && source->item != nullptr; ++i) {
        DataObjectPtr item = factory->create(DataNamespaceUri, "Item");
        if (const ns2__Item* entry = source->item[i]) {
          copyText(item, "key", entry->key);
          copyText(item, "value", entry->value);
          copyText(item, "type", entry->type);
        }
        items.append(item);
      }
    }
    maps.append(map);
  }
}

}  // namespace ws
}  // namespace tarn

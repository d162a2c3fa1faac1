/*
 * Builds a request tree by hand and renders an answer tree as text. The constructor fills the
 * binding's structs from MapSpec rows and keeps every struct and pointer array in its own members,
 * so the tree stays valid as long as the RequestTree lives.
 */
#include "ws/RequestTree.h"

namespace wstest {

RequestTree::RequestTree(const std::vector<MapSpec>& maps, bool withInput) {
  request_.input = withInput ? &message_ : nullptr;
  message_.__sizemap = static_cast<int>(maps.size());
  mapArrays_.emplace_back(new ns2__Map*[maps.size() + 1]);
  message_.map = mapArrays_.back().get();
  for (std::size_t m = 0; m < maps.size(); ++m) {
    // deque's emplace_back keeps earlier elements in place, so the pointers stored in message_.map
    // and map.item stay valid.
    ns2__Map& map = maps_.emplace_back();
    message_.map[m] = &map;
    map.__sizeitem = static_cast<int>(maps[m].size());
    itemArrays_.emplace_back(new ns2__Item*[maps[m].size() + 1]);
    map.item = itemArrays_.back().get();
    for (std::size_t i = 0; i < maps[m].size(); ++i) {
      ns2__Item& item = items_.emplace_back();
      // Only the pointers are stored, so the strings given in `maps` must outlive the tree.
      item.key = const_cast<char*>(maps[m][i].key);
      item.value = const_cast<char*>(maps[m][i].value);
      item.type = const_cast<char*>(maps[m][i].type);
      map.item[i] = &item;
    }
  }
}

std::vector<MapSpec> accountRequest(const char* domain, const char* user) {
  return {{{"domainName", domain, "string"}, {"userName", user, "string"}}};
}

namespace {

std::string text(const char* value) { return value != nullptr ? value : "null"; }

}  // namespace

std::string render(const _ns1__operationResponse& response) {
  if (response.output == nullptr) return "-";
  std::string out = "[";
  for (int m = 0; m < response.output->__sizemap; ++m) {
    const ns2__Map* map = response.output->map[m];
    if (m > 0) out += ",";
    if (map == nullptr) {
      out += "null";
      continue;
    }
    out += "[";
    for (int i = 0; i < map->__sizeitem; ++i) {
      const ns2__Item* item = map->item[i];
      if (i > 0) out += ",";
      // For example, key "a", a null value and type "string" render as "a=null:string".
      out += item == nullptr ? "null"
                             : text(item->key) + "=" + text(item->value) + ":" + text(item->type);
    }
    out += "]";
  }
  return out + "]";
}

}  // namespace wstest

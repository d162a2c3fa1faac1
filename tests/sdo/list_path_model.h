// Types and trees shared by the list and path tests: the diagnosis' Item/Map/Message model
// plus a few types for the corners (a subtype, a row of every primitive kind, an open entry,
// a self-containing node, a read-only list).
#ifndef TESTS_SDO_LIST_PATH_MODEL_H
#define TESTS_SDO_LIST_PATH_MODEL_H

#include <string>

#include "commonj/sdo/SDO.h"
#include "ws/MessageTypes.h"

namespace commonj::sdo::listpath {

inline constexpr char Uri[] = "urn:test:diagnosis";
inline constexpr char SdoUri[] = "commonj.sdo";

// The message types Item {key, type, value: String}, Map {item: Item*} and Message
// {map: Map*}, with Map also holding {other: Item*, locked: Item* read-only, refs: Item*
// references}; SpecialItem derives from Item;
// Ordered (sequenced) {items: Item*}; Row {flag: Boolean, byte,
// ch: Character, date, dbl: Double, flt: Float, int: Integer, lng: Long, sht: Short,
// str: String, bin: Bytes, child: Item}; Table {row: Row*, single: Row, ints: Integer*,
// entry: Entry*}; Entry (open); Node {children: Node*}; Bag (open).
inline DataFactoryPtr makeFactory() {
  DataFactoryPtr factory = DataFactory::getDataFactory();
  tarn::ws::defineMessageTypes(*factory, Uri);
  for (const char* name : {"SpecialItem", "Row", "Table", "Node", "Entry", "Bag"}) {
    const bool open = std::string(name) == "Entry" || std::string(name) == "Bag";
    factory->addType(Uri, name, false, open);
  }
  factory->addType(Uri, "Ordered", true);
  factory->setBaseType(Uri, "SpecialItem", Uri, "Item");
  const Type& item = factory->getType(Uri, "Item");
  const Type& map = factory->getType(Uri, "Map");
  factory->addPropertyToType(map, "other", item, true);
  factory->addPropertyToType(map, "locked", item, true, true, true);
  factory->addPropertyToType(map, "refs", item, true, false, false);
  factory->addPropertyToType(factory->getType(Uri, "Ordered"), "items", item, true);

  const Type& row = factory->getType(Uri, "Row");
  const std::pair<const char*, const char*> columns[] = {
      {"flag", "Boolean"}, {"byte", "Byte"},  {"ch", "Character"}, {"date", "Date"},
      {"dbl", "Double"},   {"flt", "Float"},  {"int", "Integer"},  {"lng", "Long"},
      {"sht", "Short"},    {"str", "String"}, {"bin", "Bytes"}};
  for (const auto& [name, kind] : columns) {
    factory->addPropertyToType(row, name, factory->getType(SdoUri, kind));
  }
  factory->addPropertyToType(row, "child", item);
  const Type& table = factory->getType(Uri, "Table");
  factory->addPropertyToType(table, "row", row, true);
  factory->addPropertyToType(table, "single", row);
  factory->addPropertyToType(table, "ints", factory->getType(SdoUri, "Integer"), true);
  factory->addPropertyToType(table, "entry", factory->getType(Uri, "Entry"), true);
  const Type& node = factory->getType(Uri, "Node");
  factory->addPropertyToType(node, "children", node, true);
  return factory;
}

inline DataObjectPtr makeItem(const DataFactoryPtr& factory, const std::string& key,
                              const std::string& value, const char* type = "Item") {
  DataObjectPtr item = factory->create(Uri, type);
  item->setCString("key", key);
  item->setCString("type", "string");
  item->setCString("value", value);
  return item;
}

}  // namespace commonj::sdo::listpath

#endif  // TESTS_SDO_LIST_PATH_MODEL_H

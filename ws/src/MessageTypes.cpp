/*
 * Registers on an SDO data factory the Message, Map and Item types: a Message holds a list of Map
 * objects, each Map a list of Item objects, and each Item has string properties key, type and
 * value.
 */
#include "ws/MessageTypes.h"

#include "ws/ServiceConstants.h"

namespace tarn {
namespace ws {

void defineMessageTypes(commonj::sdo::DataFactory& factory, const char* uri) {
  factory.addType(uri, "Item", false, false, false, false);
  factory.addType(uri, "Message", false, false, false, false);
  factory.addType(uri, "Map", false, false, false, false);
  // The types are fetched only after all three are added, so Map can refer to Item and Message to
  // Map.
  const auto& message = factory.getType(uri, "Message");
  const auto& map = factory.getType(uri, "Map");
  const auto& item = factory.getType(uri, "Item");
  const auto& text = factory.getType("commonj.sdo", "String");
  factory.addPropertyToType(item, "key", text, false);
  factory.addPropertyToType(item, "type", text, false);
  factory.addPropertyToType(item, "value", text, false);
  factory.addPropertyToType(map, "item", item, true);
  factory.addPropertyToType(message, "map", map, true);
}

void defineMessageTypes(commonj::sdo::DataFactory& factory) {
  defineMessageTypes(factory, DataNamespaceUri);
}

}  // namespace ws
}  // namespace tarn

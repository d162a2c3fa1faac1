// The data object types of the service's one message shape: a Message holds a list "map" of Map
// objects, each Map a list "item" of Item objects with the strings "key", "type" and "value".
// The expiration query builds its request with them and the message mapping its answers.
#ifndef WS_MESSAGETYPES_H
#define WS_MESSAGETYPES_H

#include "commonj/sdo/DataFactory.h"

namespace tarn {
namespace ws {

// Defines in `factory`, under `uri`, the types Item, Message and Map, in this order, all plain
// data object types (not sequenced, open, abstract or data types), then their properties: "key",
// "type" and "value" (single-valued String of "commonj.sdo") of Item, "item" (many-valued Item)
// of Map and "map" (many-valued Map) of Message. Throws the data object model's exceptions.
void defineMessageTypes(commonj::sdo::DataFactory& factory, const char* uri);
// The same under DataNamespaceUri, where the query and the mapping define them.
void defineMessageTypes(commonj::sdo::DataFactory& factory);

}  // namespace ws
}  // namespace tarn

#endif  // WS_MESSAGETYPES_H

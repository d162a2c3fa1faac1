// Conversion between the generic Message data objects (a list "map" of Map objects, each a list
// "item" of Item objects with the strings "key", "type" and "value") and the service binding's
// SOAP message tree (ns2__Message, ns2__Map, ns2__Item).
#ifndef WS_MESSAGEMAPPING_H
#define WS_MESSAGEMAPPING_H

#include <cstdint>
#include <vector>

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/RefCountingPointer.h"
#include "ws/CommonLarkBinding.h"
#include "ws/MessageTypes.h"

namespace tarn {
namespace ws {

// Returns a new heap tree for `request` (a Message), owned by the caller (free it with
// releaseMessage or freeMessage). The tree borrows the request's strings: every key, value and
// type pointer is what getCString returned, so the request must stay alive and unchanged until
// the tree is released; a null text stays null. Throws the data object model's exception for a
// request without "map" or a map without "item", Poco::Exception "Create message failed." when
// memory runs out; nothing is left allocated then.
ns2__Message* mapRequest(const commonj::sdo::DataObjectPtr& request);

// Returns a new heap tree with one map per entry of `itemCounts`, each holding that many items
// whose three strings are null (a count below 1 gives an empty map). Arrays are null where a
// count is 0. Throws Poco::Exception "Create message failed." (code 0) when memory runs out,
// after releasing the part already built.
ns2__Message* newMessage(const std::vector<int32_t>& itemCounts);

// Frees a tree built by newMessage or mapRequest (not its strings) and sets `message` to null.
// Null is ignored.
void freeMessage(ns2__Message*& message);

// The request tree's shared-pointer deleter: frees `message` like freeMessage; null is ignored.
void releaseMessage(ns2__Message* message);

// Copies `answer` into a new Message of a new data factory and stores it in `response` as soon
// as it is created; leaves `response` untouched when `answer` is null. An absent string leaves
// that property unset; a nil map or item entry becomes an empty Map or Item, so positions stay
// those of the answer. `answer` may be released afterwards. Throws the data object model's
// exceptions; `response` may then hold a partly filled Message.
void mapResponse(const ns2__Message* answer, commonj::sdo::DataObjectPtr& response);

}  // namespace ws
}  // namespace tarn

#endif  // WS_MESSAGEMAPPING_H

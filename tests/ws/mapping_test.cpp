// The message mapping: request trees from Message data objects (shape, borrowed strings,
// release) and Message data objects from answer trees (order, nil entries, absent strings).
#include <gtest/gtest.h>

#include <Poco/Exception.h>

#include <memory>
#include <string>
#include <vector>

#include "commonj/sdo/SDO.h"
#include "ws/MessageMapping.h"
#include "ws/ServiceConstants.h"

namespace {

using commonj::sdo::DataFactory;
using commonj::sdo::DataFactoryPtr;
using commonj::sdo::DataObjectPtr;
using tarn::ws::freeMessage;
using tarn::ws::mapRequest;
using tarn::ws::mapResponse;
using tarn::ws::newMessage;
using tarn::ws::releaseMessage;

using Tree = std::unique_ptr<ns2__Message, void (*)(ns2__Message*)>;

// A Message of the given maps; item i of map j has key "kJ.I", value "vJ.I", type "tJ.I".
class RequestFixture {
 public:
  // Builds each Item and Map through the factory and appends it to its list. Item i of map j gets
  // the suffix "j.i", e.g. map 1, item 2 has key "k1.2".
  explicit RequestFixture(const std::vector<int>& itemCounts)
      : factory(DataFactory::getDataFactory()) {
    tarn::ws::defineMessageTypes(*factory);
    message = factory->create(DataNamespaceUri, "Message");
    for (std::size_t j = 0; j < itemCounts.size(); ++j) {
      DataObjectPtr map = factory->create(DataNamespaceUri, "Map");
      for (int i = 0; i < itemCounts[j]; ++i) {
        DataObjectPtr item = factory->create(DataNamespaceUri, "Item");
        const std::string suffix = std::to_string(j) + "." + std::to_string(i);
        item->setCString("key", ("k" + suffix).c_str());
        item->setCString("value", ("v" + suffix).c_str());
        item->setCString("type", ("t" + suffix).c_str());
        map->getList("item").append(item);
      }
      message->getList("map").append(map);
    }
  }

  // j and i are 0-based list positions, unlike the 1-based path selectors used with getCString.
  DataObjectPtr item(int j, int i) { return message->getList("map")[j]->getList("item")[i]; }

  DataFactoryPtr factory;
  DataObjectPtr message;
};

struct ShapeCase {
  std::vector<int> itemCounts;
};

class RequestShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(RequestShapeTest, TreeHasTheRequestsShapeAndStrings) {
  RequestFixture request(GetParam().itemCounts);
  // releaseMessage is the deleter, so the tree is released on every exit from the test, failed
  // ASSERTs included.
  Tree tree(mapRequest(request.message), &releaseMessage);
  const std::vector<int>& counts = GetParam().itemCounts;
  ASSERT_EQ(tree->__sizemap, static_cast<int>(counts.size()));
  // An empty request gives a null map array rather than an empty allocation; an empty map likewise
  // gets a null item array.
  EXPECT_EQ(tree->map == nullptr, counts.empty());
  // The mapped tree carries no runtime context.
  EXPECT_EQ(tree->soap, nullptr);
  for (std::size_t j = 0; j < counts.size(); ++j) {
    const ns2__Map* map = tree->map[j];
    ASSERT_EQ(map->__sizeitem, counts[j]);
    EXPECT_EQ(map->item == nullptr, counts[j] == 0);
    for (int i = 0; i < counts[j]; ++i) {
      const std::string suffix = std::to_string(j) + "." + std::to_string(i);
      EXPECT_STREQ(map->item[i]->key, ("k" + suffix).c_str());
      EXPECT_STREQ(map->item[i]->value, ("v" + suffix).c_str());
      EXPECT_STREQ(map->item[i]->type, ("t" + suffix).c_str());
    }
  }
}

// The cases are: no maps, one empty map, two filled maps, and an empty map between filled ones.
INSTANTIATE_TEST_SUITE_P(Shapes, RequestShapeTest,
                         testing::Values(ShapeCase{{}}, ShapeCase{{0}}, ShapeCase{{2, 3}},
                                         ShapeCase{{1, 0, 2}}));

TEST(MessageMappingTest, TreeBorrowsTheRequestsStringsAndLeavesThemToTheRequest) {
  RequestFixture request({2, 3});
  Tree tree(mapRequest(request.message), &releaseMessage);
  // Item (1, 2) is the third item of the second map.
  EXPECT_STREQ(tree->map[1]->item[2]->key, "k1.2");
  EXPECT_STREQ(tree->map[1]->item[2]->value, "v1.2");
  EXPECT_STREQ(tree->map[1]->item[2]->type, "t1.2");
  // Releasing the tree frees no text (a sanitizer build reports any double free).
  tree.reset();
  // The request's text still reads back after the tree is released, so the tree pointed into the
  // request rather than owning copies.
  EXPECT_STREQ(request.item(1, 2)->getCString("type"), "t1.2");
}

TEST(MessageMappingTest, NullRequestTextsStayNull) {
  RequestFixture request({1});
  // Sets the value to null rather than leaving it unset; the tree must show a null pointer, not an
  // empty string.
  request.item(0, 0)->setNull("value");
  Tree tree(mapRequest(request.message), &releaseMessage);
  EXPECT_STREQ(tree->map[0]->item[0]->key, "k0.0");
  EXPECT_EQ(tree->map[0]->item[0]->value, nullptr);
}

TEST(MessageMappingTest, RequestWithoutMapListThrowsTheModelsException) {
  RequestFixture request({1});
  // An Item has no "map" property.
  EXPECT_THROW(mapRequest(request.item(0, 0)), SDORuntimeException);
}

TEST(MessageMappingTest, NewMessageGivesZeroedItemsAndFreeMessageNullsItsArgument) {
  // Takes one item count per map: 3 gives three zeroed items, 0 a null item array, and -1 an item
  // count of 0.
  ns2__Message* message = newMessage({3, 0, -1});
  ASSERT_EQ(message->__sizemap, 3);
  ASSERT_EQ(message->map[0]->__sizeitem, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(message->map[0]->item[i]->key, nullptr);
    EXPECT_EQ(message->map[0]->item[i]->value, nullptr);
    EXPECT_EQ(message->map[0]->item[i]->type, nullptr);
  }
  EXPECT_EQ(message->map[1]->item, nullptr);
  EXPECT_EQ(message->map[2]->__sizeitem, 0);
  // Sets the caller's pointer to null, so the second call gets null. releaseMessage also accepts
  // null.
  freeMessage(message);
  EXPECT_EQ(message, nullptr);
  freeMessage(message);
  releaseMessage(nullptr);
}

// An answer tree on the heap, with null entries where the wire had "xsi:nil".
struct AnswerTree {
  // Three items feed two maps: the first map lists items 0 and 1 around a null slot, the second
  // holds item 2.
  ns2__Item items[3];
  ns2__Item* firstItems[3] = {&items[0], nullptr, &items[1]};
  ns2__Item* secondItems[1] = {&items[2]};
  ns2__Map maps[2];
  // The null middle entry stands for a nil map; __sizemap counts it, so the response has three
  // maps.
  ns2__Map* mapArray[3] = {&maps[0], nullptr, &maps[1]};
  ns2__Message message;

  AnswerTree() {
    items[0].key = const_cast<char*>("status");
    items[0].value = const_cast<char*>("ok");
    items[0].type = const_cast<char*>("string");
    // Only the key is set; value and type keep their default initial values.
    items[1].key = const_cast<char*>("note");  // value and type absent
    items[2].key = const_cast<char*>("expirationDate");
    items[2].value = const_cast<char*>("30");
    items[2].type = const_cast<char*>("int");
    maps[0].__sizeitem = 3;
    maps[0].item = firstItems;
    maps[1].__sizeitem = 1;
    maps[1].item = secondItems;
    message.__sizemap = 3;
    message.map = mapArray;
  }
};

TEST(MessageMappingTest, ResponseKeepsOrderAndFillsNilEntriesWithEmptyObjects) {
  AnswerTree answer;
  DataObjectPtr response;
  mapResponse(&answer.message, response);
  ASSERT_NE(response, nullptr);
  ASSERT_EQ(response->getList("map").size(), 3);
  EXPECT_EQ(response->getList("map")[0]->getList("item").size(), 3);
  // Paths are 1-based: map[1]/item[1] is the first item of the first map.
  EXPECT_STREQ(response->getCString("map[1]/item[1]/key"), "status");
  EXPECT_STREQ(response->getCString("map[1]/item[1]/value"), "ok");
  EXPECT_STREQ(response->getCString("map[1]/item[1]/type"), "string");
  // A nil item is an empty Item, a nil map an empty Map: positions stay those of the answer.
  DataObjectPtr nilItem = response->getDataObject("map[1]/item[2]");
  ASSERT_NE(nilItem, nullptr);
  EXPECT_FALSE(nilItem->isSet("key"));
  // The second map comes from the null slot and has no items.
  EXPECT_EQ(response->getList("map")[1]->getList("item").size(), 0);
  // map[3] is maps[1] of the tree, the map after the nil slot.
  EXPECT_STREQ(response->getCString("map[3]/item[1]/value"), "30");
  // Absent strings leave the property unset.
  DataObjectPtr note = response->getDataObject("map[1]/item[3]");
  EXPECT_STREQ(note->getCString("key"), "note");
  EXPECT_FALSE(note->isSet("value"));
  EXPECT_FALSE(note->isSet("type"));
  // Key selectors pass over the items without a key.
  EXPECT_EQ(response->getDataObject("map[1]/item[key=note]"), note);
}

TEST(MessageMappingTest, TwoMapsOfOneItemEachAreReachableByPath) {
  RequestFixture source({1, 1});
  Tree tree(mapRequest(source.message), &releaseMessage);
  DataObjectPtr response;
  // A round trip: a request tree fed back through mapResponse gives the same two maps.
  mapResponse(tree.get(), response);
  ASSERT_EQ(response->getList("map").size(), 2);
  // The item of the second map has key "k1.0" from the fixture's j.i suffix.
  EXPECT_STREQ(response->getDataObject("map[2]/item[1]")->getCString("key"), "k1.0");
  // The response has a factory of its own.
  EXPECT_NE(response->getDataFactory(), static_cast<DataFactory*>(source.factory));
}

TEST(MessageMappingTest, NullAnswerLeavesTheResponseAsItWas) {
  RequestFixture previous({0});
  DataObjectPtr response = previous.message;
  // A null answer tree neither resets nor replaces a response that was already set.
  mapResponse(nullptr, response);
  EXPECT_EQ(response, previous.message);
}

TEST(MessageMappingTest, EmptyAnswerGivesAMessageWithoutMaps) {
  // Default-constructed, it has no maps; mapResponse still creates a Message with an empty map
  // list.
  ns2__Message empty;
  DataObjectPtr response;
  mapResponse(&empty, response);
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(response->getList("map").size(), 0);
}

}  // namespace

// Containment: container links, containment properties, paths from the root, detaching and
// moving objects, and objects that outlive their container.
#include <gtest/gtest.h>

#include <string>

#include "commonj/sdo/SDO.h"
#include "sdo/expect_raises.h"
#include "sdo/list_path_model.h"

namespace commonj::sdo::listpath {
namespace {

class ContainmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    factory = makeFactory();
    message = factory->create(Uri, "Message");
    for (int m = 0; m < 2; ++m) {
      DataObjectPtr map = message->createDataObject("map");
      for (int i = 0; i < 3; ++i) {
        map->getList("item").append(makeItem(factory, "k" + std::to_string(i), "v"));
      }
    }
  }

  // A root of type Pair {first, second: Item; inner: Pair, all single containments; link: Item,
  // a reference}, from a factory of its own.
  static DataObjectPtr makePair() {
    DataFactoryPtr pairs = makeFactory();
    pairs->addType(Uri, "Pair");
    const Type& pairType = pairs->getType(Uri, "Pair");
    pairs->addPropertyToType(pairType, "first", pairs->getType(Uri, "Item"));
    pairs->addPropertyToType(pairType, "second", pairs->getType(Uri, "Item"));
    pairs->addPropertyToType(pairType, "inner", pairType);
    pairs->addPropertyToType(pairType, "link", pairs->getType(Uri, "Item"), false, false, false);
    return pairs->create(Uri, "Pair");
  }

  DataObjectPtr item(unsigned int map, unsigned int index) {
    return message->getList("map")[map]->getList("item")[index];
  }

  DataFactoryPtr factory;
  DataObjectPtr message;
};

TEST_F(ContainmentTest, RootHasNoContainmentProperty) {
  EXPECT_EQ(message->getContainer(), nullptr);
  EXPECT_STREQ(message->pathFromRoot(), "#/");
  EXPECT_SDO_RAISES(SDOPropertyNotFoundException, message->getContainmentProperty(),
                    "Object cannot find its containment property", "\"getContainmentProperty\"");
}

TEST_F(ContainmentTest, ElementsKnowTheirContainerAndPath) {
  DataObjectPtr second = item(0, 1);
  EXPECT_EQ(second->getContainer(), message->getList("map")[0]);
  EXPECT_STREQ(second->getContainmentProperty().getName(), "item");
  EXPECT_STREQ(second->pathFromRoot(), "#/map.0/item.1");
  EXPECT_STREQ(item(1, 2)->pathFromRoot(), "#/map.1/item.2");
  EXPECT_EQ(message->getDataObject(std::string("map.1/item.2")), item(1, 2));
  // A primitive value holder is contained by its owner too.
  DataObjectPtr key = second->getDataObject("key");
  EXPECT_STREQ(key->pathFromRoot(), "#/map.0/item.1/key");
}

TEST_F(ContainmentTest, DetachRemovesTheObjectFromItsList) {
  DataObjectPtr middle = item(0, 1);
  middle->detach();
  EXPECT_EQ(middle->getContainer(), nullptr);
  DataObjectList& items = message->getList("map")[0]->getList("item");
  ASSERT_EQ(items.size(), 2);
  EXPECT_STREQ(items[1]->getCString("key"), "k2");
  EXPECT_STREQ(items[1]->pathFromRoot(), "#/map.0/item.1");
  // The detached item can be placed elsewhere.
  message->getList("map")[1]->getList("item").append(middle);
  EXPECT_STREQ(middle->pathFromRoot(), "#/map.1/item.3");
}

TEST_F(ContainmentTest, ObjectsOutliveTheirContainer) {
  DataObjectPtr listed = item(1, 0);
  DataObjectPtr pair = makePair();
  DataObjectPtr owned = pair->createDataObject("first");
  owned->setCString("key", "kept");
  DataObjectPtr holder = owned->getDataObject("key");
  message = nullptr;
  pair = nullptr;
  // No dangling container: every survivor is a root now.
  EXPECT_EQ(listed->getContainer(), nullptr);
  EXPECT_EQ(owned->getContainer(), nullptr);
  EXPECT_STREQ(listed->pathFromRoot(), "#/");
  EXPECT_STREQ(owned->getCString("key"), "kept");
  EXPECT_EQ(holder->getContainer(), owned);
}

TEST_F(ContainmentTest, ValueHoldersOfAReferenceOutliveTheirOwner) {
  DataObjectPtr pair = makePair();
  // A typed write into a reference property keeps its value in a holder of the owner's.
  pair->setCString("link", "text");
  DataObjectPtr text = pair->getDataObject("link");
  DataObjectPtr first = pair->createDataObject("first");
  pair->setDataObject("link", first);
  EXPECT_EQ(text->getContainer(), nullptr);
  // The referenced object is still contained through its own property.
  pair->unset("link");
  EXPECT_EQ(first->getContainer(), pair);
  pair->setCString("link", "again");
  DataObjectPtr again = pair->getDataObject("link");
  pair = nullptr;
  EXPECT_EQ(again->getContainer(), nullptr);
}

TEST_F(ContainmentTest, ListHolderOutlivesItsOwner) {
  // A many-valued property named without selector gives the list's own holder.
  DataObjectPtr maps = message->getDataObject("map");
  DataObjectPtr items = message->getDataObject("map[1]/item");
  message = nullptr;
  // The released owners emptied their lists; the holders go on as lists without owner, and
  // nothing reaches back to the released objects.
  EXPECT_EQ(maps->getContainer(), nullptr);
  EXPECT_EQ(maps->getList().size(), 0);
  items->getList().append(makeItem(factory, "late", "v"));
  ASSERT_EQ(items->getList().size(), 1);
  EXPECT_STREQ(items->getList()[0]->getCString("key"), "late");
  maps->getList().append(factory->create(Uri, "Map"));
  EXPECT_EQ(maps->getList().size(), 1);
}

TEST_F(ContainmentTest, SetDataObjectMovesAContainedObject) {
  DataObjectPtr pair = makePair();
  DataObjectPtr child = pair->createDataObject("first");
  pair->setDataObject("second", child);
  EXPECT_FALSE(pair->isSet("first"));
  EXPECT_EQ(pair->getDataObject("second"), child);
  EXPECT_STREQ(child->pathFromRoot(), "#/second");

  // A container cannot be put inside its own contents.
  DataObjectPtr inner = pair->createDataObject("inner");
  EXPECT_SDO_RAISES(SDOUnsupportedOperationException, inner->setDataObject("inner", pair),
                    "Insertion of an object into its own contents:inner", nullptr);
  EXPECT_EQ(pair->getContainer(), nullptr);
  EXPECT_FALSE(inner->isSet("inner"));
}

TEST_F(ContainmentTest, CreateDataObjectReplacesASingleValue) {
  DataObjectPtr pair = makePair();
  DataObjectPtr old = pair->createDataObject("first");
  DataObjectPtr fresh = pair->createDataObject("first");
  EXPECT_EQ(pair->getDataObject("first"), fresh);
  EXPECT_EQ(old->getContainer(), nullptr);
  EXPECT_EQ(fresh->getContainer(), pair);
  EXPECT_SDO_RAISES(SDOUnsupportedOperationException, fresh->createDataObject("key"),
                    "Create data object on non-containment property:key", "\"createDataObject\"");
}

TEST_F(ContainmentTest, ManyElementsReleaseWithoutLeaks) {
  DataObjectPtr map = message->getList("map")[0];
  for (int i = 0; i < 2000; ++i) map->createDataObject("item")->setCString("key", "x");
  EXPECT_EQ(map->getList("item").size(), 2003);
  EXPECT_STREQ(map->getList("item")[2002]->pathFromRoot(), "#/map.0/item.2002");
  message = nullptr;  // the whole tree goes; LeakSanitizer checks nothing is left
  EXPECT_EQ(map->getContainer(), nullptr);
  EXPECT_EQ(map->getList("item").size(), 3 + 2000);
}

}  // namespace
}  // namespace commonj::sdo::listpath

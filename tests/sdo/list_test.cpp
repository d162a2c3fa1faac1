/*
 * Checks DataObjectList, the list that getList returns for many-valued properties. Covered:
 * containment on append, insert, remove and setDataObject; refusals of duplicates, wrong types,
 * foreign-factory objects, cycles, nulls and read-only lists; index errors; primitive and open
 * lists; sequence settings. ListTest builds a fresh factory from the shared test model for each
 * test, plus a Map whose item list the tests fill. keys gives a list's order as its elements' key
 * strings. Refusals are checked through EXPECT_SDO_RAISES against the exact message text the
 * library produces.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commonj/sdo/SDO.h"
#include "sdo/expect_raises.h"
#include "sdo/list_path_model.h"

namespace commonj::sdo {
namespace {

using listpath::makeFactory;
using listpath::makeItem;
using listpath::Uri;

class ListTest : public ::testing::Test {
 protected:
  // Declaration order matters: map needs factory, and items is a reference obtained from map, so
  // map must already exist.
  DataFactoryPtr factory = makeFactory();
  DataObjectPtr map = factory->create(Uri, "Map");
  DataObjectList& items = map->getList("item");

  std::vector<std::string> keys(DataObjectList& list) {
    std::vector<std::string> result;
    for (int i = 0; i < list.size(); ++i) result.push_back(list[i]->getCString("key"));
    return result;
  }
};

// One append sets the element's container and containment property and marks the property as set.
TEST_F(ListTest, AppendMakesTheOwnerTheContainer) {
  DataObjectPtr item = makeItem(factory, "userName", "alice");
  items.append(item);
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(static_cast<DataObject*>(items[0]), static_cast<DataObject*>(item));
  EXPECT_EQ(static_cast<DataObject*>(item->getContainer()), static_cast<DataObject*>(map));
  EXPECT_STREQ(item->getContainmentProperty().getName(), "item");
  EXPECT_TRUE(map->isSet("item"));
}

// Both the second append and an insert of the same element are refused, and the list keeps one
// entry.
TEST_F(ListTest, AppendingTheSameObjectTwiceIsRefused) {
  DataObjectPtr item = makeItem(factory, "userName", "alice");
  items.append(item);
  EXPECT_SDO_RAISES(
      SDOUnsupportedOperationException, items.append(item),
      std::string("Append of object which already exists in the list:") + Uri + " Item",
      "\"List append\"");
  EXPECT_SDO_RAISES(
      SDOUnsupportedOperationException, items.insert(0, item),
      std::string("Insertion of object which already exists in the list:") + Uri + " Item",
      "\"List insert\"");
  EXPECT_EQ(items.size(), 1);
}

// A Map that does not contain the item cannot list it. The item's own container can list it under
// another property, and it stays contained by map.
TEST_F(ListTest, ObjectContainedElsewhereIsRefusedButItsOwnContainerMayListItAgain) {
  DataObjectPtr item = makeItem(factory, "userName", "alice");
  items.append(item);
  DataObjectPtr otherMap = factory->create(Uri, "Map");
  EXPECT_SDO_RAISES(
      SDOInvalidConversionException, otherMap->getList("item").append(item),
      std::string("Append of object to list, object is already contained:") + Uri + " Item",
      "\"List append\"");
  EXPECT_SDO_RAISES(
      SDOInvalidConversionException, otherMap->getList("item").insert(0, item),
      std::string("Insertion of object to list, object is already contained:") + Uri + " Item",
      nullptr);
  EXPECT_EQ(otherMap->getList("item").size(), 0);

  map->getList("other").append(item);
  EXPECT_EQ(map->getList("other").size(), 1);
  EXPECT_EQ(static_cast<DataObject*>(item->getContainer()), static_cast<DataObject*>(map));
}

// Insert requires the list's exact type, so a SpecialItem is refused even though append accepts it
// as a subtype.
TEST_F(ListTest, InsertWantsTheExactTypeWhileAppendTakesASubtype) {
  items.append(makeItem(factory, "a", "1"));
  items.insert(1, makeItem(factory, "b", "2"));  // at size(): appends
  items.insert(0, makeItem(factory, "c", "3"));
  EXPECT_EQ(keys(items), (std::vector<std::string>{"c", "a", "b"}));

  DataObjectPtr special = makeItem(factory, "s", "4", "SpecialItem");
  EXPECT_SDO_RAISES(SDOInvalidConversionException, items.insert(0, special),
                    std::string("Insertion of object of the wrong type to a list:") + Uri +
                        " Item" + " not compatible with" + Uri + " SpecialItem",
                    "\"List append\"");
  EXPECT_EQ(items.size(), 3);
  // The refused insert leaves the subtype without a container, so the following append is allowed.
  EXPECT_EQ(special->getContainer(), nullptr);
  items.append(special);
  EXPECT_EQ(keys(items), (std::vector<std::string>{"c", "a", "b", "s"}));
}

// Row is unrelated to Item, so even append refuses it, and the row stays uncontained.
TEST_F(ListTest, AnUnrelatedTypeIsRefusedByTheTypeCheck) {
  DataObjectPtr row = factory->create(Uri, "Row");
  EXPECT_SDO_RAISES(SDOInvalidConversionException, items.append(row),
                    std::string("Insertion of object of incompatible type") + Uri +
                        "#Row into list of type" + Uri + "#Item",
                    "\"TypeCheck\"");
  EXPECT_EQ(items.size(), 0);
  EXPECT_EQ(row->getContainer(), nullptr);
}

TEST_F(ListTest, InsertPastTheEndIsRefusedWithoutChange) {
  DataObjectPtr item = makeItem(factory, "a", "1");
  // In an empty list only index 0 may be inserted at, so 2 is past the end.
  EXPECT_SDO_RAISES(SDOIndexOutOfRangeException, items.insert(2, item), "Index out of range:2",
                    nullptr);
  EXPECT_EQ(items.size(), 0);
  EXPECT_EQ(item->getContainer(), nullptr);
}

TEST_F(ListTest, RemoveReturnsTheElementWithoutContainer) {
  items.append(makeItem(factory, "a", "1"));
  items.append(makeItem(factory, "b", "2"));
  // The removed element loses its container, which is why it can be appended again below.
  DataObjectPtr removed = items.remove(0);
  EXPECT_STREQ(removed->getCString("key"), "a");
  EXPECT_EQ(removed->getContainer(), nullptr);
  EXPECT_EQ(keys(items), (std::vector<std::string>{"b"}));
  // Removed, it may be listed again.
  items.append(removed);
  EXPECT_EQ(keys(items), (std::vector<std::string>{"b", "a"}));
}

TEST_F(ListTest, SetDataObjectReplacesAnElement) {
  items.append(makeItem(factory, "a", "1"));
  items.append(makeItem(factory, "b", "2"));
  DataObjectPtr old = items[0];
  // The replaced element loses its container, and the new one takes map as its container.
  items.setDataObject(0, makeItem(factory, "c", "3"));
  EXPECT_EQ(keys(items), (std::vector<std::string>{"c", "b"}));
  EXPECT_EQ(old->getContainer(), nullptr);
  EXPECT_EQ(static_cast<DataObject*>(items[0]->getContainer()), static_cast<DataObject*>(map));
  // The element itself may be put back in its own place.
  DataObjectPtr same = items[1];
  // Putting an element back at its own index is not treated as a duplicate.
  items.setDataObject(1, same);
  EXPECT_EQ(keys(items), (std::vector<std::string>{"c", "b"}));
}

// A replacement that insert would refuse is refused before the old element is removed.
TEST_F(ListTest, RefusedReplacementLosesNothing) {
  items.append(makeItem(factory, "a", "1"));
  items.append(makeItem(factory, "b", "2"));
  DataObjectPtr elsewhere = makeItem(factory, "x", "9");
  DataObjectPtr otherMap = factory->create(Uri, "Map");
  otherMap->getList("item").append(elsewhere);

  // The cases are: an element already at index 1 of this list, an element contained by another
  // Map, a subtype, a null object, and index 2 in a two-element list.
  const std::vector<std::function<void()>> refused = {
      [&] { items.setDataObject(0, DataObjectPtr(items[1])); },  // already at 1
      [&] { items.setDataObject(0, elsewhere); },
      [&] { items.setDataObject(0, makeItem(factory, "s", "4", "SpecialItem")); },
      [&] { items.setDataObject(0, DataObjectPtr()); },
      [&] { items.setDataObject(2, makeItem(factory, "d", "4")); },
  };
  // After every refusal both elements remain in order and still belong to map.
  for (const auto& call : refused) {
    EXPECT_ANY_THROW(call());
    EXPECT_EQ(keys(items), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(static_cast<DataObject*>(items[0]->getContainer()), static_cast<DataObject*>(map));
  }
}

// With size 1, every indexed read or write at index 1 goes through the same index check and names
// the index in its message.
TEST_F(ListTest, IndexErrorsNameTheIndex) {
  items.append(makeItem(factory, "a", "1"));
  const std::vector<std::function<void()>> calls = {
      [&] { (void)items[1]; },
      [&] { (void)static_cast<const DataObjectList&>(items)[1]; },
      [&] { items.getDataObject(1); },
      [&] { items.getCString(1); },
      [&] { items.getInteger(1); },
      [&] { items.getLength(1); },
      [&] { items.setCString(1, "x"); },
      [&] { items.setDataObject(1, makeItem(factory, "b", "2")); },
      [&] { items.remove(1); },
  };
  for (const auto& call : calls) {
    EXPECT_SDO_RAISES(SDOIndexOutOfRangeException, call(), "Index out of range:1",
                      "\"validateIndex\"");
  }
  EXPECT_EQ(items.size(), 1);
}

TEST_F(ListTest, ReadOnlyListRefusesAppendAndInsert) {
  // locked was added to Map as a read-only list, so the message starts with the property name.
  DataObjectList& locked = map->getList("locked");
  EXPECT_SDO_RAISES(SDOUnsupportedOperationException, locked.append(makeItem(factory, "a", "1")),
                    "lockedis read-only.", "append");
  EXPECT_SDO_RAISES(SDOUnsupportedOperationException, locked.insert(0, makeItem(factory, "a", "1")),
                    "lockedis read-only.", "insert");
  EXPECT_EQ(locked.size(), 0);
}

// An object from another factory is accepted only while it has no container; one contained by the
// other factory's Map is refused.
TEST_F(ListTest, ObjectsOfAnotherFactoryComeInOnlyWithoutContainer) {
  DataFactoryPtr otherFactory = makeFactory();
  DataObjectPtr loose = makeItem(otherFactory, "loose", "1");
  items.append(loose);
  EXPECT_EQ(items.size(), 1);

  DataObjectPtr otherMap = otherFactory->create(Uri, "Map");
  DataObjectPtr contained = makeItem(otherFactory, "contained", "3");
  otherMap->getList("item").append(contained);
  EXPECT_SDO_RAISES(
      SDOInvalidConversionException, items.append(contained),
      std::string("Insertion of object into list from another factory is only allowed if the "
                  "parent is null:") +
          Uri + "#Item into propertyitem of type" + Uri + "#Item",
      "\"checkFactory\"");
  EXPECT_EQ(items.size(), 1);
}

// root already contains child, so listing root under child would make a cycle. Listing root in its
// own list is refused the same way, and root stays uncontained.
TEST_F(ListTest, AnObjectCannotBecomeItsOwnContainer) {
  DataObjectPtr root = factory->create(Uri, "Node");
  DataObjectPtr child = factory->create(Uri, "Node");
  root->getList("children").append(child);
  EXPECT_SDO_RAISES(SDOUnsupportedOperationException, child->getList("children").append(root),
                    "Insertion of an object into its own contents:children", "\"List append\"");
  EXPECT_SDO_RAISES(SDOUnsupportedOperationException, root->getList("children").insert(0, root),
                    "Insertion of an object into its own contents:children", nullptr);
  EXPECT_EQ(root->getContainer(), nullptr);
  EXPECT_EQ(child->getList("children").size(), 0);
}

// Values of several C++ kinds are stored as Integer elements. After append 5, append 6, insert 4
// at 0 and append "7", the list holds 4, 5, 6, 7.
TEST_F(ListTest, PrimitiveListsStoreThroughTheirElements) {
  DataObjectPtr table = factory->create(Uri, "Table");
  DataObjectList& ints = table->getList("ints");
  ints.append(5L);
  ints.append(static_cast<short>(6));
  ints.insert(0, 4L);
  ints.append("7");
  ASSERT_EQ(ints.size(), 4);
  EXPECT_EQ(ints.getTypeEnum(), Type::IntegerType);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ints.getInteger(i), 4 + i);
    EXPECT_EQ(ints[i]->getTypeEnum(), Type::IntegerType);
  }
  // Setters convert as well: "12" and 13 read back as integers.
  ints.setCString(1, "12");
  EXPECT_EQ(ints.getInteger(1), 12);
  ints.setLong(2, 13);
  EXPECT_EQ(ints.getInteger(2), 13);
  EXPECT_STREQ(ints.getCString(3), "7");
  EXPECT_EQ(ints.getLength(0), 20u);
}

// Bag is open, so getList on the undeclared name "things" gives a list with no type yet.
TEST_F(ListTest, OpenListTakesItsTypeFromTheFirstElement) {
  DataObjectPtr bag = factory->create(Uri, "Bag");
  DataObjectList& things = bag->getList("things");
  EXPECT_SDO_RAISES(
      SDOTypeNotFoundException, things.getType(),
      "The list property is open, and the type of the contents has not bee determined yet.",
      "\"Get Type\"");
  EXPECT_EQ(things.getTypeEnum(), Type::OpenDataObjectType);
  // The first element fixes the type of both the list and the new property to Item.
  things.append(makeItem(factory, "a", "1"));
  EXPECT_STREQ(things.getType().getName(), "Item");
  EXPECT_STREQ(bag->getProperty("things").getType().getName(), "Item");
}

// A null object is refused with "NullPointer" before the list changes.
TEST_F(ListTest, ANullObjectIsRefused) {
  items.append(makeItem(factory, "a", "1"));
  // The fourth call goes to a fresh Bag's open list; the others go to items.
  const std::vector<std::function<void()>> calls = {
      [&] { items.append(DataObjectPtr()); },
      [&] { items.insert(0, DataObjectPtr()); },
      [&] { items.setDataObject(0, DataObjectPtr()); },
      [&] { factory->create(Uri, "Bag")->getList("open").append(DataObjectPtr()); },
  };
  // Each call must throw, and items keeps its one element after every attempt.
  for (const auto& call : calls) {
    try {
      call();
      ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "NullPointer");
    }
    EXPECT_EQ(keys(items), (std::vector<std::string>{"a"}));
  }
}

// A reference list neither takes nor gives up containment: its elements live elsewhere.
TEST_F(ListTest, AReferenceListLeavesContainmentAlone) {
  // refs was added as a non-containment list, so elements keep whatever container they had,
  // including none.
  DataObjectList& refs = map->getList("refs");
  DataObjectPtr own = makeItem(factory, "own", "1");
  items.append(own);
  DataObjectPtr otherMap = factory->create(Uri, "Map");
  DataObjectPtr elsewhere = makeItem(factory, "elsewhere", "2");
  otherMap->getList("item").append(elsewhere);
  DataObjectPtr loose = makeItem(factory, "loose", "3");

  refs.append(own);
  refs.append(elsewhere);
  refs.insert(0, loose);
  EXPECT_EQ(keys(refs), (std::vector<std::string>{"loose", "own", "elsewhere"}));
  EXPECT_EQ(loose->getContainer(), nullptr);
  EXPECT_EQ(static_cast<DataObject*>(elsewhere->getContainer()),
            static_cast<DataObject*>(otherMap));

  // Removing from refs gives back own but leaves it contained by map and still in items.
  DataObjectPtr removed = refs.remove(1);
  EXPECT_EQ(static_cast<DataObject*>(removed), static_cast<DataObject*>(own));
  EXPECT_EQ(static_cast<DataObject*>(own->getContainer()), static_cast<DataObject*>(map));
  EXPECT_EQ(keys(items), (std::vector<std::string>{"own"}));
}

// Each typed append or insert on an open list fixes its element type to the kind's
// commonj.sdo type; the open property takes that type too.
TEST(OpenListKindTest, TheFirstValueFixesTheElementType) {
  // Each case uses a new open property (open0, open1, …) on the same Bag, so every list starts
  // untyped.
  DataFactoryPtr factory = makeFactory();
  DataObjectPtr bag = factory->create(Uri, "Bag");
  const wchar_t wide[] = L"w";
  const struct {
    const char* kind;
    std::function<void(DataObjectList&)> add;
  } cases[] = {
      {"Double", [](DataObjectList& l) { l.append(1.5L); }},
      {"Float", [](DataObjectList& l) { l.insert(0, 1.5f); }},
      {"Long", [](DataObjectList& l) { l.append(5LL); }},
      {"Integer", [](DataObjectList& l) { l.insert(0, 5L); }},
      {"Date", [](DataObjectList& l) { l.append(SDODate(9)); }},
      {"Short", [](DataObjectList& l) { l.append(static_cast<short>(5)); }},
      {"String", [](DataObjectList& l) { l.append("text"); }},
      {"String", [](DataObjectList& l) { l.insert(0, SDOString("text")); }},
      {"String", [](DataObjectList& l) { l.append(SDOValue(5L)); }},
      {"String", [&](DataObjectList& l) { l.append(wide, 1u); }},
      {"Bytes", [](DataObjectList& l) { l.insert(0, "ab", 2u); }},
      {"Character", [](DataObjectList& l) { l.append(L'c'); }},
      {"Byte", [](DataObjectList& l) { l.insert(0, 'b'); }},
      {"Boolean", [](DataObjectList& l) { l.append(true); }},
  };
  int number = 0;
  for (const auto& c : cases) {
    const std::string name = "open" + std::to_string(number++);
    DataObjectList& list = bag->getList(name);
    c.add(list);
    ASSERT_EQ(list.size(), 1) << c.kind;
    EXPECT_STREQ(list.getType().getURI(), "commonj.sdo") << c.kind;
    EXPECT_STREQ(list.getType().getName(), c.kind) << name;
    EXPECT_STREQ(bag->getProperty(name).getType().getName(), c.kind) << name;
    // Even elements added to an open list are contained by the bag.
    EXPECT_EQ(static_cast<DataObject*>(list[0]->getContainer()), static_cast<DataObject*>(bag));
  }
  // Case 8 appended SDOValue(5L), which gave a String list that reads back "5".
  EXPECT_STREQ(bag->getList("open8").getCString(0), "5");
}

// A sequenced owner gets one setting per added element, at the end of its sequence, naming
// the list position the element was added at.
TEST(SequencedListTest, AppendAndInsertAddSettingsAtTheEnd) {
  // Ordered is sequenced, so each list addition also records a setting in its sequence.
  DataFactoryPtr factory = makeFactory();
  DataObjectPtr ordered = factory->create(Uri, "Ordered");
  SequencePtr sequence = ordered->getSequence();
  ASSERT_NE(sequence, nullptr);
  DataObjectList& list = ordered->getList("items");
  list.append(makeItem(factory, "a", "1"));
  list.append(makeItem(factory, "b", "2"));
  // Inserting at 1 appends its setting at the end of the sequence with list index 1, so the
  // recorded positions are 0, 1, 1 rather than the list's new order.
  list.insert(1, makeItem(factory, "c", "3"));
  ASSERT_EQ(sequence->size(), 3u);
  const unsigned int positions[] = {0, 1, 1};
  for (unsigned int i = 0; i < 3; ++i) {
    EXPECT_STREQ(sequence->getProperty(i).getName(), "items");
    EXPECT_EQ(sequence->getListIndex(i), positions[i]) << i;
  }
}

}  // namespace
}  // namespace commonj::sdo

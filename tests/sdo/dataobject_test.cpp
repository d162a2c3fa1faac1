// Data objects: the diagnosis' request and answer trees, typed reads and writes, null and set
// state, read-only and many-valued refusals, factory/type/graph checks, open types, the dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "commonj/sdo/SDO.h"
#include "commonj/sdo/dataobjectimpl.h"
#include "sdo/expect_raises.h"
#include "sdo/list_path_model.h"
#include "sdo/seq_test_support.h"

namespace commonj::sdo::listpath {
namespace {

TEST(DataObjectTest, DiagnosisRequestAndAnswerTreesBuildAndRead) {
  DataFactoryPtr factory = makeFactory();
  // Request: one Map with the userName and domainName items.
  DataObjectPtr request = factory->create(Uri, "Message");
  DataObjectPtr map = factory->create(Uri, "Map");
  map->getList("item").append(makeItem(factory, "userName", "jdoe"));
  map->getList("item").append(makeItem(factory, "domainName", "CORP"));
  request->getList("map").append(map);
  ASSERT_EQ(request->getList("map").size(), 1);
  // Path brackets count from 1: map[1]/item[1] is the first item of the first map, "jdoe". getList
  // indexes from 0, so [1] on the next line is the second item, "domainName".
  EXPECT_STREQ(request->getDataObject("map[1]/item[1]")->getCString("value"), "jdoe");
  EXPECT_STREQ(request->getList("map")[0]->getList("item")[1]->getCString("key"), "domainName");

  // Answer: the expiration date among other items.
  DataObjectPtr answer = factory->create(Uri, "Message");
  DataObjectPtr answerMap = answer->createDataObject("map");
  answerMap->getList("item").append(makeItem(factory, "status", "ok"));
  answerMap->getList("item").append(makeItem(factory, "expirationDate", "30"));
  // The [key=expirationDate] selector picks the element whose key property equals that text. Its
  // value "30" then reads through getLong as 30.
  DataObjectPtr found = answer->getDataObject("map[1]/item[key=expirationDate]");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->getLong("value"), 30);
  // item[1] here is the "status" item, and its value "ok" has no leading number, so getLong reads
  // 0.
  EXPECT_EQ(answer->getDataObject("map[1]")->getDataObject("item[1]")->getLong("value"), 0);
  // When no element matches the selector, an index-out-of-range error is raised that names the
  // whole path.
  EXPECT_SDO_RAISES(SDOIndexOutOfRangeException, answer->getDataObject("map[1]/item[key=missing]"),
                    "Get DataObject - index out of range:map[1]/item[key=missing]", nullptr);
}

TEST(DataObjectTest, UnsetValueReadsThePropertyDefault) {
  DataFactoryPtr factory = makeFactory();
  // This gives the "type" property a default of "12". "value" gets none, which separates hasValue
  // (a default counts) from isSet (only an explicit write counts).
  factory->setDefault(Uri, "Item", "type", "12");
  DataObjectPtr item = factory->create(Uri, "Item");
  EXPECT_EQ(item->getLong("value"), 0);
  EXPECT_FALSE(item->isSet("value"));
  EXPECT_FALSE(item->hasValue("value"));
  EXPECT_EQ(item->getLong("type"), 12);
  EXPECT_FALSE(item->isSet("type"));
  EXPECT_TRUE(item->hasValue("type"));
  item->setCString("value", "30");
  EXPECT_TRUE(item->isSet("value"));
  EXPECT_EQ(item->getInteger("value"), 30);
  // The length of a set text is its character count: "30" gives 2.
  EXPECT_EQ(item->getLength("value"), 2u);
}

TEST(DataObjectTest, TypedSettersMakeHoldersOfTheirOwnKind) {
  DataFactoryPtr factory = makeFactory();
  DataObjectPtr row = factory->create(Uri, "Row");
  row->setInteger("int", 5);
  row->setLong("lng", static_cast<int64_t>(1) << 40);
  row->setBoolean("flag", true);
  row->setDouble("dbl", 1.5L);
  row->setDate("date", SDODate(77));
  // The explicit length 3 keeps the embedded zero byte. The comparison below also builds both
  // strings with length 3, so the zero is not lost at the first NUL.
  row->setBytes("bin", "a\0b", 3);
  const wchar_t wide[] = L"hey";
  row->setString("str", wide, 3);
  EXPECT_STREQ(row->getCString("int"), "5");
  EXPECT_EQ(row->getLong("lng"), static_cast<int64_t>(1) << 40);
  EXPECT_TRUE(row->getBoolean("flag"));
  EXPECT_EQ(row->getDouble("dbl"), 1.5L);
  EXPECT_EQ(row->getDate("date").getTime(), 77);
  char bytes[8] = {};
  // getBytes returns the number of bytes it copied, 3, even though the buffer has room for 8.
  EXPECT_EQ(row->getBytes("bin", bytes, sizeof bytes), 3u);
  EXPECT_EQ(std::string(bytes, 3), std::string("a\0b", 3));
  EXPECT_EQ(row->getLength("bin"), 3u);
  EXPECT_EQ(row->getLength("str"), 3u);
  // For boolean and integer properties, the length is a fixed figure for the type, not the size of
  // the stored value: the integer 5 would be a single character, yet the expected length is 20.
  EXPECT_EQ(row->getLength("flag"), 5u);
  EXPECT_EQ(row->getLength("int"), 20u);
  EXPECT_STREQ(row->getCString("str"), "hey");
  // A holder made by a setter keeps that setter's type.
  EXPECT_STREQ(row->getDataObject("int")->getType().getName(), "Integer");
  EXPECT_STREQ(row->getDataObject("str")->getType().getName(), "String");
}

TEST(DataObjectTest, NullAndUnsetOnSingleValuedProperties) {
  DataFactoryPtr factory = makeFactory();
  DataObjectPtr item = makeItem(factory, "key", "value");
  // The index is looked up so that the index-based overloads of setNull, isNull and getDataObject
  // are exercised.
  const unsigned int value = item->getPropertyIndex(item->getProperty("value"));
  item->setNull(value);
  EXPECT_TRUE(item->isNull(value));
  // A null value still counts as set. Its object read is nullptr, its text read is nullptr, and
  // its length is 0.
  EXPECT_TRUE(item->isSet(value));
  EXPECT_EQ(item->getDataObject(value), nullptr);
  EXPECT_EQ(item->getCString("value"), nullptr);
  EXPECT_EQ(item->getLength("value"), 0u);
  item->setCString("value", "back");
  EXPECT_FALSE(item->isNull("value"));
  EXPECT_STREQ(item->getCString("value"), "back");
  // unset clears both states: afterwards the property is neither set nor null.
  item->unset("value");
  EXPECT_FALSE(item->isSet("value"));
  EXPECT_FALSE(item->isNull("value"));
  // A null text sets the property null instead of failing.
  item->setCString("key", static_cast<const char*>(nullptr));
  EXPECT_TRUE(item->isNull("key"));
}

TEST(DataObjectTest, NullAndUnsetOnManyValuedProperties) {
  DataFactoryPtr factory = makeFactory();
  DataObjectPtr map = factory->create(Uri, "Map");
  DataObjectList& items = map->getList("item");
  // For a list, isSet follows whether it has entries: it is false while empty and true after the
  // first append.
  EXPECT_FALSE(map->isSet("item"));
  items.append(makeItem(factory, "a", "1"));
  EXPECT_TRUE(map->isSet("item"));
  EXPECT_FALSE(map->isNull("item"));
  map->unset("item");
  EXPECT_FALSE(map->isSet("item"));
  // unset empties the list but keeps the same list object, so references taken earlier from
  // getList stay usable.
  EXPECT_EQ(&map->getList("item"), &items);
  EXPECT_EQ(items.size(), 0);
  EXPECT_SDO_RAISES(SDOUnsupportedOperationException, map->setNull("item"),
                    "Setting a list to null is not supported:item", "\"setNull\"");
  EXPECT_SDO_RAISES(SDOUnsupportedOperationException,
                    map->getDataObject(map->getPropertyIndex(map->getProperty("item"))),
                    "get operation on a many valued property:item", "\"getDataObject\"");
  DataObjectPtr item = factory->create(Uri, "Item");
  // Index 0 of Item is "key", a single-valued property, which is why the message names key.
  EXPECT_SDO_RAISES(SDOUnsupportedOperationException, item->getList(0u),
                    "Get list not available on single valued property:key", "\"getList\"");
  // Index 0 of Map is the list "item", so a single-value read by index is refused.
  EXPECT_SDO_RAISES(SDOUnsupportedOperationException, map->getCString(0u),
                    "Get value not available on many valued property:item", nullptr);
  // unsetAll ends although a list keeps its entry.
  items.append(makeItem(factory, "b", "2"));
  map->unsetAll();
  EXPECT_FALSE(map->isSet("item"));
}

// Types with a read-only text, a reference and a single containment.
DataFactoryPtr makePairFactory() {
  // The flag arguments follow what the tests below rely on: "fixed" and "frozen" are read-only,
  // "owned", "spare" and "frozen" contain their object, and "link" only refers to one. "fixed" is
  // added first so that index 0 names it in the index-based cases.
  DataFactoryPtr factory = makeFactory();
  factory->addType(Uri, "Pair");
  const Type& pair = factory->getType(Uri, "Pair");
  const Type& item = factory->getType(Uri, "Item");
  factory->addPropertyToType(pair, "fixed", factory->getType(SdoUri, "String"), false, true, false);
  factory->addPropertyToType(pair, "owned", item, false, false, true);
  factory->addPropertyToType(pair, "link", item, false, false, false);
  factory->addPropertyToType(pair, "spare", item, false, false, true);
  factory->addPropertyToType(pair, "frozen", item, false, true, true);
  return factory;
}

// A call that must be refused, with the message text and function text it must carry.
struct ReadOnlyCase {
  const char* name;
  std::function<void(DataObject&)> call;
  const char* message;
  const char* function;
};

TEST(DataObjectTest, ReadOnlyMessagesWithAndWithoutTheBlank) {
  DataFactoryPtr factory = makePairFactory();
  DataObjectPtr pair = factory->create(Uri, "Pair");
  // The path-based setter's message has a blank before "is read-only." and the index- and
  // property-based ones do not. setNull and unset record bare function names, while the setters
  // record quoted ones.
  const ReadOnlyCase cases[] = {
      {"path setter", [](DataObject& o) { o.setCString("fixed", "x"); }, "fixed is read-only.",
       "\"DataObjectImpl::setSDOValue\""},
      {"index setter", [](DataObject& o) { o.setCString(0u, "x"); }, "fixedis read-only.",
       "\"DataObjectImpl::setSDOValue\""},
      {"property setter", [](DataObject& o) { o.setInteger(o.getProperty("fixed"), 1); },
       "fixedis read-only.", "\"DataObjectImpl::setSDOValue\""},
      {"setNull", [](DataObject& o) { o.setNull(0u); }, "fixedis read-only.", "setNull"},
      {"unset", [](DataObject& o) { o.unset("fixed"); }, "fixedis read-only.", "unset"},
  };
  for (const ReadOnlyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_SDO_RAISES(SDOUnsupportedOperationException, c.call(*pair), c.message, c.function);
    // Each refused call must leave the read-only property unset.
    EXPECT_FALSE(pair->isSet("fixed"));
  }
}

TEST(DataObjectTest, SetDataObjectRefusesListsAndReadOnlyProperties) {
  DataFactoryPtr factory = makePairFactory();
  DataObjectPtr pair = factory->create(Uri, "Pair");
  DataObjectPtr map = factory->create(Uri, "Map");
  DataObjectPtr item = factory->create(Uri, "Item");
  const unsigned int frozen = pair->getPropertyIndex(pair->getProperty("frozen"));
  const ReadOnlyCase cases[] = {
      {"list by property", [&](DataObject&) { map->setDataObject(map->getProperty("item"), item); },
       "Set operation on a many valued property:item", "\"setDataObject\""},
      {"read-only by index", [&](DataObject& o) { o.setDataObject(frozen, item); },
       "frozenis read-only.", "setDataObject"},
      {"read-only by path", [&](DataObject& o) { o.setDataObject("frozen", item); },
       "frozenis read-only.", "setDataObject"},
      {"read-only by setNull path", [](DataObject& o) { o.setNull("frozen"); },
       "frozenis read-only.", "setNull"},
  };
  for (const ReadOnlyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_SDO_RAISES(SDOUnsupportedOperationException, c.call(*pair), c.message, c.function);
  }
  // After all the refusals nothing has changed: "frozen" and the map's list are still unset, and
  // the item was never contained.
  EXPECT_FALSE(pair->isSet("frozen"));
  EXPECT_FALSE(map->isSet("item"));
  EXPECT_EQ(item->getContainer(), nullptr);
  EXPECT_SDO_RAISES(SDOPropertyNotFoundException, pair->setNull("nothing"),
                    "Property Not Found:nothing", "\"setNull\"");
}

TEST(DataObjectTest, SetDataObjectToNullKeepsANullEntry) {
  DataFactoryPtr factory = makePairFactory();
  DataObjectPtr pair = factory->create(Uri, "Pair");
  DataObjectPtr owned = pair->createDataObject("owned");
  // Setting a null object detaches the previous child. The property stays set, and its value is
  // null.
  pair->setDataObject("owned", DataObjectPtr());
  EXPECT_EQ(owned->getContainer(), nullptr);
  EXPECT_TRUE(pair->isSet("owned"));
  EXPECT_TRUE(pair->isNull("owned"));
  EXPECT_EQ(pair->getDataObject("owned"), nullptr);
  // The dump shows the null object as an opening line alone.
  std::ostringstream out;
  pair->printSelf(out);
  // In the dump, the null "owned" object appears only as a start line, directly followed by the
  // next property, "link", with no type line or end line.
  EXPECT_NE(out.str().find("  Property: owned\n  Property Type: " + std::string(Uri) +
                           "#Item\n>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> start of DO\n"
                           "  Property: link\n"),
            std::string::npos)
      << out.str();
}

TEST(DataObjectTest, LengthsFollowThePropertyType) {
  DataFactoryPtr factory = makeFactory();
  DataObjectPtr row = factory->create(Uri, "Row");
  // Lengths of unset properties by type: fixed figures for boolean (5), byte and character (1),
  // floating (32) and integer types (20); 0 for date, text, bytes and object properties.
  const std::pair<const char*, unsigned int> lengths[] = {
      {"flag", 5}, {"byte", 1}, {"ch", 1},   {"date", 0}, {"dbl", 32}, {"flt", 32},
      {"int", 20}, {"lng", 20}, {"sht", 20}, {"str", 0},  {"bin", 0},  {"child", 0}};
  for (const auto& [name, length] : lengths) {
    EXPECT_EQ(row->getLength(name), length) << name;
    // The name overload and the Property overload must give the same length.
    EXPECT_EQ(row->getLength(row->getProperty(name)), length) << name;
  }
  row->setCString("str", "four");
  // Once a text is stored, the index overload reports its character count: "four" gives 4.
  EXPECT_EQ(row->getLength(row->getPropertyIndex(row->getProperty("str"))), 4u);
}

TEST(DataObjectTest, PropertyIndexChecks) {
  DataFactoryPtr factory = makeFactory();
  DataObjectPtr item = factory->create(Uri, "Item");
  // Item has three properties (key, type and value, at indices 0 to 2), so 3 is the first index
  // out of range.
  EXPECT_SDO_RAISES(SDOIndexOutOfRangeException, item->setCString(3u, "x"),
                    "Index of property out of range:3", "\"Index Validation\"");
  EXPECT_SDO_RAISES(SDOIndexOutOfRangeException, item->getProperty(3u), "Index out of range",
                    nullptr);
  EXPECT_SDO_RAISES(SDOPropertyNotFoundException, item->getProperty("nope"),
                    "Cannot find property:nope", "\"getProperty\"");
}

TEST(DataObjectTest, PropertyIndexComparesNamesOnly) {
  DataFactoryPtr factory = makeFactory();
  factory->addType(Uri, "Twin");
  factory->addPropertyToType(factory->getType(Uri, "Twin"), "value",
                             factory->getType(SdoUri, "String"));
  DataObjectPtr item = factory->create(Uri, "Item");
  DataObjectPtr twin = factory->create(Uri, "Twin");
  // Indices are found by property name within the object's own type. Twin's "value" matches Item's
  // third property (index 2), and Item's "value" matches Twin's only one (index 0). Item's "key"
  // has no match in Twin.
  EXPECT_EQ(item->getPropertyIndex(twin->getProperty("value")), 2u);
  EXPECT_EQ(twin->getPropertyIndex(item->getProperty("value")), 0u);
  EXPECT_SDO_RAISES(SDOPropertyNotFoundException, twin->getPropertyIndex(item->getProperty("key")),
                    "Cannot find property:key", "\"getPropertyIndex\"");
}

TEST(DataObjectTest, PathSetterAboveTheRootChangesNothing) {
  DataFactoryPtr factory = makeFactory();
  DataObjectPtr item = makeItem(factory, "k", "v");
  // Going above a root with ".." makes a path setter do nothing at all, while the getter on the
  // next lines raises path-not-found.
  item->setCString("../key", "x");
  EXPECT_STREQ(item->getCString("key"), "k");
  EXPECT_SDO_RAISES(SDOPathNotFoundException, item->getCString("../key"), "Object not found",
                    nullptr);
}

TEST(DataObjectTest, CrossFactoryInsertionNeedsAnUncontainedObject) {
  DataFactoryPtr home = makePairFactory();
  DataFactoryPtr other = makePairFactory();
  DataObjectPtr pair = home->create(Uri, "Pair");
  DataObjectPtr foreignMap = other->create(Uri, "Map");
  DataObjectPtr contained = makeItem(other, "k", "v");
  foreignMap->getList("item").append(contained);
  // An object from another factory is refused while it has a container. The message names the
  // object's type, the property, and the receiving type.
  EXPECT_SDO_RAISES(
      SDOInvalidConversionException, pair->setDataObject("owned", contained),
      std::string("Insertion of object from another factory is only allowed if the parent is "
                  "null:") +
          Uri + "#Item into propertyowned of" + Uri + "#Pair",
      "\"checkFactory\"");
  DataObjectPtr loose = makeItem(other, "k", "v");
  // The same kind of object with no container is accepted and becomes contained by pair.
  pair->setDataObject("owned", loose);
  EXPECT_EQ(pair->getDataObject("owned"), loose);
  EXPECT_EQ(loose->getContainer(), pair);
}

TEST(DataObjectTest, TypeCheckRefusesUnrelatedTypesAndAcceptsSubtypes) {
  DataFactoryPtr factory = makePairFactory();
  DataObjectPtr pair = factory->create(Uri, "Pair");
  // SpecialItem is accepted into a property typed Item, and the stored object keeps its own type
  // name.
  pair->setDataObject("owned", factory->create(Uri, "SpecialItem"));
  EXPECT_STREQ(pair->getDataObject("owned")->getType().getName(), "SpecialItem");
  EXPECT_SDO_RAISES(SDOInvalidConversionException,
                    pair->setDataObject("owned", factory->create(Uri, "Map")),
                    std::string("Insertion of object of incompatible type") + Uri +
                        "#Map into property of type" + Uri + "#Item",
                    "\"TypeCheck\"");
}

TEST(DataObjectTest, ReferencesStayInsideTheGraph) {
  DataFactoryPtr factory = makePairFactory();
  DataObjectPtr pair = factory->create(Uri, "Pair");
  DataObjectPtr owned = pair->createDataObject("owned");
  // A reference leaves the target's container unchanged; owned stays in pair's "owned" property.
  pair->setDataObject("link", owned);
  EXPECT_EQ(pair->getDataObject("link"), owned);
  EXPECT_EQ(owned->getContainer(), pair);  // a reference does not contain

  DataObjectPtr elsewhere = factory->create(Uri, "Item");
  // elsewhere is a root of its own, outside pair's graph, so the reference is refused and the
  // earlier link remains.
  EXPECT_SDO_RAISES(SDOUnsupportedOperationException, pair->setDataObject("link", elsewhere),
                    "Set of a reference to an object outside the graph", "\"setDataObject\"");
  EXPECT_EQ(pair->getDataObject("link"), owned);

  // Detaching the target clears the reference to it.
  // A typed write to the reference replaces it; the target keeps its own value and place.
  owned->setCString("key", "k");
  // A typed write turns "link" into a text holder. The object it referred to keeps its own key and
  // stays in "owned".
  pair->setCString("link", "text");
  EXPECT_STREQ(owned->getCString("key"), "k");
  EXPECT_EQ(pair->getDataObject("owned"), owned);
  pair->setDataObject("link", owned);
  owned->detach();
  // Detaching owned clears both its containment property and the reference that pointed to it.
  EXPECT_FALSE(pair->isSet("link"));
  EXPECT_FALSE(pair->isSet("owned"));
  EXPECT_EQ(owned->getContainer(), nullptr);
}

TEST(DataObjectTest, SettingTheSameObjectAgainStillRenewsTheSequence) {
  DataFactoryPtr factory = seqtest::makeFactory();
  DataObjectPtr para = factory->create(seqtest::Uri, "Para");
  DataObjectPtr item = factory->create(seqtest::Uri, "Item");
  const unsigned int child = para->getPropertyIndex(para->getProperty("child"));
  para->setDataObject(child, item);
  SequencePtr sequence = para->getSequence();
  EXPECT_EQ(sequence->size(), 0u);
  para->setDataObject(child, item, true);
  ASSERT_EQ(sequence->size(), 1u);
  EXPECT_STREQ(sequence->getProperty(0).getName(), "child");
  EXPECT_EQ(item->getContainer(), para);
}

TEST(DataObjectTest, SetNullOnAnObjectPropertyLeavesTheObjectAlone) {
  DataFactoryPtr factory = makePairFactory();
  DataObjectPtr pair = factory->create(Uri, "Pair");
  DataObjectPtr owned = pair->createDataObject("owned");
  pair->setDataObject("link", owned);
  pair->setNull("link");
  EXPECT_TRUE(pair->isNull("link"));
  // index 0 of owned is its own "key": making the reference null does not make the target null.
  EXPECT_FALSE(owned->isNull(0u));
  EXPECT_EQ(pair->getDataObject("owned"), owned);  // the target is not marked null
  // setNull on a containment property detaches the child, so afterwards it has no container.
  pair->setNull("owned");
  EXPECT_EQ(owned->getContainer(), nullptr);
  EXPECT_EQ(pair->getDataObject("owned"), nullptr);
}

TEST(DataObjectTest, OpenTypesDefinePropertiesOnTheInstance) {
  DataFactoryPtr factory = makeFactory();
  DataObjectPtr bag = factory->create(Uri, "Bag");
  EXPECT_EQ(bag->getInstanceProperties().size(), 0u);
  // On an open type, writing an unknown name defines an instance property whose type follows the
  // setter; setInteger gives "count" the type Integer.
  bag->setCString("color", "red");
  bag->setInteger("count", 3);
  ASSERT_EQ(bag->getInstanceProperties().size(), 2u);
  EXPECT_STREQ(bag->getProperty("count").getType().getName(), "Integer");
  EXPECT_EQ(bag->getInteger("count"), 3);
  EXPECT_STREQ(bag->getCString("color"), "red");

  // An undetermined list takes its element type from the first element.
  DataObjectList& things = bag->getList("things");
  EXPECT_SDO_RAISES(
      SDOTypeNotFoundException, things.getType(),
      "The list property is open, and the type of the contents has not bee determined yet.",
      nullptr);
  things.append(makeItem(factory, "k", "v"));
  EXPECT_STREQ(things.getType().getName(), "Item");
  EXPECT_STREQ(bag->getProperty("things").getType().getName(), "Item");

  // Unsetting an open property removes it; the later ones move down and keep their values.
  bag->unset("color");
  EXPECT_FALSE(bag->hasPropertyNamed("color"));
  EXPECT_EQ(bag->getInteger("count"), 3);
  EXPECT_EQ(bag->getList("things").size(), 1);
  EXPECT_STREQ(bag->getDataObject("things[1]")->getCString("key"), "k");
  // An open property that was never defined cannot be made null.
  EXPECT_SDO_RAISES(SDOUnsupportedOperationException, bag->setNull("missing"),
                    "Cannot set unassigned open property to null:missing", nullptr);
}

// Many open properties (more than a walk through the values handles), some removed from the
// front, the middle and the end, then one defined again: every name still reaches its own value,
// and the properties keep the order of their definition.
TEST(DataObjectTest, ManyOpenPropertiesKeepTheirValuesAndOrderAcrossRemovals) {
  DataFactoryPtr factory = makeFactory();
  DataObjectPtr bag = factory->create(Uri, "Bag");
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {
    names.push_back("p" + std::to_string(i));
    bag->setInteger(names.back().c_str(), i);
  }
  // These removals cover the front (p0), the middle (p17 and p18) and the end (p39). The names
  // vector mirrors each removal, so it keeps the expected order: 36 names remain, and p17 is added
  // again at the end, giving 37.
  for (const char* removed : {"p0", "p17", "p39", "p18"}) {
    bag->unset(removed);
    names.erase(std::find(names.begin(), names.end(), removed));
  }
  bag->setInteger("p17", 1700);
  names.push_back("p17");

  const PropertyList properties = bag->getInstanceProperties();
  ASSERT_EQ(properties.size(), names.size());
  for (unsigned int i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(properties[i].getName(), names[i]);
    EXPECT_EQ(bag->getPropertyIndex(bag->getProperty(names[i].c_str())), i);
    // Each value is the number in its name, for example "p23" gives 23, except that the redefined
    // p17 holds 1700.
    const long expected = names[i] == "p17" ? 1700 : std::stol(names[i].substr(1));
    EXPECT_EQ(bag->getInteger(names[i].c_str()), expected);
    // Reading by index must agree with reading by name, so each index must map to the right slot
    // after the removals.
    EXPECT_EQ(bag->getInteger(i), expected);
  }
  EXPECT_FALSE(bag->hasPropertyNamed("p0"));
  EXPECT_FALSE(bag->hasPropertyNamed("p18"));
}

TEST(DataObjectTest, DumpOfAnItemListsEveryProperty) {
  DataFactoryPtr factory = makeFactory();
  DataObjectPtr item = factory->create(Uri, "Item");
  item->setCString("key", "expirationDate");
  item->setCString("type", "string");
  std::ostringstream out;
  item->printSelf(out);
  // Each property prints three lines: name, type and value. An unset value prints as "not set",
  // and the properties follow the type's order: key, type, value.
  const std::string expected = std::string(
                                   ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> start of DO\n"
                                   "DataObject type: ") +
                               Uri +
                               "#Item\n"
                               "  Property: key\n"
                               "  Property Type: commonj.sdo#String\n"
                               "  Property Value: expirationDate\n"
                               "  Property: type\n"
                               "  Property Type: commonj.sdo#String\n"
                               "  Property Value: string\n"
                               "  Property: value\n"
                               "  Property Type: commonj.sdo#String\n"
                               "  Property Value: not set\n"
                               "<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<< end of do\n";
  EXPECT_EQ(out.str(), expected);
}

TEST(DataObjectTest, DumpOfATreeNestsElementsAndReferences) {
  DataFactoryPtr factory = makePairFactory();
  DataObjectPtr pair = factory->create(Uri, "Pair");
  DataObjectPtr owned = pair->createDataObject("owned");
  owned->setCString("key", "k");
  pair->setDataObject("link", owned);
  std::ostringstream out;
  pair->printSelf(out);
  const std::string text = out.str();
  // A contained child is dumped in place, with its type line indented four spaces and its
  // properties six. The reference to it prints as its path, "#/owned".
  EXPECT_NE(text.find("  Property: owned\n"
                      "  Property Type: " +
                      std::string(Uri) +
                      "#Item\n"
                      ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> start of DO\n"
                      "    DataObject type: " +
                      Uri + "#Item\n      Property: key\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("    Reference Value: #/owned\n"), std::string::npos) << text;

  DataObjectPtr map = factory->create(Uri, "Map");
  map->getList("item").append(makeItem(factory, "a", "1"));
  std::ostringstream listOut;
  map->printSelf(listOut);
  // List elements are dumped under "Value 0", "Value 1" and so on, and a blank line follows each
  // element's end line.
  EXPECT_NE(listOut.str().find("    Value 0\n>>>>"), std::string::npos) << listOut.str();
  EXPECT_NE(listOut.str().find("end of do\n\n"), std::string::npos);
}

// A holder type and a value setter called on a holder of that type. An empty message means the
// call must be accepted.
struct HolderCase {
  const char* holderType;
  std::function<void(DataObjectImpl&)> set;
  const char* message;  // empty: accepted
  const char* function;
};

TEST(DataObjectTest, HolderSettersCheckTheirTypeSets) {
  DataFactoryPtr factory = makeFactory();
  const HolderCase cases[] = {
      {"String", [](DataObjectImpl& h) { h.setDouble(1.5L); },
       "Cannot set Long Double on object of type:String", "\"setDouble\""},
      {"Boolean", [](DataObjectImpl& h) { h.setDate(SDODate(1)); },
       "Cannot set LongLong on object of type:Boolean", "\"DataObjectImpl::setDate\""},
      {"Date", [](DataObjectImpl& h) { h.setBoolean(true); },
       "Cannot set Boolean on object of type:Date", "\"setBoolean\""},
      {"Item", [](DataObjectImpl& h) { h.setCString("x"); },
       "Cannot set CString on object of type:Item", "\"DataObjectImpl::setCString\""},
      {"Short", [](DataObjectImpl& h) { h.getDataObject(); },
       "Cannot get Data Object from object of type:Short", "\"DataObjectImpl::getDataObject\""},
      {"Bytes", [](DataObjectImpl& h) { h.setDouble(1.0L); },
       "Cannot set Long Double on object of type:Bytes", "\"setDouble\""},
      {"Float", [](DataObjectImpl& h) { h.setBoolean(false); },
       "Cannot set Boolean on object of type:Float", "\"setBoolean\""},
      {"Double", [](DataObjectImpl& h) { h.setBytes("x", 1); },
       "Cannot set Bytes on object of type:Double", "\"DataObjectImpl::setBytes\""},
      {"Date", [](DataObjectImpl& h) { h.setString(L"x", 1); },
       "Cannot set String on object of type:Date", "\"DataObjectImpl::setString\""},
      {"Item", [](DataObjectImpl& h) { h.setByte('x'); }, "Cannot set Byte on object of type:Item",
       "\"DataObjectImpl::setByte\""},
      {"DataObject", [](DataObjectImpl& h) { h.setInteger(1); },
       "Cannot set LongLong on object of type:DataObject", "\"DataObjectImpl::setInteger\""},
      {"Item", [](DataObjectImpl& h) { h.setShort(1); }, "Cannot set short on object of type:Item",
       "\"DataObjectImpl::setShort\""},
      {"Item", [](DataObjectImpl& h) { h.setLong(1); }, "Cannot set Long on object of type:Item",
       "\"DataObjectImpl::setLong\""},
      {"Item", [](DataObjectImpl& h) { h.setCharacter(L'x'); },
       "Cannot set Character on object of type:Item", "\"DataObjectImpl::setCharacter\""},
      {"Item", [](DataObjectImpl& h) { h.setFloat(1.0f); },
       "Cannot set Float on object of type:Item", "\"setFloat\""},
      {"String", [](DataObjectImpl& h) { h.setDataObject(nullptr); },
       "Cannot set Data Object for object of type:String", "\"DataObjectImpl::setDataObject\""},
      {"Integer", [](DataObjectImpl& h) { h.setFloat(2.0f); }, "", nullptr},
      {"Boolean", [](DataObjectImpl& h) { h.setDouble(2.0L); }, "", nullptr},
      {"Character", [](DataObjectImpl& h) { h.setFloat(2.0f); }, "", nullptr},
      {"Date", [](DataObjectImpl& h) { h.setCString("1"); }, "", nullptr},
      {"DataObject", [](DataObjectImpl& h) { h.setDataObject(nullptr); }, "", nullptr},
  };
  for (const HolderCase& c : cases) {
    SCOPED_TRACE(std::string(c.holderType) + " " + c.message);
    // Only Item comes from the model's URI; the other holder types are base SDO types.
    const char* uri = std::string(c.holderType) == "Item" ? Uri : SdoUri;
    DataObjectPtr holder = factory->create(uri, c.holderType);
    // The property-less value setters exist on DataObjectImpl, and the cast relies on the factory
    // creating objects of that class.
    auto& impl = static_cast<DataObjectImpl&>(*holder);
    if (*c.message == '\0') {
      EXPECT_NO_THROW(c.set(impl));
    } else {
      EXPECT_SDO_RAISES(SDOInvalidConversionException, c.set(impl), c.message, c.function);
    }
  }
}

TEST(DataObjectTest, UserDataBelongsToTheCaller) {
  DataFactoryPtr factory = makeFactory();
  // The test allocates the block and keeps owning it; the data objects only store the pointer.
  auto* block = new std::string("wrapper");
  {
    DataObjectPtr item = factory->create(Uri, "Item");
    EXPECT_EQ(item->getUserData(), nullptr);
    item->setUserData(block);
    EXPECT_EQ(item->getUserData(), block);
    DataObjectPtr map = factory->create(Uri, "Map");
    map->getList("item").append(item);
    // User data can also be read through a path, here from the first element of the map's list.
    EXPECT_EQ(map->getUserData("item[1]"), block);
  }
  // The data objects are gone; the block is still ours to free.
  EXPECT_EQ(*block, "wrapper");
  // Once the data objects are gone, the block is still intact, and the test frees it itself.
  delete block;
}

}  // namespace
}  // namespace commonj::sdo::listpath

/*
 * Checks how SDO path strings reach data objects by building a small fixed tree and comparing each
 * result by name, or by the text of the exception thrown. MessageTree creates a root with two map
 * children holding keyed items, and names every object so results read as short strings. outcome
 * folds a call's return value or SDORuntimeException into one string. The tests take the lookup
 * apart layer by layer: getDataObject end to end, cleanPath filtering, walkPath splitting off the
 * last step, resolveStep with the index it reports, key selectors compared by property type, and
 * locatePath for each PathOperation.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "commonj/sdo/SDO.h"
#include "commonj/sdo/dataobjectimpl.h"
#include "commonj/sdo/dataobjectpath.h"
#include "sdo/list_path_model.h"

namespace commonj::sdo {
namespace {

using listpath::makeFactory;
using listpath::makeItem;
using listpath::Uri;

// The cast is unchecked, so it is only applied to objects created through the listpath factory.
DataObjectImpl* impl(DataObject* object) { return static_cast<DataObjectImpl*>(object); }

// A message as the service answers it: map0 = {userName, domainName, expirationDate},
// map1 = {zeta, o'brien}; objects are known by name ("" is no object).
class MessageTree {
 public:
  // Builds root, then map0 with items u, d and e, and map1 with items z and q. Each item's value
  // is its own short name (item u holds "u"), except e, which holds "30" so numeric reads of
  // expirationDate can be checked.
  MessageTree() {
    DataObjectPtr root = factory->create(Uri, "Message");
    add("root", root);
    // The second map has only two items, so its third slot is a pair of nulls that the loop skips.
    const char* const maps[][3][2] = {
        {{"u", "userName"}, {"d", "domainName"}, {"e", "expirationDate"}},
        {{"z", "zeta"}, {"q", "o'brien"}, {nullptr, nullptr}}};
    // Names follow append order, so list position 0 is map0 and position 1 is map1.
    int mapNumber = 0;
    for (const auto& items : maps) {
      DataObjectPtr map = factory->create(Uri, "Map");
      root->getList("map").append(map);
      add("map" + std::to_string(mapNumber++), map);
      for (const auto& item : items) {
        if (item[0] == nullptr) continue;
        DataObjectPtr created =
            makeItem(factory, item[1], item[0] == std::string("e") ? "30" : item[0]);
        map->getList("item").append(created);
        add(item[0], created);
      }
    }
  }

  // std::map::at throws std::out_of_range on an unknown name. The raw pointer stays valid because
  // held keeps the object alive for the tree's lifetime.
  DataObjectImpl* operator[](const std::string& name) const { return objects.at(name); }

  // Does a linear scan by pointer. Null becomes "" so a missing target compares equal to an empty
  // expected name, and a non-null object the tree never named becomes "(unknown)".
  std::string nameOf(DataObject* object) const {
    if (object == nullptr) return "";
    for (const auto& [name, known] : objects) {
      if (known == object) return name;
    }
    return "(unknown)";
  }

  // Declared before held, so it is built before the constructor body runs and destroyed after the
  // objects it created are released.
  DataFactoryPtr factory = makeFactory();

 private:
  // held keeps an owning DataObjectPtr so the object lives as long as the tree. objects keeps the
  // raw impl pointer used by lookup and nameOf.
  void add(const std::string& name, const DataObjectPtr& object) {
    held[name] = object;
    objects[name] = impl(object);
  }
  std::map<std::string, DataObjectPtr> held;
  std::map<std::string, DataObjectImpl*> objects;
};

// The result of a call as text: the object's name, or the exception's class and message.
template <typename Call>
std::string outcome(const MessageTree& tree, Call call) {
  // Only SDORuntimeException is caught; any other exception escapes and fails the test.
  try {
    return tree.nameOf(call());
  } catch (SDORuntimeException& e) {
    return std::string(e.getClassName()) + ": " + e.getMessageText();
  }
}

// from names the start object, path is passed unchanged, and expected is an object name or "Class:
// message".
struct LookupCase {
  const char* from;
  const char* path;
  const char* expected;
};

class PathLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(PathLookupTest, GetDataObjectFindsTheAddressedObject) {
  // A fresh tree for each case keeps one lookup's side effects out of the next case.
  const MessageTree tree;
  const LookupCase& c = GetParam();
  EXPECT_EQ(outcome(tree, [&] { return tree[c.from]->getDataObject(c.path); }), c.expected)
      << c.from << " " << c.path;
}

// "[n]" counts from 1 and ".n" from 0, so map[1] and map.0 both reach map0. An index out of range
// at the final step echoes the whole path. A miss at an earlier step, as in map[3]/item[...],
// raises SDOPathNotFoundException instead. "map." reads an empty number as 0 from 0 and gives
// map0, while "map[]" reads 0 counted from 1 and fails. Unquoted o'brien still matches q, and ".."
// from root is invalid.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathLookupTest,
    ::testing::Values(
        LookupCase{"root", "map[1]", "map0"}, LookupCase{"root", "map.0", "map0"},
        LookupCase{"root", "map[2]", "map1"}, LookupCase{"root", "map.1", "map1"},
        LookupCase{"root", "map[0]",
                   "SDOIndexOutOfRangeException: Get DataObject - index out of range:map[0]"},
        LookupCase{"root", "map[-1]",
                   "SDOIndexOutOfRangeException: Get DataObject - index out of range:map[-1]"},
        LookupCase{"root", "map[-99999999999999999999]",
                   "SDOIndexOutOfRangeException: Get DataObject - index out of "
                   "range:map[-99999999999999999999]"},
        LookupCase{"root", "map[3]",
                   "SDOIndexOutOfRangeException: Get DataObject - index out of range:map[3]"},
        LookupCase{"root", "map.2",
                   "SDOIndexOutOfRangeException: Get DataObject - index out of range:map.2"},
        // Numbers read as the C library reads them; "[" anywhere counts from 1.
        LookupCase{"root", "map[ 2]", "map1"}, LookupCase{"root", "map[2x]", "map1"},
        LookupCase{"root", "map[1", "map0"}, LookupCase{"root", "map.", "map0"},
        LookupCase{"root", "map.1[2]", "map0"},
        LookupCase{"root", "map[]",
                   "SDOIndexOutOfRangeException: Get DataObject - index out of range:map[]"},
        LookupCase{"root", "map[1]/item[3]", "e"}, LookupCase{"root", "map[1]/item.2", "e"},
        LookupCase{"root", "map[1]/item[key=expirationDate]", "e"},
        LookupCase{"root", "map[1]/item[key='expirationDate']", "e"},
        LookupCase{"root", "map[1]/item[key=\"expirationDate\"]", "e"},
        LookupCase{"root", "map[2]/item[key=o'brien]", "q"},
        LookupCase{"root", "map[2]/item[key=\"o'brien\"]", "q"},
        LookupCase{"root", "map[1]/item[key=expiration-Date]",
                   "SDOIndexOutOfRangeException: Get DataObject - index out of "
                   "range:map[1]/item[key=expiration-Date]"},
        LookupCase{"root", "map[3]/item[key=expirationDate]",
                   "SDOPathNotFoundException: Invalid path:map[3]/item[key=expirationDate]"},
        LookupCase{"root", "map[1]/", "map0"}, LookupCase{"root", "map[1]//item[1]", "u"},
        LookupCase{"root", "", "root"}, LookupCase{"root", "#", "root"},
        LookupCase{"e", "#", "root"}, LookupCase{"e", "#/", "root"},
        LookupCase{"e", "#/map[2]", "map1"}, LookupCase{"e", "#/map[2]/item[1]", "z"},
        LookupCase{"root", "..", "SDOPathNotFoundException: Invalid path:.."},
        LookupCase{"root", "../map[1]", "SDOPathNotFoundException: Invalid path:../map[1]"},
        LookupCase{"e", "..", "map0"}, LookupCase{"e", "../..", "root"},
        LookupCase{"e", "../../map[2]", "map1"},
        LookupCase{"root", "nosuch", "SDOPropertyNotFoundException: Cannot find property:nosuch"},
        LookupCase{"root", "nosuch[1]/key",
                   "SDOPropertyNotFoundException: Cannot find property:nosuch"},
        LookupCase{"e", "key[1]",
                   "SDOUnsupportedOperationException: Get list not available on single valued "
                   "property:key"},
        LookupCase{"e", "key.0",
                   "SDOUnsupportedOperationException: Get list not available on single valued "
                   "property:key"}));

// The filtered forms drop characters outside the path alphabet before walking.
TEST(PathFilterTest, FilteredFormsReadThroughCleanedPaths) {
  // Unlike getDataObject, these typed getters clean the path first. So expiration-Date becomes
  // expirationDate and matches, and the leading "@" is dropped.
  const MessageTree tree;
  DataObjectImpl* root = tree["root"];
  EXPECT_STREQ(root->getCString("map[1]/item[key=expirationDate]/value"), "30");
  EXPECT_STREQ(root->getCString("map[1]/item[key='expirationDate']/value"), "30");
  EXPECT_STREQ(root->getCString("map[1]/item[key=expiration-Date]/value"), "30");
  EXPECT_STREQ(root->getCString("@map[1]/item[1]/@value"), "u");
  EXPECT_STREQ(root->getCString("map.0/item.1/value"), "d");
  EXPECT_EQ(root->getLong("map[1]/item[key=expirationDate]/value"), 30);
  // "@map" is cleaned to "map", which holds two elements.
  EXPECT_EQ(root->getList("@map").size(), 2);
  // The quotes of "o'brien" go too, so the filtered key no longer matches.
  EXPECT_THROW(root->getCString("map[2]/item[key=\"o'brien\"]/value"), SDOPathNotFoundException);
}

TEST(PathFilterTest, CleanPathKeepsOnlyThePathAlphabet) {
  // Letters, digits, space and "[]/=.#_" survive. Quotes, "-", "@", ":", tab, NUL and non-ASCII
  // bytes are dropped. The NUL case is built with an explicit length of 5 so the NUL is not taken
  // as the end of the string.
  const std::pair<std::string, std::string> cases[] = {
      {"map[1]/item[key='exp-Date']", "map[1]/item[key=expDate]"},
      {"@a:b", "ab"},
      {"x y\t#_.", "x y#_."},
      {std::string("a\0b\xc3\xa9", 5), "ab"},
      {"", ""}};
  for (const auto& [path, clean] : cases) EXPECT_EQ(cleanPath(path), clean) << path;
}

// walkPath returns the object reached before the last step, together with that step's text. A
// trailing "/" leaves an empty step, and "//" yields the step after it. A failed walk, ".." from
// root or the missing map[5], gives a null object and an empty step rather than an exception.
TEST(PathWalkTest, WalkStopsBeforeTheLastStep) {
  const MessageTree tree;
  const struct {
    const char* path;
    const char* object;
    const char* step;
  } cases[] = {
      {"map[1]/item[2]", "map0", "item[2]"},
      {"map", "root", "map"},
      {"/map[1]/item", "root", "map[1]/item"},  // a leading "/" leaves one undivided step
      {"#", "root", ""},
      {"#/", "root", ""},
      {"#x", "root", ""},  // any text of at most two characters starting with "#"
      {"map[1]/", "map0", ""},
      {"map[1]//value", "map0", "value"},
      {"..", "", ""},
      {"map[5]/x", "", ""},
  };
  for (const auto& c : cases) {
    const PathTarget target = walkPath(tree["root"], c.path);
    EXPECT_EQ(tree.nameOf(target.first), c.object) << c.path;
    EXPECT_EQ(target.second, c.step) << c.path;
  }
}

TEST(PathWalkTest, ResolveStepReportsTheIndexItUsed) {
  // resolveStep reports the zero-based position it used: item[2] is position 1 (d) and item.2 is
  // position 2 (e).
  const MessageTree tree;
  const struct {
    const char* step;
    const char* object;
    int index;
  } cases[] = {
      {"item[2]", "d", 1}, {"item.2", "e", 2},         {"item[key=expirationDate]", "e", 2},
      {"item[4]", "", -1}, {"item[key=none]", "", -1},
  };
  for (const auto& c : cases) {
    // Starts at 7 so the test proves resolveStep overwrites it, with -1 on a miss.
    int index = 7;
    EXPECT_EQ(tree.nameOf(resolveStep(tree["map0"], c.step, &index)), c.object) << c.step;
    EXPECT_EQ(index, c.index) << c.step;
  }
}

// Each key property type compares the selector's text its own way; row 1 holds the values
// the selectors name, row 0 others.
TEST(PathKeySelectorTest, KeysCompareByThePropertyType) {
  // Two rows of one Table. Each selector is run through resolveStep, and only the index it reports
  // is checked.
  DataFactoryPtr factory = makeFactory();
  DataObjectPtr table = factory->create(Uri, "Table");
  for (int i = 0; i < 2; ++i) {
    DataObjectPtr row = table->createDataObject("row");
    const bool one = i == 1;
    row->setBoolean("flag", one);
    row->setByte("byte", one ? 'A' : 'a');
    row->setCharacter("ch", one ? L'B' : L'b');
    row->setDate("date", SDODate(one ? 1000 : 5));
    row->setDouble("dbl", one ? 2.5 : 0.5);
    row->setFloat("flt", one ? 1.25f : 0.25f);
    row->setInteger("int", one ? 42 : 1);
    row->setLong("lng", one ? 5000000000LL : 2);
    row->setShort("sht", one ? 7 : 3);
    row->setCString("str", one ? "abc" : "xyz");
    // Each row also holds a contained child whose key is "never". A selector on a data-object
    // property like child finds no row.
    row->createDataObject("child")->setCString("key", "never");
  }
  const struct {
    const char* selector;
    int index;
  } cases[] = {
      {"row[flag=true]", 1},
      {"row[flag=false]", 0},
      {"row[flag=1]", -1},
      {"row[byte=A]", 1},
      {"row[byte=Ab]", 1},
      {"row[ch=B]", 1},
      {"row[ch=Bx]", -1},            // two bytes make one little-endian code unit
      {"row[flt=1.2500000001]", 1},  // rounded to float first
      {"row[dbl=2.5000000001]", -1},
      {"row[flag=TRUE]", -1},
      {"row[int=+42abc]", 1},
      {"row[str=x'abc'y]", 1},
      {"row[date=1000]", 1},
      {"row[dbl=2.5]", 1},
      {"row[dbl=2.50]", 1},
      {"row[flt=1.25]", 1},
      {"row[int=42]", 1},
      {"row[int= 042]", 1},
      {"row[lng=5000000000]", 1},
      {"row[sht=7]", 1},
      {"row[sht=65543]", 1},
      {"row[str=abc]", 1},
      {"row[str='abc']", 1},
      {"row[str=\"abc\"x]", 1},
      {"row[str=ab]", -1},
      {"row[child=never]", -1},
      {"row[int=43]", -1},
  };
  for (const auto& c : cases) {
    int index = 7;
    // The returned object is ignored; the reported index carries the result.
    resolveStep(impl(table), c.selector, &index);
    EXPECT_EQ(index, c.index) << c.selector;
  }
}

// The first entry has no key property. The search throws SDOPropertyNotFoundException there
// instead of moving on to the second entry, which does match.
TEST(PathKeySelectorTest, AnElementWithoutTheKeyPropertyStopsTheSearch) {
  DataFactoryPtr factory = makeFactory();
  DataObjectPtr table = factory->create(Uri, "Table");
  table->createDataObject("entry");
  table->createDataObject("entry")->setCString("key", "k");
  try {
    table->getDataObject("entry[key=k]");
    ADD_FAILURE() << "the entry without key was skipped";
  } catch (SDOPropertyNotFoundException& e) {
    EXPECT_STREQ(e.getMessageText(), "Cannot find property:key");
  }
}

// A selector on an empty list raises index out of range, and the list left behind still reports
// isSet false. A selector on a single-valued property raises SDOUnsupportedOperationException, for
// each selector form.
TEST(PathKeySelectorTest, SelectorsNeedAManyValuedProperty) {
  DataFactoryPtr factory = makeFactory();
  DataObjectPtr table = factory->create(Uri, "Table");
  // No list yet: the lookup creates the empty list and finds nothing.
  EXPECT_THROW(table->getDataObject("row[1]"), SDOIndexOutOfRangeException);
  EXPECT_THROW(table->getDataObject("row[key=x]"), SDOIndexOutOfRangeException);
  EXPECT_FALSE(table->isSet("row"));
  EXPECT_EQ(table->getList("row").size(), 0);
  for (const char* path : {"single[1]", "single.0", "single[str=abc]"}) {
    try {
      table->getDataObject(path);
      ADD_FAILURE() << path;
    } catch (SDOUnsupportedOperationException& e) {
      EXPECT_STREQ(e.getMessageText(), "Get list not available on single valued property:single");
    }
  }
}

// A bare " " means locatePath returned a null object and an empty step without throwing.
struct LocateCase {
  PathOperation operation;
  const char* path;
  const char* expected;  // "object step", or "class: message function"
};

// SetValue and SetNull return an empty target instead of throwing, and GetValue raises its own
// "Object not found" message. HasValue reports its failures as "isSet". An empty final step ("#",
// "map[1]/") fails for IsSet and SetDataObject but not for GetValue. GetList cleans "@map" to
// "map", while IsSet keeps "@map".
TEST(PathLocateTest, EachOperationReportsAMissingTargetItsOwnWay) {
  const MessageTree tree;
  const LocateCase cases[] = {
      {PathOperation::GetValue, "map[5]/value",
       "SDOPathNotFoundException: Object not found \"DataObjectImpl::getSDOValue\""},
      {PathOperation::SetValue, "map[5]/value", " "},
      {PathOperation::SetNull, "..", " "},
      {PathOperation::GetList, "map[5]/item",
       "SDOPathNotFoundException: Invalid path:map[5]/item \"getList\""},
      {PathOperation::IsSet, "map[5]/x",
       "SDOPathNotFoundException: Invalid path:map[5]/x \"isSet\""},
      {PathOperation::IsSet, "#", "SDOPathNotFoundException: Invalid path:# \"isSet\""},
      {PathOperation::HasValue, "map[1]/",
       "SDOPathNotFoundException: Invalid path:map[1]/ \"isSet\""},
      {PathOperation::Unset, "..", "SDOPathNotFoundException: Invalid path:.. \"unset\""},
      {PathOperation::IsNull, "map[5]/x",
       "SDOPathNotFoundException: Invalid path:map[5]/x \"isNull\""},
      {PathOperation::SetDataObject, "map[5]/item",
       "SDOPathNotFoundException: Path not valid:map[5]/item \"setDataObject\""},
      {PathOperation::SetDataObject, "map[1]/",
       "SDOPathNotFoundException: Path not valid:map[1]/ \"setDataObject\""},
      {PathOperation::GetList, "@map", "root map"},
      {PathOperation::IsSet, "@map", "root @map"},
      {PathOperation::GetValue, "map[1]/item[key='expirationDate']/value", "e value"},
      {PathOperation::GetValue, "map[1]/", "map0 "},
      {PathOperation::SetValue, "#/map.1/item[key=zeta]/value", "z value"},
  };
  for (const LocateCase& c : cases) {
    std::string result;
    try {
      const PathTarget target = locatePath(tree["root"], c.path, c.operation);
      result = tree.nameOf(target.first) + " " + target.second;
    } catch (SDORuntimeException& e) {
      // The function name is appended after the message, as quoted by the exception.
      result =
          std::string(e.getClassName()) + ": " + e.getMessageText() + " " + e.getFunctionName();
    }
    EXPECT_EQ(result, c.expected) << c.path;
  }
}

// On a miss, selectValueElement names its third argument, the full path, appended directly to the
// message with no separator, and reports the function as "getter".
TEST(PathLocateTest, ValueElementSelectionNamesThePath) {
  const MessageTree tree;
  EXPECT_EQ(selectValueElement(tree["map0"], "item[2]", "p"), tree["d"]);
  try {
    selectValueElement(tree["map0"], "item[9]", "map[1]/item[9]");
    ADD_FAILURE();
  } catch (SDOIndexOutOfRangeException& e) {
    EXPECT_STREQ(e.getMessageText(),
                 "DataObjectImpl::getSDOValue - index out of rangemap[1]/item[9]");
    EXPECT_STREQ(e.getFunctionName(), "\"getter\"");
  }
}

}  // namespace
}  // namespace commonj::sdo

/*
 * Tests TypeImpl on its own, with no factory. The URI and name decide the type enumeration and the
 * data-type flag. The tests also cover aliases, adding properties, and property lookup by paths
 * with selectors and aliases. Inheritance is checked through setBaseType followed by
 * initCompoundProperties, and validateChangeSummary's walk over the property graph is checked on
 * cycles and on nested summaries.
 */
#include <gtest/gtest.h>

#include <string>

#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/propertyimpl.h"
#include "commonj/sdo/typeimpl.h"
#include "sdo/expect_raises.h"

using commonj::sdo::PropertyImpl;
using commonj::sdo::Type;
using commonj::sdo::TypeImpl;

namespace {

const char* const kUri = "urn:test";

// The type enumeration comes from the name only in URI "commonj.sdo".
struct EnumCase {
  const char* uri;
  const char* name;
  // Passed as the constructor's last argument. The kUri Integer rows show that outside commonj.sdo
  // it sets the data flag but not the enumeration.
  bool isDataTypeArgument;
  Type::Types expected;
  bool dataType;
};

class TypeEnumTest : public ::testing::TestWithParam<EnumCase> {};

TEST_P(TypeEnumTest, NameAndUriGiveEnumAndDataFlag) {
  const EnumCase& c = GetParam();
  TypeImpl type(c.uri, c.name, false, false, false, c.isDataTypeArgument);
  EXPECT_EQ(type.getTypeEnum(), c.expected);
  EXPECT_EQ(type.isDataType(), c.dataType);
  // Across every row isDataObjectType is the negation of isDataType, so ChangeSummary and
  // OpenDataObject get their own enumeration value yet count as object types.
  EXPECT_EQ(type.isDataObjectType(), !c.dataType);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TypeEnumTest,
    ::testing::Values(
        EnumCase{"commonj.sdo", "Foo", false, Type::DataObjectType, false},
        EnumCase{"commonj.sdo", "Integer", false, Type::IntegerType, true},
        EnumCase{"commonj.sdo", "URI", false, Type::UriType, true},
        EnumCase{"commonj.sdo", "ChangeSummary", false, Type::ChangeSummaryType, false},
        EnumCase{"commonj.sdo", "OpenDataObject", false, Type::OpenDataObjectType, false},
        EnumCase{kUri, "Integer", false, Type::DataObjectType, false},
        EnumCase{kUri, "Integer", true, Type::DataObjectType, true},
        EnumCase{nullptr, "Thing", false, Type::DataObjectType, false}));

// A null URI reads back as "". With no alias, getAlias(0) gives the name. After one alias, the
// name moves to index 1, just past the aliases. equals treats the null URI and "" as the same.
TEST(TypeTest, NullUriIsEmptyAndAliasesFallBackToName) {
  TypeImpl type(nullptr, "Thing");
  EXPECT_STREQ(type.getURI(), "");
  EXPECT_STREQ(type.getAlias(0), "Thing");
  type.setAlias("Other");
  EXPECT_EQ(type.getAliasCount(), 1u);
  EXPECT_STREQ(type.getAlias(0), "Other");
  EXPECT_STREQ(type.getAlias(1), "Thing");
  EXPECT_TRUE(type.equals(TypeImpl("", "Thing")));
  EXPECT_FALSE(type.equals(TypeImpl("x", "Thing")));
}

// The second addProperty with the same name is ignored, so key stays single-valued and only one
// property exists.
TEST(TypeTest, AddingAnExistingNameKeepsTheFirstProperty) {
  TypeImpl string("commonj.sdo", "String");
  TypeImpl item(kUri, "Item");
  item.addProperty("key", string, false, false, false);
  item.addProperty("key", string, true, true, false);
  EXPECT_EQ(item.getPropertyCount(), 1u);
  EXPECT_EQ(item.getOwnPropertyCount(), 1u);
  EXPECT_FALSE(item.getProperty("key").isMany());
}

// Message {map: Map}, Map {item: Item}, Item {key: String}.
class TypeLookupTest : public ::testing::Test {
 protected:
  TypeLookupTest() {
    item.addProperty("key", string, false, false, false);
    map.addProperty("item", item, true, false, true);
    message.addProperty("map", map, true, false, true);
  }
  TypeImpl string{"commonj.sdo", "String"};
  TypeImpl item{kUri, "Item"};
  TypeImpl map{kUri, "Map"};
  TypeImpl message{kUri, "Message"};
};

// A path walks through property types, as in map/item/key. Selectors like "[1]" and ".0" and a
// trailing "/" still resolve to the property itself. Misses return nullptr from getPropertyImpl
// but throw from getProperty. findPropertyByName does not strip selectors.
TEST_F(TypeLookupTest, PathsSelectorsAndMisses) {
  PropertyImpl* mapProperty = message.getPropertyImpl(0u);
  EXPECT_EQ(message.getPropertyImpl(std::string("map/item")), map.getPropertyImpl(0u));
  EXPECT_EQ(message.getPropertyImpl(std::string("map/item/key")), item.getPropertyImpl(0u));
  for (const char* name : {"map", "map[1]", "map.0", "map/"}) {
    EXPECT_EQ(message.getPropertyImpl(std::string(name)), mapProperty) << name;
  }
  EXPECT_EQ(message.getPropertyImpl(std::string("nothing")), nullptr);
  EXPECT_EQ(message.getPropertyImpl(std::string()), nullptr);
  EXPECT_EQ(message.getPropertyImpl(1u), nullptr);
  EXPECT_EQ(message.findPropertyByName("map[1]"), nullptr);
  EXPECT_SDO_RAISES(SDOPropertyNotFoundException, message.getProperty("nothing"),
                    "Property not found:nothing", "\"getProperty\"");
  EXPECT_SDO_RAISES(SDOPropertyNotFoundException, message.getProperty(5u),
                    "Property not found for index:5", "\"getProperty\"");
  EXPECT_SDO_RAISES(SDOPropertyNotFoundException, message.getPropertyIndex("map[1]"),
                    "Property not found:map[1]", "\"getPropertyIndex\"");
}

// A long path through a type that refers to itself resolves step by step, with aliases and
// selectors on the way.
TEST(TypeLongPathTest, SelfReferringTypeResolvesEveryStep) {
  TypeImpl string("commonj.sdo", "String");
  TypeImpl node(kUri, "Node");
  node.addProperty("next", node, false, false, true);
  node.addProperty("label", string, false, false, false);
  node.getPropertyImpl(0u)->setAlias("n");
  std::string path;
  // 30000 steps alternate "next[1]/" with the alias "n/", giving a path over 200000 characters
  // long that must still resolve.
  for (int step = 0; step < 30000; ++step) path += step % 2 == 0 ? "next[1]/" : "n/";
  EXPECT_EQ(node.getPropertyImpl(path + "label"), node.getPropertyImpl(1u));
  EXPECT_EQ(node.getPropertyImpl(path + "next.0"), node.getPropertyImpl(0u));
  EXPECT_EQ(node.getPropertyImpl(path + "missing"), nullptr);
}

// getProperty accepts the alias, but getPropertyIndex accepts only the real name.
TEST_F(TypeLookupTest, AliasesAndSubstitutionsFindButDoNotIndex) {
  PropertyImpl* key = item.getPropertyImpl(0u);
  key->setAlias("k");
  EXPECT_EQ(&item.getProperty("k"), key);
  EXPECT_EQ(item.getPropertyIndex("key"), 0u);
  EXPECT_SDO_RAISES(SDOPropertyNotFoundException, item.getPropertyIndex("k"),
                    "Property not found:k", "\"getPropertyIndex\"");
}

// D (own x) derives from B (a, b).
class TypeInheritanceTest : public ::testing::Test {
 protected:
  TypeInheritanceTest() {
    base.addProperty("a", string, false, false, false);
    base.addProperty("b", string, false, false, false);
  }
  // Concatenates names in list order, so "abx" means a, b, then x.
  static std::string names(const TypeImpl& type) {
    std::string result;
    for (const PropertyImpl* p : type.getPropertyListReference()) result += p->getName();
    return result;
  }
  TypeImpl string{"commonj.sdo", "String"};
  TypeImpl base{kUri, "B"};
  TypeImpl derived{kUri, "D"};
};

// Inherited properties come before own ones, and getOwnPropertyCount counts only x. Initialising
// derived also initialises base, and derived shares base's property objects.
TEST_F(TypeInheritanceTest, InheritedPropertiesComeFirst) {
  derived.addProperty("x", string, false, false, false);
  derived.setBaseType(&base, false);
  derived.initCompoundProperties();
  EXPECT_EQ(names(derived), "abx");
  EXPECT_EQ(derived.getOwnPropertyCount(), 1u);
  EXPECT_TRUE(base.isInitialised());
  EXPECT_EQ(&derived.getProperty("a"), &base.getProperty("a"));
}

// With the restriction flag set, derived's own a (many-valued) is dropped in favour of base's,
// leaving no own properties.
TEST_F(TypeInheritanceTest, RestrictionReplacesOwnPropertyOfTheSameName) {
  derived.addProperty("a", string, true, false, false);
  derived.setBaseType(&base, true);
  derived.initCompoundProperties();
  EXPECT_EQ(names(derived), "ab");
  EXPECT_EQ(derived.getOwnPropertyCount(), 0u);
  EXPECT_EQ(&derived.getProperty("a"), &base.getProperty("a"));
}

// Open and sequenced flags are copied from the base. A type based on commonj.sdo Integer becomes a
// data type with IntegerType.
TEST_F(TypeInheritanceTest, BaseFlagsAreTakenOver) {
  TypeImpl openBase(kUri, "OpenBase", true, true);
  derived.setBaseType(&openBase, false);
  EXPECT_TRUE(derived.isOpenType());
  EXPECT_TRUE(derived.isSequencedType());
  TypeImpl integer("commonj.sdo", "Integer");
  TypeImpl number(kUri, "Number");
  number.setBaseType(&integer, false);
  EXPECT_TRUE(number.isDataType());
  EXPECT_EQ(number.getTypeEnum(), Type::IntegerType);
}

// A type cannot be its own base, and neither can a type that already has it as base. The message
// is the tab-separated pair of names.
TEST_F(TypeInheritanceTest, ABaseChainCannotContainTheTypeItself) {
  EXPECT_SDO_RAISES(SDOIllegalArgumentException, base.setBaseType(&base, false),
                    "B\tis base type of\tB", "setBaseType");
  derived.setBaseType(&base, false);
  EXPECT_SDO_RAISES(SDOIllegalArgumentException, base.setBaseType(&derived, false),
                    "B\tis base type of\tD", "setBaseType");
}

// Repeating the call gives the same error. The type stays uninitialised, and its count stays at
// its one own property.
TEST_F(TypeInheritanceTest, DataTypeWithPropertiesFailsTheSameWayEachTime) {
  TypeImpl integer("commonj.sdo", "Integer");
  derived.addProperty("x", string, false, false, false);
  derived.setBaseType(&integer, false);
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_SDO_RAISES(SDOUnsupportedOperationException, derived.initCompoundProperties(),
                      "Add property to data type:urn:test D", "\"initCompoundProperties\"");
  }
  EXPECT_FALSE(derived.isInitialised());
  EXPECT_EQ(derived.getPropertyCount(), 1u);
}

// A change-summary type may not reach another one; cycles elsewhere must not hang the walk.
TEST(TypeChangeSummaryTest, WalkTerminatesOnCyclesAndFindsNestedSummaries) {
  TypeImpl root(kUri, "Root");
  TypeImpl left(kUri, "Left");
  TypeImpl right(kUri, "Right");
  root.setChangeSummaryType();
  // Root→Left, Left↔Right, and Right→Right form cycles but contain no nested summary, so the walk
  // must still end.
  root.addProperty("left", left, false, false, true);
  left.addProperty("right", right, false, false, true);
  right.addProperty("left", left, false, false, true);
  right.addProperty("self", right, false, false, true);
  EXPECT_NO_THROW(root.validateChangeSummary());

  TypeImpl nested(kUri, "Nested");
  nested.setChangeSummaryType();
  // Nested is reached only through Right, two steps from root, which shows the walk follows every
  // level.
  right.addProperty("nested", nested, false, false, true);
  EXPECT_SDO_RAISES(SDOUnsupportedOperationException, root.validateChangeSummary(),
                    " Nested change summary type:urn:test Nested", "\"resolve\"");
  // Types that are not change-summary types are not walked at all.
  EXPECT_NO_THROW(left.validateChangeSummary());
}

}  // namespace

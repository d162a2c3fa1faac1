/*
 * Checks PropertyImpl flags, copying, defaults stored as text and read back as other types,
 * substitution lookup through a factory, and DASValues ownership. The fixture's List type is built
 * with its last flag set, and a property of that type reports isMany even when created as
 * single-valued. The constructor's three flags, as the tests use them, are many, read-only and
 * containment.
 */
#include <gtest/gtest.h>

#include <string>

#include "commonj/sdo/DASValues.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/datafactoryimpl.h"
#include "commonj/sdo/propertyimpl.h"
#include "commonj/sdo/typeimpl.h"
#include "sdo/expect_raises.h"

using commonj::sdo::DASValue;
using commonj::sdo::DASValues;
using commonj::sdo::DataFactory;
using commonj::sdo::DataFactoryPtr;
using commonj::sdo::PropertyImpl;
using commonj::sdo::SDODate;
using commonj::sdo::TypeImpl;

namespace {

const char* const kUri = "urn:test";

class PropertyTest : public ::testing::Test {
 protected:
  TypeImpl string{"commonj.sdo", "String"};
  TypeImpl longType{"commonj.sdo", "Long"};
  TypeImpl item{kUri, "Item"};
  TypeImpl list{kUri, "List", false, false, false, false, true};
};

TEST_F(PropertyTest, FlagsAndReferenceDerivation) {
  // A non-contained property of a data-object type counts as a reference, and turning containment
  // on makes it stop being one.
  PropertyImpl reference(item, "next", item, false, false, false);
  EXPECT_TRUE(reference.isReference());
  reference.setContainment(true);
  EXPECT_TRUE(reference.isContainment());
  EXPECT_FALSE(reference.isReference());

  PropertyImpl text(item, "key", string, false, true, false);
  EXPECT_FALSE(text.isReference());
  text.setContainment(true);
  // String is a data type, so the request to turn containment on is not stored.
  EXPECT_FALSE(text.isContainment());
  // Only turning containment on is ignored for a data type; turning it off is stored.
  PropertyImpl contained(item, "held", string, false, false, true);
  contained.setContainment(false);
  EXPECT_FALSE(contained.isContainment());
  EXPECT_FALSE(contained.isReference());
  EXPECT_TRUE(text.isReadOnly());
  EXPECT_EQ(text.getTypeEnum(), TypeImpl::StringType);
  EXPECT_EQ(&text.getContainingType(), &item);
  EXPECT_EQ(text.getOpposite(), nullptr);

  PropertyImpl elements(item, "elements", list, false, false, true);
  EXPECT_TRUE(elements.isMany());
}

TEST_F(PropertyTest, CopyKeepsShapeButNotDefaultsOrAliases) {
  // The copy keeps name, many and read-only but loses the alias and the default. getAlias(0) then
  // falls back to the property name.
  PropertyImpl original(item, "key", string, true, true, false);
  original.setAlias("k");
  original.setDefault("x");
  PropertyImpl copy(original);
  EXPECT_STREQ(copy.getName(), "key");
  EXPECT_TRUE(copy.isMany());
  EXPECT_TRUE(copy.isReadOnly());
  EXPECT_EQ(copy.getAliasCount(), 0u);
  EXPECT_STREQ(copy.getAlias(0), "key");
  EXPECT_FALSE(copy.isDefaulted());
}

TEST_F(PropertyTest, TextDefaultOfTrue) {
  PropertyImpl key(item, "key", string, false, false, false);
  // The boolean is stored as the text "true", four characters long. A zero-length buffer gets
  // nothing written, and a byte read capped at 3 gives "tru".
  key.setDefault(true);
  EXPECT_TRUE(key.isDefaulted());
  EXPECT_EQ(key.getDefaultLength(), 4u);
  EXPECT_TRUE(key.getBooleanDefault());
  EXPECT_STREQ(key.getCStringDefault(), "true");
  wchar_t wide[8] = {};
  EXPECT_EQ(key.getStringDefault(wide, 0), 4u);
  EXPECT_EQ(wide[0], 0);
  // Without a buffer nothing is written and the default's length comes back.
  EXPECT_EQ(key.getStringDefault(nullptr, 8), 4u);
  EXPECT_EQ(key.getBytesDefault(static_cast<char*>(nullptr), 8), 4u);
  EXPECT_EQ(key.getStringDefault(wide, 8), 4u);
  EXPECT_EQ(std::wstring(wide), L"true");
  std::string bytes;
  EXPECT_EQ(key.getBytesDefault(bytes, 3), 3u);
  EXPECT_EQ(bytes, "tru");
}

TEST_F(PropertyTest, RefusedDefaultLeavesNoDefault) {
  PropertyImpl key(item, "key", string, false, false, false);
  // The failed conversion leaves the property undefaulted, so the getters return "" and false.
  EXPECT_SDO_RAISES(SDOInvalidConversionException, key.setDefault(1.5F),
                    "Cannot set Float on object of type:String", "\"setFloat\"");
  EXPECT_FALSE(key.isDefaulted());
  EXPECT_STREQ(key.getCStringDefault(), "");
  EXPECT_FALSE(key.getBooleanDefault());
}

TEST_F(PropertyTest, LongDefaultFromNarrowText) {
  PropertyImpl count(item, "count", longType, false, false, false);
  // Reads 0 before any default is set. After "-12" the stored length is 8, not the text length of
  // 3, and the value converts both ways. Setting 2 to the power 40 then reads back as
  // "1099511627776".
  EXPECT_EQ(count.getLongDefault(), 0);
  count.setDefault("-12");
  EXPECT_EQ(count.getDefaultLength(), 8u);
  EXPECT_EQ(count.getLongDefault(), -12);
  EXPECT_EQ(count.getIntegerDefault(), -12);
  EXPECT_STREQ(count.getCStringDefault(), "-12");
  count.setDefault(static_cast<long long>(1) << 40);
  EXPECT_STREQ(count.getCStringDefault(), "1099511627776");
  count.setDefault(SDODate(9));
  EXPECT_EQ(count.getDateDefault().getTime(), 9);
}

TEST_F(PropertyTest, SubstitutionsTakeTheFactorysTypes) {
  DataFactoryPtr factory = DataFactory::getDataFactory();
  factory->addType(kUri, "Item");
  PropertyImpl key(item, "key", string, false, false, false);
  // Each substitution is stored as the factory's type with the same URI and name. So "ghost"
  // resolves to the factory's Item, and "stranger", whose type the factory lacks, resolves to
  // null.
  key.setSubstitution(factory, "entry", factory->getType(kUri, "Item"));
  key.setSubstitution(factory, "ghost", item);  // same URI and name as the factory's Item
  key.setSubstitution(factory, "stranger", TypeImpl(kUri, "Unknown"));
  EXPECT_EQ(key.getSubstitutionCount(), 3u);
  EXPECT_EQ(key.getSubstitutionType(0u), &factory->getType(kUri, "Item"));
  EXPECT_EQ(key.getSubstitutionType("ghost"), &factory->getType(kUri, "Item"));
  EXPECT_EQ(key.getSubstitutionType("stranger"), nullptr);
  // Past the end, the type lookup returns null, while the name lookup throws.
  EXPECT_EQ(key.getSubstitutionType(3u), nullptr);
  EXPECT_STREQ(key.getSubstitutionName(1), "ghost");
  EXPECT_TRUE(key.answersTo("entry"));
  EXPECT_SDO_RAISES(SDOIndexOutOfRangeException, key.getSubstitutionName(3), "index out of range",
                    "\"getSubstitutionName\"");
}

// Counts live values so the tests see every destruction.
struct CountedValue : DASValue {
  explicit CountedValue(int& live) : live(live) { ++live; }
  ~CountedValue() override { --live; }
  int& live;
};

TEST(DASValuesTest, ReplacingDestroysTheOldValueAndTheMapOwnsTheRest) {
  int live = 0;
  {
    DASValues values;
    auto* first = new CountedValue(live);
    // Setting the same pointer again keeps it, but replacing it with another value destroys the
    // old one at once.
    values.setDASValue("v", first);
    values.setDASValue("v", first);  // the same value again: kept
    EXPECT_EQ(live, 1);
    auto* second = new CountedValue(live);
    values.setDASValue("v", second);
    EXPECT_EQ(live, 1);
    EXPECT_EQ(values.getDASValue("v"), second);
    EXPECT_EQ(values.getDASValue("other"), nullptr);
    values.setDASValue("w", new CountedValue(live));
    // The copy receives none of the values. Only the original owns v and w, and its destructor
    // leaves the counter at 0.
    DASValues copy(values);
    EXPECT_EQ(copy.getDASValue("v"), nullptr);
    EXPECT_EQ(live, 2);
  }
  EXPECT_EQ(live, 0);
}

}  // namespace

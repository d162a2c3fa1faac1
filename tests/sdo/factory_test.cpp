/*
 * Tests the data factory: the built-in commonj.sdo types, adding client types and properties,
 * completing pending types through resolvePending or create, type and property aliases,
 * change-summary marks, base types, substitutes, defaults, DAS values, printing, cloning, and the
 * overloads that forward to the main forms. The fixture takes a new factory and fills it with the
 * three message types. It casts down to DataFactoryImpl to read TypeImpl state, such as whether a
 * type is initialised, that the public interface does not show. Failures are checked with
 * EXPECT_SDO_RAISES for the class, the exact description and the function text, including whether
 * that text is quoted.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/TypeList.h"
#include "commonj/sdo/datafactoryimpl.h"
#include "commonj/sdo/propertyimpl.h"
#include "commonj/sdo/typeimpl.h"
#include "sdo/expect_raises.h"
#include "ws/MessageTypes.h"

using commonj::sdo::DASValue;
using commonj::sdo::DataFactory;
using commonj::sdo::DataFactoryImpl;
using commonj::sdo::DataFactoryPtr;
using commonj::sdo::PropertyImpl;
using commonj::sdo::Type;
using commonj::sdo::TypeImpl;
using commonj::sdo::TypeListPtr;

namespace {

// Namespace of the client types the fixture defines; kSdo is the namespace of the built-in types.
const char* const kUri = "urn:test";
const char* const kSdo = "commonj.sdo";

// A factory holding the message types: Item {key, type, value: String}, Map {item: Item*},
// Message {map: Map*}, as the expiration query defines them.
class FactoryTest : public ::testing::Test {
 protected:
  // Each test gets its own factory, so the built-in count is 17 there and 20 once Item, Map and
  // Message are added.
  FactoryTest() : factory(DataFactory::getDataFactory()) {
    tarn::ws::defineMessageTypes(*factory, kUri);
  }
  // Assumes getDataFactory returns a DataFactoryImpl, which is needed to reach getTypeImpl.
  DataFactoryImpl& impl() { return static_cast<DataFactoryImpl&>(*factory); }
  TypeImpl& type(const char* name) { return impl().getTypeImpl(kUri, name); }

  DataFactoryPtr factory;
};

TEST(FactoryBuiltInTest, BuiltInTypesInKeyOrder) {
  DataFactoryPtr factory = DataFactory::getDataFactory();
  const Type& string = factory->getType(kSdo, "String");
  EXPECT_TRUE(string.isDataType());
  EXPECT_EQ(string.getTypeEnum(), Type::StringType);
  TypeListPtr types = factory->getTypes();
  // The 17 built-in types come back in key order, BigDecimal first and URI last; indexing one past
  // the end yields null rather than throwing.
  ASSERT_EQ(types->size(), 17u);
  EXPECT_STREQ((*types)[0]->getName(), "BigDecimal");
  EXPECT_STREQ((*types)[16]->getName(), "URI");
  EXPECT_EQ((*types)[17], nullptr);
  const Type& open = factory->getType(kSdo, "OpenDataObject");
  EXPECT_TRUE(open.isOpenType());
  EXPECT_TRUE(open.isSequencedType());
  EXPECT_FALSE(factory->getType(kSdo, "ChangeSummary").isDataType());
  // The description is "Type not found :" + uri + " " + name. A null uri adds nothing, which gives
  // "Type not found : Foo" below.
  EXPECT_SDO_RAISES(SDOTypeNotFoundException, factory->getType(kSdo, "Foo"),
                    "Type not found :commonj.sdo Foo", "\"getType\"");
  EXPECT_SDO_RAISES(SDOTypeNotFoundException, factory->getType(nullptr, "Foo"),
                    "Type not found : Foo", "\"getType\"");
}

TEST_F(FactoryTest, AddTypeTwiceKeepsTheFirst) {
  // Adding an existing name keeps the first definition: the true flags are ignored, Item stays
  // neither open nor abstract, and the count stays 20.
  factory->addType(kUri, "Item", true, true, true, true);
  const Type& item = factory->getType(kUri, "Item");
  EXPECT_FALSE(item.isOpenType());
  EXPECT_FALSE(item.isAbstractType());
  EXPECT_EQ(factory->getTypes()->size(), 20u);
  // An empty name is refused; this function text carries no quotes.
  EXPECT_SDO_RAISES(SDOIllegalArgumentException, factory->addType(kUri, ""), " Type has empty name",
                    "DataFactory::addType");
}

TEST_F(FactoryTest, CompletionMergesAndThenRefusesNewProperties) {
  commonj::sdo::DataObjectPtr message = factory->create(kUri, "Message");
  ASSERT_NE(static_cast<commonj::sdo::DataObject*>(message), nullptr);
  EXPECT_TRUE(message->getType().equals(type("Message")));
  // Every pending type is completed, not only the one created.
  for (const char* name : {"Message", "Map", "Item"}) {
    EXPECT_TRUE(type(name).isInitialised()) << name;
  }
  // The built-in String type is completed along with the client types.
  EXPECT_TRUE(impl().getTypeImpl(kSdo, "String").isInitialised());
  // Item's first property is not containment, while Map's item property is.
  EXPECT_TRUE(type("Item").getPropertyImpl(0u)->isContainment() == false);
  EXPECT_TRUE(type("Map").getProperty("item").isContainment());
  // Message is completed after create, so adding a property to it is refused.
  EXPECT_SDO_RAISES(SDOUnsupportedOperationException,
                    factory->addPropertyToType(kUri, "Message", "extra", kSdo, "String"),
                    "Adding Properties after type completed", "\"DataFactory::addPropertyToType\"");
  // Types added later are pending again and accept properties until the next completion.
  factory->addType(kUri, "Late");
  factory->addPropertyToType(kUri, "Late", "note", kSdo, "String");
  // The new property is accepted, but Late stays pending until resolvePending runs.
  EXPECT_FALSE(type("Late").isInitialised());
  factory->resolvePending();
  EXPECT_TRUE(type("Late").isInitialised());
}

TEST_F(FactoryTest, CreateRefusesUnknownAndAbstractTypes) {
  // The unknown type is reported with create's own message: "Instantiation of unknown type :" +
  // uri + " " + name.
  EXPECT_SDO_RAISES(SDOTypeNotFoundException, factory->create(kUri, "Nothing"),
                    "Instantiation of unknown type :urn:test Nothing", "\"create\"");
  // The failed create above still completed the pending types.
  EXPECT_TRUE(type("Message").isInitialised());
  // The third flag marks Shape abstract, so create refuses to instantiate it.
  factory->addType(kUri, "Shape", false, false, true);
  EXPECT_SDO_RAISES(SDOUnsupportedOperationException, factory->create(kUri, "Shape"),
                    "Instantiation of abstract type :urn:test Shape", "\"create\"");
  factory->addType(kUri, "Pending");  // the Type/Property shortcut applies while types are pending
  // This failure comes from getTypeImpl with its lookup message, not from create.
  EXPECT_SDO_RAISES(SDOTypeNotFoundException, factory->create(kSdo, "Type"),
                    "Type not found :commonj.sdo Type", "\"getTypeImpl\"");
}

TEST_F(FactoryTest, ShortFormSkipsUnknownPropertyTypeMainFormRaises) {
  // The short form skips an unknown property type without raising: Item keeps only key, type and
  // value.
  factory->addPropertyToType(kUri, "Item", "when", kSdo, "Moment");
  EXPECT_EQ(type("Item").getPropertyCount(), 3u);
  // The form with explicit flags raises instead; its description uses ": " where getType uses "
  // :".
  EXPECT_SDO_RAISES(
      SDOTypeNotFoundException,
      factory->addPropertyToType(kUri, "Item", "when", kSdo, "Moment", false, false, false),
      "Type not found: commonj.sdo Moment", "\"addPropertyToType\"");
  EXPECT_SDO_RAISES(SDOTypeNotFoundException,
                    factory->addPropertyToType(kUri, "Nothing", "x", kSdo, "String"),
                    "Type not found: urn:test Nothing", "\"addPropertyToType\"");
  EXPECT_SDO_RAISES(SDOIllegalArgumentException,
                    factory->addPropertyToType(kUri, "Item", "", kSdo, "String"),
                    " Property has an empty name", "addPropertyToType");
  // A null type name gets the same message as an empty one.
  EXPECT_SDO_RAISES(SDOIllegalArgumentException,
                    factory->addPropertyToType(kUri, nullptr, "x", kSdo, "String"),
                    " Type has empty name", "DataFactory::addPropertyToType");
  // Data types take no properties; both types are named as uri#name.
  EXPECT_SDO_RAISES(SDOIllegalArgumentException,
                    factory->addPropertyToType(kSdo, "Integer", "x", kSdo, "String"),
                    "Cannot add property x of type commonj.sdo#String to this data type "
                    "commonj.sdo#Integer",
                    "\"addPropertyToType\"");
}

TEST_F(FactoryTest, ShortFormsDeriveContainmentFromThePropertyType) {
  // Both properties are typed by data object types, so the short forms make them containment; key,
  // a String, is not containment. Properties are not read-only by default.
  factory->addPropertyToType(kUri, "Item", "child", kUri, "Map");
  factory->addPropertyToType(type("Item"), "sibling", type("Item"));
  const PropertyImpl& child = *type("Item").findPropertyByName("child");
  EXPECT_TRUE(child.isContainment());
  EXPECT_FALSE(child.isReadOnly());
  EXPECT_TRUE(type("Item").findPropertyByName("sibling")->isContainment());
  EXPECT_FALSE(type("Item").findPropertyByName("key")->isContainment());
}

TEST_F(FactoryTest, TypeAliasesAreFoundButNotListedOrUsedAsContainers) {
  factory->setAlias(kUri, "Item", "Entry");
  // Aliasing an unknown type is silently ignored.
  factory->setAlias(kUri, "Nothing", "Ghost");  // unknown type: ignored
  EXPECT_EQ(&factory->getType(kUri, "Entry"), &factory->getType(kUri, "Item"));
  EXPECT_STREQ(factory->getType(kUri, "Item").getAlias(0), "Entry");
  // An alias is found by getType but is not listed among the types.
  EXPECT_EQ(factory->getTypes()->size(), 20u);
  // The form with explicit flags does not resolve the alias and raises.
  EXPECT_SDO_RAISES(
      SDOTypeNotFoundException,
      factory->addPropertyToType(kUri, "Entry", "x", kSdo, "String", false, false, false),
      "Type not found: urn:test Entry", "\"addPropertyToType\"");
  // Adding a type under an alias name counts as adding an existing type, so the count stays 20.
  factory->addType(kUri, "Entry");  // the alias already names a type
  EXPECT_EQ(factory->getTypes()->size(), 20u);
  factory->setAlias(kUri, "Item", "key", "name");
  // A property alias for an unknown property is ignored, but one on an unknown type raises from
  // getTypeImpl.
  factory->setAlias(kUri, "Item", "nothing", "ignored");
  EXPECT_EQ(&factory->getType(kUri, "Item").getProperty("name"),
            &factory->getType(kUri, "Item").getProperty("key"));
  EXPECT_SDO_RAISES(SDOTypeNotFoundException, factory->setAlias(kUri, "Nothing", "key", "k"),
                    "Type not found :urn:test Nothing", "\"getTypeImpl\"");
}

// Change-summary marks: accepted unless reachable from a type accepted earlier. Item and
// Map refer to each other here, so the reachability walk meets a cycle.
TEST_F(FactoryTest, ChangeSummaryMarksAndReachabilityOnACycle) {
  // Makes Item refer back to Map without containment, which closes the cycle.
  factory->addPropertyToType(kUri, "Item", "owner", kUri, "Map", false, false, false);
  factory->addType(kUri, "Log");
  // A ChangeSummary property marks the type and adds no property named summary.
  factory->addPropertyToType(kUri, "Message", "summary", kSdo, "ChangeSummary");
  EXPECT_TRUE(type("Message").isChangeSummaryType());
  EXPECT_EQ(type("Message").findPropertyByName("summary"), nullptr);
  // Item is reachable from Message, which was marked earlier, so this mark is dropped silently.
  // Log is unrelated, so its mark is accepted.
  factory->addPropertyToType(kUri, "Item", "summary", kSdo, "ChangeSummary");
  EXPECT_FALSE(type("Item").isChangeSummaryType());
  factory->addPropertyToType(kUri, "Log", "summary", kSdo, "ChangeSummary");
  EXPECT_TRUE(type("Log").isChangeSummaryType());
  // Message reaches Map and Item, which refer to each other: completion ends and passes.
  EXPECT_NO_THROW(factory->resolvePending());
  // After completion, adding another change summary is refused.
  EXPECT_SDO_RAISES(SDOUnsupportedOperationException,
                    factory->addPropertyToType(kUri, "Log", "again", kSdo, "ChangeSummary"),
                    "Adding Change Summary after type completed",
                    "\"DataFactory::checkForValidChangeSummary\"");
}

TEST_F(FactoryTest, NestedChangeSummaryStopsCompletionAndStaysPending) {
  factory->addType(kUri, "Inner");
  factory->addPropertyToType(kUri, "Inner", "summary", kSdo, "ChangeSummary");
  factory->addPropertyToType(kUri, "Message", "summary", kSdo, "ChangeSummary");
  // Message now reaches the marked type Inner through Map and Item.
  factory->addPropertyToType(kUri, "Item", "inner", kUri, "Inner");
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The failed completion leaves the types pending, so the second attempt raises the same error.
    EXPECT_SDO_RAISES(SDOUnsupportedOperationException, factory->resolvePending(),
                      " Nested change summary type:urn:test Inner", "\"resolve\"");
  }
}

TEST_F(FactoryTest, BaseTypesThroughTheFactory) {
  factory->addType(kUri, "Special");
  factory->addPropertyToType(kUri, "Special", "extra", kSdo, "String");
  factory->setBaseType(kUri, "Special", kUri, "Item");
  factory->resolvePending();
  // Special inherits Item's three properties first, which puts its own extra at index 3.
  EXPECT_EQ(type("Special").getPropertyCount(), 4u);
  EXPECT_EQ(type("Special").getPropertyIndex("extra"), 3u);
  // An unknown base type or an unknown derived type both raise from setBaseType.
  EXPECT_SDO_RAISES(SDOTypeNotFoundException,
                    factory->setBaseType(kUri, "Special", kUri, "Nothing"),
                    "Type not found :urn:test Nothing", "\"setBaseType\"");
  EXPECT_SDO_RAISES(SDOTypeNotFoundException, factory->setBaseType(kUri, "Nothing", kUri, "Item"),
                    "Type not found :urn:test Nothing", "\"setBaseType\"");
}

TEST_F(FactoryTest, OppositesAreRefused) {
  // setOpposite is refused even with empty property names.
  EXPECT_SDO_RAISES(SDOUnsupportedOperationException,
                    factory->setOpposite(type("Item"), "key", type("Map"), "item"),
                    " Not implemented", "\"setOpposite\"");
  EXPECT_SDO_RAISES(SDOUnsupportedOperationException,
                    factory->setOpposite(type("Item"), std::string(), type("Item"), std::string()),
                    " Not implemented", "\"setOpposite\"");
}

TEST_F(FactoryTest, SubstitutesDefaultsAndDasValues) {
  factory->setPropertySubstitute(type("Map"), "item", "entry", type("Item"));
  // The substitute name resolves to the same property object as item.
  EXPECT_EQ(&type("Map").getProperty("entry"), &type("Map").getProperty("item"));
  EXPECT_SDO_RAISES(SDOTypeNotFoundException,
                    factory->setPropertySubstitute(kUri, "Nothing", "item", "e", kUri, "Item"),
                    "Type not found :urn:test Nothing", "\"setPropertySubstitute\"");
  // The unknown substitute type is reported by getType with that function's text.
  EXPECT_SDO_RAISES(SDOTypeNotFoundException,
                    factory->setPropertySubstitute(kUri, "Map", "none", "e", kUri, "Nothing"),
                    "Type not found :urn:test Nothing", "\"getType\"");

  factory->setDefault(type("Item"), "value", "none");
  // Stored as a long and read back as the integer 42.
  factory->setDefault(kUri, "Item", "key", 42L);
  factory->setDefault(kUri, "Nothing", "key", true);  // unknown type: ignored
  EXPECT_STREQ(type("Item").getProperty("value").getCStringDefault(), "none");
  EXPECT_EQ(type("Item").getProperty("key").getIntegerDefault(), 42);

  // Allocated with new and not deleted here, unlike the stack value below, which is never stored.
  auto* typeValue = new DASValue();
  auto* propertyValue = new DASValue();
  factory->setDASValue(type("Item"), "tag", typeValue);
  factory->setDASValue(kUri, "Item", "key", "tag", propertyValue);
  EXPECT_EQ(factory->getDASValue(kUri, "Item", "tag"), typeValue);
  EXPECT_EQ(factory->getDASValue(type("Item"), "key", "tag"), propertyValue);
  // A property without a value under this name yields null.
  EXPECT_EQ(factory->getDASValue(kUri, "Item", "value", "tag"), nullptr);
  DASValue unstored;
  // An unknown property is ignored, so nothing is stored and the lookup gives null.
  factory->setDASValue(kUri, "Item", "nothing", "tag", &unstored);  // not stored: stays ours
  EXPECT_EQ(factory->getDASValue(kUri, "Item", "nothing", "tag"), nullptr);
}

TEST_F(FactoryTest, PrintSelfListsTypesAndProperties) {
  std::ostringstream out;
  factory->printSelf(out);
  const std::string text = out.str();
  // Each type prints as "Type: uri#name isOpen: n isSequenced: n", followed by its properties,
  // each on a tab-indented line.
  EXPECT_NE(text.find("Type: commonj.sdo#OpenDataObject isOpen: 1 isSequenced: 1\n"),
            std::string::npos);
  EXPECT_NE(text.find("Type: urn:test#Item isOpen: 0 isSequenced: 0\n"
                      "\tProperty: key type: commonj.sdo#String isMany: 0\n"),
            std::string::npos);
  EXPECT_NE(text.find("\tProperty: item type: urn:test#Item isMany: 1\n"), std::string::npos);
}

TEST_F(FactoryTest, CloneCopiesTypesPropertiesAndAliases) {
  factory->setAlias(kUri, "Item", "Entry");
  factory->setAlias(kUri, "Item", "key", "k");
  static_cast<DataFactoryImpl&>(*factory).setRootName("root");
  // The clone carries over the root name along with the types.
  DataFactoryPtr copy = factory->clone();
  auto& copyImpl = static_cast<DataFactoryImpl&>(*copy);
  EXPECT_EQ(copyImpl.getRootName(), "root");
  const Type& item = copy->getType(kUri, "Item");
  // The alias keys themselves are not carried over.
  EXPECT_THROW(copy->getType(kUri, "Entry"), SDOTypeNotFoundException);
  EXPECT_NE(&item, &factory->getType(kUri, "Item"));
  EXPECT_STREQ(item.getName(), "Item");
  // Visited once under its key and once under its alias key: the alias is added twice.
  EXPECT_EQ(item.getAliasCount(), 2u);
  EXPECT_EQ(&item.getProperty("k"), &item.getProperty("key"));
  EXPECT_TRUE(copy->getType(kUri, "Map").getProperty("item").isMany());
  // The clone's property types point at the clone's own Item, not the original's.
  EXPECT_EQ(&copy->getType(kUri, "Map").getProperty("item").getType(), &item);
  std::ostringstream original, cloned;
  factory->printSelf(original);
  copy->printSelf(cloned);
  // Only the built-in names' own flags come along (OpenDataObject is plain in the copy); the
  // client types print the same.
  const auto clientTypes = [](const std::string& text) { return text.substr(text.find("urn:")); };
  // Compares from the first "urn:" onward, where the client types begin.
  EXPECT_EQ(clientTypes(original.str()), clientTypes(cloned.str()));
  EXPECT_FALSE(copy->getType(kSdo, "OpenDataObject").isOpenType());
}

}  // namespace

namespace {

// Every forwarding form reaches its main form with the same meaning.
TEST_F(FactoryTest, StringAndTypeFormsForwardToTheMainForms) {
  // Uses the std::string and Type& overloads, which must behave like the const char* main forms.
  const std::string uri = kUri, sdo = kSdo, string = "String", item = "Item";
  const Type& itemType = factory->getType(uri, item);
  const Type& stringType = factory->getType(sdo, string);
  // The second flag makes Extra open.
  factory->addType(uri, std::string("Extra"), false, true);
  EXPECT_TRUE(factory->getType(uri, "Extra").isOpenType());

  // Without flags, the forms make a property containment exactly when its type is a data object
  // type. p22 is a String, so it is not.
  factory->addPropertyToType(itemType, std::string("p22"), sdo, string);
  factory->addPropertyToType(itemType, std::string("p24"), itemType, true);
  factory->addPropertyToType(uri, item, std::string("p26"), itemType);
  factory->addPropertyToType(uri, item, std::string("p28"), uri, item);
  // The forms with flags take many, read-only and containment as given. p34 is typed by Item yet
  // stays non-containment.
  factory->addPropertyToType(itemType, std::string("p30"), sdo, string, true, true, false);
  factory->addPropertyToType(itemType, std::string("p32"), stringType, false, true, false);
  factory->addPropertyToType(uri, item, std::string("p34"), itemType, false, false, false);
  factory->addPropertyToType(uri, item, std::string("p36"), uri, item, true, false, true);
  struct Expected {
    const char* name;
    const char* type;
    bool many, readOnly, containment;
  };
  for (const Expected& e :
       {Expected{"p22", "String", false, false, false}, Expected{"p24", "Item", true, false, true},
        Expected{"p26", "Item", false, false, true}, Expected{"p28", "Item", false, false, true},
        Expected{"p30", "String", true, true, false}, Expected{"p32", "String", false, true, false},
        Expected{"p34", "Item", false, false, false}, Expected{"p36", "Item", true, false, true}}) {
    SCOPED_TRACE(e.name);
    const PropertyImpl* p = type("Item").findPropertyByName(e.name);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->getType().getName(), e.type);
    EXPECT_EQ(p->isMany(), e.many);
    EXPECT_EQ(p->isReadOnly(), e.readOnly);
    EXPECT_EQ(p->isContainment(), e.containment);
  }

  factory->setAlias(uri, item, std::string("key"), std::string("k"));
  factory->setAlias(uri, item, std::string("Entry"));
  EXPECT_EQ(&factory->getType(uri, std::string("Entry")), &itemType);
  factory->setDefault(uri, item, std::string("key"), std::string("text"));
  EXPECT_STREQ(itemType.getProperty("k").getCStringDefault(), "text");
  // The length 3 keeps only "byt" of "bytes".
  factory->setDefault(itemType, std::string("value"), "bytes", 3u);
  EXPECT_STREQ(itemType.getProperty("value").getCStringDefault(), "byt");
  factory->setDefault(itemType, "type", L'x');
  // A character stored in a text type is written as its code, like any integer.
  EXPECT_STREQ(itemType.getProperty("type").getCStringDefault(), "120");
  factory->setPropertySubstitute(uri, std::string("Map"), std::string("item"), std::string("entry"),
                                 uri, item);
  EXPECT_STREQ(type("Map").getPropertyImpl(0u)->getSubstitutionName(0), "entry");
  // The Type& form of setBaseType matches the string form, and getBaseType returns the same Item
  // object.
  factory->setBaseType(factory->getType(uri, "Extra"), itemType);
  EXPECT_EQ(factory->getType(uri, "Extra").getBaseType(), &itemType);

  auto* value = new DASValue();
  factory->setDASValue(uri, item, std::string("key"), std::string("v"), value);
  EXPECT_EQ(factory->getDASValue(itemType, std::string("key"), std::string("v")), value);
  EXPECT_EQ(factory->getDASValue(uri, item, std::string("key"), std::string("v")), value);
  // generateInterface returns false here, with an empty first argument.
  EXPECT_FALSE(factory->generateInterface(std::string(), std::string("F")));
  // Both the Type& and the string forms of create return an object.
  EXPECT_NE(static_cast<commonj::sdo::DataObject*>(factory->create(itemType)), nullptr);
  EXPECT_NE(static_cast<commonj::sdo::DataObject*>(factory->create(uri, item)), nullptr);
}

}  // namespace

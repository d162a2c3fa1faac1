// Sequences: the order of settings and text items across the ways values are set, the reads
// and writes by entry, and the failures with their function texts.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "commonj/sdo/SDO.h"
#include "sdo/expect_raises.h"
#include "sdo/seq_test_support.h"

namespace commonj::sdo::seqtest {
namespace {

// Each test gets a fresh factory from makeFactory, a Para object (a sequenced type) and that
// object's sequence. SetUp fills them in this order because each step needs the one before.
class SequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    factory = makeFactory();
    para = factory->create(Uri, "Para");
    seq = para->getSequence();
  }

  // One line per entry: "text:<text>" or "<property>[<listIndex>]" (list index for lists).
  std::vector<std::string> entries() {
    std::vector<std::string> lines;
    // size() is read again on every pass, and each entry is classified as a text item, a list
    // setting or a single-valued setting.
    for (unsigned int i = 0; i < seq->size(); ++i) {
      if (seq->isText(i)) {
        lines.push_back(std::string("text:") + seq->getCStringValue(i));
      } else if (seq->getProperty(i).isMany()) {
        lines.push_back(std::string(seq->getProperty(i).getName()) + "[" +
                        std::to_string(seq->getListIndex(i)) + "]");
      } else {
        lines.push_back(seq->getProperty(i).getName());
      }
    }
    return lines;
  }

  DataFactoryPtr factory;
  DataObjectPtr para;
  // The sequence belongs to para. The lifetime test at the end of the file shows that a sequence
  // held after its object is gone reads as empty.
  SequencePtr seq;
};

using Lines = std::vector<std::string>;

// Only sequenced types have a sequence: Item's getSequence gives null. A new sequence is empty and
// points back to its owner.
TEST_F(SequenceTest, OnlySequencedTypesKeepASequence) {
  ASSERT_NE(seq, nullptr);
  EXPECT_EQ(seq->getDataObject(), para);
  EXPECT_EQ(factory->create(Uri, "Item")->getSequence(), nullptr);
  EXPECT_EQ(seq->size(), 0u);
}

// Settings made through the sequence, through list append and through createDataObject are all
// appended in call order. List indices count per property, so the three note values become
// note[0], note[1] and note[2].
TEST_F(SequenceTest, OrderIsKeptAcrossEveryWayOfSettingValues) {
  seq->addCString("title", "T");
  seq->addText("free text");
  para->getList("note").append("n0");
  para->createDataObject("child");
  para->createDataObject("items");
  seq->addInteger("count", 5);
  para->getList("note").append("n1");
  seq->addCString("note", "n2");
  EXPECT_EQ(entries(), (Lines{"title", "text:free text", "note[0]", "child", "items[0]", "count",
                              "note[1]", "note[2]"}));

  // Plain setters do not touch the sequence; createDataObject renews the setting at the end.
  para->setCString("title", "T2");
  // Creating child again removes its old entry and appends a new one, so child moves from position
  // 3 to the end.
  para->createDataObject("child");
  EXPECT_EQ(entries(), (Lines{"title", "text:free text", "note[0]", "items[0]", "count", "note[1]",
                              "note[2]", "child"}));

  // unset removes every setting of the property; remove(i) keeps the value.
  para->unset("note");
  // All three note settings go at once.
  EXPECT_EQ(entries(), (Lines{"title", "text:free text", "items[0]", "count", "child"}));
  seq->remove(0);
  EXPECT_STREQ(para->getCString("title"), "T2");
  EXPECT_EQ(entries(), (Lines{"text:free text", "items[0]", "count", "child"}));
}

// The property index is fetched so the index overload of setDataObject with the update flag can be
// used. Trace: after text a and child comes text b; the second flagged set moves child after b.
TEST_F(SequenceTest, SetDataObjectWithUpdateSequenceRenewsTheSetting) {
  const unsigned int child = para->getPropertyIndex(para->getProperty("child"));
  seq->addText("a");
  para->setDataObject(child, factory->create(Uri, "Item"), true);
  seq->addText("b");
  para->setDataObject(child, factory->create(Uri, "Item"), true);
  EXPECT_EQ(entries(), (Lines{"text:a", "text:b", "child"}));
  // Without the flag the value changes but the sequence stays as it is.
  para->setDataObject(child, factory->create(Uri, "Item"));
  EXPECT_EQ(entries(), (Lines{"text:a", "text:b", "child"}));
}

// Trace: [a, b]; insert count at 1 gives [a, count, b]; insert note at 0 gives [note, a, count,
// b]; an index of 99 appends title; addText at 1 gives [note, c, a, count, b, title].
TEST_F(SequenceTest, InsertPlacesTheSettingBeforeTheEntry) {
  seq->addText("a");
  seq->addText("b");
  seq->insertInteger(1, "count", 4);
  seq->insertCString(0, "note", "n0");
  seq->insertCString(99, "title", "end");
  seq->addText(1, "c");
  EXPECT_EQ(entries(), (Lines{"note[0]", "text:c", "text:a", "count", "text:b", "title"}));
  EXPECT_EQ(para->getInteger("count"), 4);
  EXPECT_STREQ(para->getList("note").getCString(0), "n0");

  // The first argument is the destination and the second is the entry moved. A destination past
  // the end appends. Moving an entry onto itself changes nothing.
  seq->move(0, 5);   // title to the front
  seq->move(99, 1);  // note to the end
  seq->move(2, 2);   // nothing
  EXPECT_EQ(entries(), (Lines{"title", "text:c", "text:a", "count", "text:b", "note[0]"}));
  EXPECT_EQ(seq->getIndex("count"), 3u);
  // A single-valued setting matches whatever list index is asked for.
  EXPECT_EQ(seq->getIndex("count", 7), 3u);
  EXPECT_EQ(seq->getIndex(para->getProperty("note"), 0), 5u);
  // A text item for a position beyond the end is appended.
  EXPECT_TRUE(seq->addText(99, "tail"));
  EXPECT_TRUE(seq->isText(6));
  EXPECT_STREQ(seq->getCStringValue(6), "tail");
}

// Entries read through any typed getter convert the value. Text "12" reads as integer 12, the
// integer 42 reads as text "42", and the text item "7" reads as integer 7. getLength is 3 for the
// wide string and 0 for the integer and text-item entries. A text item gives no data object.
// isText(size()) returns false rather than throwing.
TEST_F(SequenceTest, ValuesByEntry) {
  seq->addCString("title", "12");
  seq->addInteger("count", 42);
  seq->addText("7");
  const wchar_t wide[] = {L'w', L'x', L'y'};
  seq->addString("note", wide, 3);
  DataObjectPtr item = factory->create(Uri, "Item");
  seq->addDataObject("items", item);

  EXPECT_STREQ(seq->getCStringValue(0), "12");
  EXPECT_EQ(seq->getIntegerValue(0), 12);
  EXPECT_EQ(seq->getLongValue(1), 42);
  EXPECT_STREQ(seq->getCStringValue(1), "42");
  EXPECT_EQ(seq->getIntegerValue(2), 7);
  EXPECT_EQ(seq->getTypeEnum(2), Type::TextType);
  EXPECT_EQ(seq->getTypeEnum(1), Type::IntegerType);
  wchar_t buf[4] = {};
  EXPECT_EQ(seq->getStringValue(3, buf, 4), 3u);
  EXPECT_EQ(std::wstring(buf, 3), L"wxy");
  EXPECT_EQ(seq->getLength(3), 3u);
  EXPECT_EQ(seq->getLength(1), 0u);
  EXPECT_EQ(seq->getLength(2), 0u);
  EXPECT_EQ(seq->getDataObjectValue(4), item);
  EXPECT_EQ(seq->getDataObjectValue(2), nullptr);
  EXPECT_EQ(seq->getSDOValue(1).getKind(), SDOValue::IntegerKind);
  EXPECT_FALSE(seq->isText(seq->size()));
  EXPECT_TRUE(seq->isText(2));
}

// Typed setters by entry write the owner's property. The text "10" becomes the integer 10.
TEST_F(SequenceTest, SettersByEntryGoToTheOwner) {
  seq->addInteger("count", 1);
  seq->addText("old");
  seq->addCString("note", "n0");
  seq->setIntegerValue(0, 9);
  EXPECT_EQ(para->getInteger("count"), 9);
  seq->setCStringValue(0, "10");
  EXPECT_EQ(para->getInteger("count"), 10);

  // A text item takes only texts; a null text changes nothing.
  seq->setIntegerValue(1, 5);
  seq->setCStringValue(1, nullptr);
  EXPECT_STREQ(seq->getCStringValue(1), "old");
  seq->setCStringValue(1, "new");
  EXPECT_STREQ(seq->getCStringValue(1), "new");
  EXPECT_TRUE(seq->setText(1, "newer"));
  EXPECT_STREQ(seq->getCStringValue(1), "newer");
  // setText reports failure by returning false, both for a non-text entry and for an index past
  // the end. addText with a null text also returns false.
  EXPECT_FALSE(seq->setText(0, "not a text"));
  EXPECT_FALSE(seq->setText(7, "out of range"));
  EXPECT_FALSE(seq->addText(nullptr));

  // An object setting by entry replaces the owner's value and keeps the entry where it is.
  seq->addDataObject("child", factory->create(Uri, "Item"));
  DataObjectPtr replacement = factory->create(Uri, "Item");
  // Entry 3 is the child setting added just above.
  seq->setDataObjectValue(3, replacement);
  EXPECT_EQ(para->getDataObject("child"), replacement);
  EXPECT_EQ(seq->getDataObjectValue(3), replacement);
  EXPECT_EQ(seq->size(), 4u);

  // A many-valued setting: the owner refuses a single value.
  EXPECT_SDO_RAISES(SDOUnsupportedOperationException, seq->setCStringValue(2, "x"),
                    "Set value not available on many valued property:note",
                    "\"DataObjectImpl::setSDOValue\"");
}

// A second add of a single-valued property throws and leaves the first value. The function text
// differs between add ("add") and insert ("Insert").
TEST_F(SequenceTest, SecondSettingOfASingleValuedPropertyIsRefused) {
  seq->addCString("title", "a");
  EXPECT_SDO_RAISES(SDOUnsupportedOperationException, seq->addCString("title", "b"),
                    "Sequence::add of property which already exists in sequence", "\"add\"");
  EXPECT_SDO_RAISES(SDOUnsupportedOperationException,
                    seq->insertCString(0, para->getProperty("title"), "b"),
                    "Sequence::insert of property which already exists in sequence", "\"Insert\"");
  EXPECT_STREQ(para->getCString("title"), "a");
  // A many-valued property takes one more element and setting each time.
  seq->addCString("note", "n0");
  seq->addCString("note", "n1");
  EXPECT_EQ(entries(), (Lines{"title", "note[0]", "note[1]"}));
  EXPECT_EQ(para->getList("note").size(), 2);
}

// The sequence holds title, one text item and note[0]. Each group of cases expects one exception
// class. Index messages end with the index asked for. getIndex("note", 1) fails because only
// note[0] exists.
TEST_F(SequenceTest, FailuresAndTheirFunctionTexts) {
  seq->addCString("title", "a");
  seq->addText("text");
  seq->addCString("note", "n");
  struct Case {
    const char* name;
    std::function<void()> call;
    std::string message;
    std::string function;
  };
  const std::vector<Case> indexCases = {
      {"getProperty", [&] { seq->getProperty(3); }, "Index out of range:3", "\"Sequence API\""},
      {"typed getter", [&] { seq->getIntegerValue(9); }, "Index out of range:9",
       "\"Sequence API\""},
      {"setter", [&] { seq->setBooleanValue(3, true); }, "Index out of range:3",
       "\"Sequence API\""},
      {"getLength", [&] { seq->getLength(3); }, "Index out of range:3", "\"Sequence API\""},
      {"getTypeEnum", [&] { seq->getTypeEnum(3); }, "Index out of range:3", "\"getTypeEnum\""},
      {"remove", [&] { seq->remove(4); }, "Index out of range:4", "\"Sequence remove\""},
      {"move", [&] { seq->move(0, 3); }, "Index out of range:3", "\"Sequence Move\""},
      {"getIndex", [&] { seq->getIndex("count"); },
       "SequenceImpl::getIndex - property Setting not in sequence", "\"getIndex\""},
      {"getIndex list", [&] { seq->getIndex("note", 1); },
       "SequenceImpl::getIndex - property Setting not in sequence", "\"getIndex\""},
  };
  for (const Case& c : indexCases) {
    SCOPED_TRACE(c.name);
    EXPECT_SDO_RAISES(SDOIndexOutOfRangeException, c.call(), c.message, c.function.c_str());
  }
  const std::vector<Case> unsupportedCases = {
      {"property of text", [&] { seq->getProperty(1); }, "Cannot get property of a text item1",
       "\"getProperty\""},
      {"list index of text", [&] { seq->getListIndex(1); }, "Get list index on text property",
       "\"getListIndex\""},
      {"list index of single", [&] { seq->getListIndex(0); },
       "Get list index on text single valued property", "\"getListIndex\""},
  };
  for (const Case& c : unsupportedCases) {
    SCOPED_TRACE(c.name);
    EXPECT_SDO_RAISES(SDOUnsupportedOperationException, c.call(), c.message, c.function.c_str());
  }
  // addSDOValue names a different function in its message than the typed add and the insert do,
  // which report "getProperty".
  const std::vector<Case> missingCases = {
      {"typed add", [&] { seq->addCString("nosuch", "x"); }, "Cannot find property:nosuch",
       "\"getProperty\""},
      {"object insert", [&] { seq->insertDataObject(0, "nosuch", DataObjectPtr()); },
       "Cannot find property:nosuch", "\"getProperty\""},
      {"value add", [&] { seq->addSDOValue("nosuch", SDOValue(1L)); },
       "Cannot find property:nosuch", "\"SequenceImpl::addSDOValue\""},
  };
  for (const Case& c : missingCases) {
    SCOPED_TRACE(c.name);
    EXPECT_SDO_RAISES(SDOPropertyNotFoundException, c.call(), c.message, c.function.c_str());
  }
  // Nothing above changed the sequence.
  EXPECT_EQ(seq->size(), 3u);

  // Settings whose value is null (title) or unset (note: its list element is gone; child: its
  // object left): the typed reads convert the owner's value by the value conversion rules,
  // which refuse a null or unset value.
  seq->addDataObject("child", factory->create(Uri, "Item"));
  // Each step leaves its setting in the sequence: the child entry loses its object, title becomes
  // null, and note's only element is removed.
  para->getDataObject("child")->detach();
  para->setNull("title");
  para->getList("note").remove(0);
  // Every conversion refusal below ends with this text.
  const std::string refused = " from SDOValue of type: No Such Type";
  const std::vector<Case> conversionCases = {
      {"null text", [&] { seq->getCStringValue(0); }, "Invalid conversion to String" + refused,
       "\"SDODataConverter::convertToSDOString\""},
      {"null integer", [&] { seq->getIntegerValue(0); }, "Invalid conversion to long" + refused,
       "\"SDODataConverter::convertToInteger\""},
      {"null wide text", [&] { seq->getStringValue(0, nullptr, 0); },
       "Invalid conversion to String" + refused, "\"SDODataConverter::convertToString\""},
      {"unset element text", [&] { seq->getCStringValue(2); },
       "Invalid conversion to String" + refused, "\"SDODataConverter::convertToSDOString\""},
      {"unset element bytes", [&] { seq->getBytesValue(2, nullptr, 0); },
       "Invalid conversion to bytes" + refused, "\"SDODataConverter::convertToBytes\""},
      {"unset element date", [&] { seq->getDateValue(2); },
       "Invalid conversion to SDODate" + refused, "\"SDODataConverter::convertToDate\""},
      {"unset object boolean", [&] { seq->getBooleanValue(3); },
       "Invalid conversion to boolean" + refused, "\"SDODataConverter::convertToBoolean\""},
      {"unset object text", [&] { seq->getCStringValue(3); },
       "Invalid conversion to String" + refused, "\"SDODataConverter::convertToSDOString\""},
  };
  for (const Case& c : conversionCases) {
    SCOPED_TRACE(c.name);
    EXPECT_SDO_RAISES(SDOInvalidConversionException, c.call(), c.message, c.function.c_str());
  }
  // getSDOValue does not convert, so it does not throw: it reports NullKind for title and
  // UnsetKind for the note entry.
  EXPECT_EQ(seq->getSDOValue(0).getKind(), SDOValue::NullKind);
  EXPECT_EQ(seq->getSDOValue(2).getKind(), SDOValue::UnsetKind);
}

// Loose is open, so adding an undeclared name creates an open property whose type follows the
// value: Integer for 3, String for the text and Item for the object.
TEST(SequenceOpenTest, NamesDefineOpenPropertiesOfTheValuesKind) {
  DataFactoryPtr factory = makeFactory();
  DataObjectPtr loose = factory->create(Uri, "Loose");
  SequencePtr seq = loose->getSequence();
  seq->addInteger("number", 3);
  seq->addSDOValue("text", SDOValue("hello"));
  seq->addDataObject("item", factory->create(Uri, "Item"));
  ASSERT_EQ(seq->size(), 3u);
  EXPECT_EQ(seq->getTypeEnum(0), Type::IntegerType);
  EXPECT_EQ(loose->getInteger("number"), 3);
  EXPECT_STREQ(loose->getCString("text"), "hello");
  EXPECT_STREQ(seq->getProperty(2).getType().getName(), "Item");
  // unset also takes the setting of an open property away.
  loose->unset("number");
  // Removing number's entry shifts text from position 1 to 0.
  EXPECT_EQ(seq->size(), 2u);
  EXPECT_EQ(seq->getIndex("text"), 0u);
}

// The sequence pointer outlives the object that owns it. printSelf shows the sequence's own count
// of 2 while para is still in scope.
TEST(SequenceLifeTest, ASequenceHeldLongerThanItsObjectIsEmpty) {
  DataFactoryPtr factory = makeFactory();
  SequencePtr seq;
  {
    DataObjectPtr para = factory->create(Uri, "Para");
    seq = para->getSequence();
    seq->addCString("title", "t");
    seq->addText("x");
    std::ostringstream os;
    seq->printSelf(os);
    EXPECT_EQ(os.str(), "RefCountingObjectImpl: reference count = 2\n");
  }
  // Once para's scope has ended, the sequence has no object and no entries. A text item can still
  // be added, but adding a property setting throws "Sequence has no data object".
  EXPECT_EQ(seq->getDataObject(), nullptr);
  EXPECT_EQ(seq->size(), 0u);
  EXPECT_TRUE(seq->addText("still works"));
  EXPECT_SDO_RAISES(SDOUnsupportedOperationException, seq->addCString(0u, "x"),
                    "Sequence has no data object", "\"add\"");
}

}  // namespace
}  // namespace commonj::sdo::seqtest

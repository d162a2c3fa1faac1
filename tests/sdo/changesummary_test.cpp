// Change summaries: what a logging summary records for modified, created and deleted objects
// of its tree, the old values it keeps, its queries and failures, and its life with the root.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commonj/sdo/SDO.h"
#include "sdo/expect_raises.h"
#include "sdo/seq_test_support.h"

namespace commonj::sdo::seqtest {
namespace {

// A Root with name "before", count 1, child (label c) with kids k0 and k1, each holding one
// grandchild, and two items.
class ChangeSummaryTest : public ::testing::Test {
 protected:
  // The tree is built before logging begins, so the summary starts with no records.
  void SetUp() override {
    factory = makeFactory();
    root = factory->create(Uri, "Root");
    root->setCString("name", "before");
    root->setInteger("count", 1);
    child = root->createDataObject("child");
    child->setCString("label", "c");
    for (int k = 0; k < 2; ++k) {
      DataObjectPtr kid = child->createDataObject("kids");
      kid->setCString("label", "k" + std::to_string(k));
      // Each kid gets one grandchild, labelled g0 or g1.
      kid->createDataObject("kids")->setCString("label", "g" + std::to_string(k));
    }
    for (const char* key : {"i0", "i1"}) root->createDataObject("items")->setCString("key", key);
    cs = root->getChangeSummary();
    ASSERT_NE(cs, nullptr);
  }

  // kid() and grandchild() read the lists as they are now. After the child is unset, the child
  // still holds its kids, so these still find them.
  DataObjectPtr kid(int k) { return child->getList("kids")[k]; }
  DataObjectPtr grandchild(int k) { return kid(k)->getList("kids")[0]; }

  // One line per changed object: kind letter (C, D, M) and the object's label, key or type.
  std::vector<std::string> changes() {
    std::vector<std::string> lines;
    ChangedDataObjectList& list = cs->getChangedDataObjects();
    for (unsigned int i = 0; i < list.size(); ++i) {
      // The change type indexes the string, so 1 gives C, 2 gives D and 3 gives M. Any type above
      // 3 would read past the string.
      const char kind = "?CDM"[list.getChangeType(i)];
      DataObjectPtr object = list[i];
      std::string name = object->getType().getName();
      if (object->hasPropertyNamed("label")) name = object->getCString("label");
      // A key overrides a label, and a label overrides the type name. For example, a new item with
      // key "new" is listed as "C new".
      if (object->hasPropertyNamed("key")) name = object->getCString("key");
      lines.push_back(std::string(1, kind) + " " + name);
    }
    return lines;
  }

  DataFactoryPtr factory;
  DataObjectPtr root;
  DataObjectPtr child;
  ChangeSummary* cs = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(ChangeSummaryTest, TheTreeSharesTheRootsSummary) {
  EXPECT_EQ(child->getChangeSummary(), cs);
  EXPECT_EQ(grandchild(1)->getChangeSummary(), cs);
  EXPECT_EQ(root->getChangeSummary("child/kids.0"), cs);
  // A Node made alone has no summary.
  EXPECT_EQ(factory->create(Uri, "Node")->getChangeSummary(), nullptr);
  // Nothing is recorded before logging starts.
  EXPECT_FALSE(cs->isLogging());
  root->setCString("name", "x");
  // Changes made before beginLogging are not recorded.
  EXPECT_FALSE(cs->isModified(root));
  cs->beginLogging();
  EXPECT_TRUE(cs->isLogging());
  cs->endLogging();
  EXPECT_FALSE(cs->isLogging());
  root->setCString("name", "y");
  // Changes made after endLogging are not recorded either.
  EXPECT_FALSE(cs->isModified(root));
}

TEST_F(ChangeSummaryTest, OnlyTheFirstOldValueIsKept) {
  cs->beginLogging();
  root->setCString("name", "a");
  root->setCString("name", "b");
  root->setInteger("count", 2);
  root->setInteger("count", 3);
  child->setCString("label", "c2");
  // After two sets the old value is still "before", the value at the first change.
  EXPECT_STREQ(cs->getOldValue(root, root->getProperty("name")).getCStringValue(), "before");
  EXPECT_EQ(cs->getOldValue(root, root->getProperty("count")).getIntegerValue(), 1);
  // There is one old value per changed property, not one per set: name and count give 2.
  EXPECT_EQ(cs->getOldValues(root).size(), 2u);
  EXPECT_STREQ(cs->getOldValue(child, child->getProperty("label")).getCStringValue(), "c");
  EXPECT_TRUE(cs->isModified(root));
  // Changed objects are listed in the order of their first change.
  EXPECT_EQ(changes(), (Lines{"M Root", "M c2"}));
  // The records stay after logging ends.
  cs->endLogging();
  EXPECT_TRUE(cs->isModified(child));
}

TEST_F(ChangeSummaryTest, OldValuesKeepEveryKindExactly) {
  const char bytes[] = {'a', '\0', 'b'};
  const wchar_t wide[] = {0x263A, L'z'};
  root->setBytes("data", bytes, 3);
  root->setDate("when", SDODate(123456));
  root->setString("name", wide, 2);
  // Set to null before logging, so its old setting is set, null, and reads as integer 0.
  root->setNull("count");
  cs->beginLogging();
  root->setBytes("data", "zz", 2);
  root->setDate("when", SDODate(1));
  root->setCString("name", "narrow");
  root->setInteger("count", 5);
  // flag was never set before logging, so its old setting is unset and reads false.
  root->setBoolean("flag", true);

  struct Case {
    const char* property;
    std::function<void(const Setting&)> check;
  };
  const std::vector<Case> cases = {
      {"data",
       [&](const Setting& s) {
         char buf[8] = {};
         EXPECT_EQ(s.getValue().getKind(), SDOValue::ByteArrayKind);
         // All 3 bytes come back despite the NUL in the middle, so the length comes from the
         // stored length and not from a NUL.
         EXPECT_EQ(s.getBytesValue(buf, 8), 3u);
         EXPECT_EQ(std::string(buf, 3), std::string(bytes, 3));
         EXPECT_EQ(s.getLength(), 3u);
       }},
      {"when",
       [](const Setting& s) {
         EXPECT_EQ(s.getValue().getKind(), SDOValue::DateKind);
         EXPECT_EQ(s.getDateValue().getTime(), 123456);
       }},
      {"name",
       [](const Setting& s) {
         wchar_t buf[4] = {};
         EXPECT_EQ(s.getValue().getKind(), SDOValue::StringKind);
         EXPECT_EQ(s.getStringValue(buf, 4), 2u);
         EXPECT_EQ(buf[0], static_cast<wchar_t>(0x263A));
         EXPECT_EQ(buf[1], L'z');
       }},
      {"count",
       [](const Setting& s) {
         EXPECT_TRUE(s.isSet());
         EXPECT_TRUE(s.isNull());
         EXPECT_EQ(s.getIntegerValue(), 0);
       }},
      {"flag",
       [](const Setting& s) {
         EXPECT_FALSE(s.isSet());
         EXPECT_FALSE(s.getBooleanValue());
       }},
  };
  for (const Case& c : cases) {
    // The trace names the property whose check failed.
    SCOPED_TRACE(c.property);
    const Setting& setting = cs->getOldValue(root, root->getProperty(c.property));
    EXPECT_STREQ(setting.getProperty().getName(), c.property);
    c.check(setting);
  }
}

TEST_F(ChangeSummaryTest, ListElementsAreKeptAsObjects) {
  DataObjectList& items = root->getList("items");
  DataObjectPtr first = items[0];
  DataObjectPtr second = items[1];
  cs->beginLogging();
  // A change to the many-valued items property records each old element as its own setting, with
  // its index.
  root->createDataObject("items");
  const SettingList& old = cs->getOldValues(root);
  ASSERT_EQ(old.size(), 2u);
  EXPECT_EQ(old[0].getDataObjectValue(), first);
  EXPECT_EQ(old[1].getDataObjectValue(), second);
  EXPECT_EQ(old[1].getIndex(), 1u);
}

TEST_F(ChangeSummaryTest, CreatedThenDeletedLeavesNoTrace) {
  // The original child is removed before logging, so unsetting child later records nothing about
  // it.
  root->unset("child");
  cs->beginLogging();
  DataObjectPtr item = root->createDataObject("items");
  EXPECT_TRUE(cs->isCreated(item));
  // Index 2 is the item just added after i0 and i1.
  root->getList("items").remove(2);
  // A subtree made outside and put in: created as a whole, then gone as a whole.
  DataObjectPtr node = factory->create(Uri, "Node");
  DataObjectPtr inner = node->createDataObject("kids");
  root->setDataObject("child", node);
  EXPECT_TRUE(cs->isCreated(node));
  EXPECT_TRUE(cs->isCreated(inner));
  root->unset("child");
  for (const DataObjectPtr& object : {item, node, inner}) {
    EXPECT_FALSE(cs->isCreated(object));
    EXPECT_FALSE(cs->isDeleted(object));
  }
  // Created-then-removed objects leave no record, but Root stays modified because its items and
  // child properties changed.
  EXPECT_EQ(changes(), (Lines{"M Root"}));
}

TEST_F(ChangeSummaryTest, ChangesToCreatedObjectsRecordNothing) {
  cs->beginLogging();
  DataObjectPtr item = root->createDataObject("items");
  // Setting a property on an object created during logging does not mark it modified.
  item->setCString("key", "new");
  EXPECT_TRUE(cs->isCreated(item));
  EXPECT_FALSE(cs->isModified(item));
  EXPECT_EQ(changes(), (Lines{"M Root", "C new"}));
}

TEST_F(ChangeSummaryTest, DeletingASubtreeRecordsEveryContainedObject) {
  cs->beginLogging();
  child->setCString("label", "c-changed");  // modified first: its old values carry over
  root->unset("child");
  // Deleted objects are listed depth first, each before its contents: child, k0, g0, k1, g1.
  EXPECT_EQ(changes(), (Lines{"M Root", "D c-changed", "D k0", "D g0", "D k1", "D g1"}));
  // The earlier modified record becomes a deleted record, and it keeps the old label "c".
  EXPECT_FALSE(cs->isModified(child));
  EXPECT_STREQ(cs->getOldValue(child, child->getProperty("label")).getCStringValue(), "c");
  EXPECT_EQ(cs->getOldValue(root, root->getProperty("child")).getDataObjectValue(), child);

  EXPECT_EQ(cs->getOldContainer(child), root);
  EXPECT_STREQ(cs->getOldContainmentProperty(child).getName(), "child");
  // Old xpaths start at "#/", and list elements add ".index".
  EXPECT_STREQ(cs->getOldXpath(child), "#/child");
  EXPECT_EQ(cs->getOldContainer(kid(1)), child);
  EXPECT_STREQ(cs->getOldContainmentProperty(kid(1)).getName(), "kids");
  EXPECT_STREQ(cs->getOldXpath(kid(1)), "#/child/kids.1");
  EXPECT_STREQ(cs->getOldXpath(grandchild(1)), "#/child/kids.1/kids.0");
  // The root was never deleted, so it has no old xpath. This returns null rather than raising,
  // unlike getOldContainer.
  EXPECT_EQ(cs->getOldXpath(root), nullptr);

  // Deleted objects stay readable through the summary alone.
  child = nullptr;
  cs->endLogging();
  // The test has dropped its own reference, so the summary keeps the deleted objects alive. Index
  // 1 is the child and index 5 is g1.
  EXPECT_STREQ(cs->getChangedDataObjects()[1]->getCString("label"), "c-changed");
  EXPECT_STREQ(cs->getChangedDataObjects()[5]->getCString("label"), "g1");
}

TEST_F(ChangeSummaryTest, DeletedListElementRecordsItsContainer) {
  cs->beginLogging();
  // remove(0) returns the removed element, and the old xpath uses its old position, 0.
  DataObjectPtr item = root->getList("items").remove(0);
  EXPECT_TRUE(cs->isDeleted(item));
  EXPECT_EQ(cs->getOldContainer(item), root);
  EXPECT_STREQ(cs->getOldContainmentProperty(item).getName(), "items");
  EXPECT_STREQ(cs->getOldXpath(item), "#/items.0");
}

TEST_F(ChangeSummaryTest, QueriesWithoutARecordFail) {
  cs->beginLogging();
  root->setCString("name", "x");
  DataObjectPtr item = root->getList("items")[0];
  const char* notIn = "Data object is not in the change summary";
  EXPECT_SDO_RAISES(SDOIndexOutOfRangeException, cs->getOldValue(item, item->getProperty("key")),
                    notIn, "\"(ChangeSummary(getOldValue)\"");
  EXPECT_SDO_RAISES(SDOIndexOutOfRangeException, cs->getOldValues(item), notIn,
                    "\"(ChangeSummary(getOldValues\"");
  // A modified object has old values only for the properties that changed.
  EXPECT_SDO_RAISES(SDOPropertyNotFoundException, cs->getOldValue(root, root->getProperty("count")),
                    "No old value recorded for property:count", "\"(ChangeSummary(getOldValue)\"");
  // A modified object has old values but no old container.
  EXPECT_SDO_RAISES(SDOIndexOutOfRangeException, cs->getOldContainer(root), notIn,
                    "\"(ChangeSummary(getOldContainmentProperty)\"");
  EXPECT_SDO_RAISES(SDOIndexOutOfRangeException, cs->getOldContainmentProperty(root), notIn,
                    "\"(ChangeSummary(getOldContainmentProperty)\"");
  // Only Root has changed, so index 1 is out of range.
  EXPECT_SDO_RAISES(SDOIndexOutOfRangeException, cs->getChangedDataObjects().getChangeType(1),
                    "Invalid index :1", "\"(ChangeSummary)validateIndex\"");
  EXPECT_SDO_RAISES(SDOIndexOutOfRangeException, cs->getChangedDataObjects()[7], "Invalid index :7",
                    "\"(ChangeSummary)validateIndex\"");
  // Root has one old value, name, so [1] is out of range.
  EXPECT_SDO_RAISES(SDOIndexOutOfRangeException, cs->getOldValues(root)[1], "Invalid index :1",
                    "\"SettingList::operator[]\"");
  EXPECT_EQ(cs->getOldXpath(item), nullptr);
  // These two queries return null for an unrecorded object rather than raising.
  EXPECT_EQ(cs->getOldSequence(item), nullptr);
}

TEST_F(ChangeSummaryTest, UndoChangesChangesNothing) {
  cs->beginLogging();
  root->setCString("name", "after");
  root->unset("child");
  // undoChanges leaves the tree and the records as they were, and logging stays on.
  cs->undoChanges();
  EXPECT_STREQ(root->getCString("name"), "after");
  EXPECT_FALSE(root->isSet("child"));
  EXPECT_TRUE(cs->isDeleted(child));
  EXPECT_TRUE(cs->isLogging());
}

TEST_F(ChangeSummaryTest, BeginLoggingAgainStartsAnEmptyLog) {
  cs->beginLogging();
  root->setCString("name", "a");
  root->unset("child");
  // Calling beginLogging while already logging drops every record.
  cs->beginLogging();
  EXPECT_TRUE(cs->isLogging());
  EXPECT_EQ(cs->getChangedDataObjects().size(), 0u);
  EXPECT_FALSE(cs->isModified(root));
  EXPECT_FALSE(cs->isDeleted(child));
  root->setCString("name", "b");
  // The old value is "a", the value when the second beginLogging was called.
  EXPECT_STREQ(cs->getOldValue(root, root->getProperty("name")).getCStringValue(), "a");
}

TEST_F(ChangeSummaryTest, TheSequenceIsCopiedAtTheFirstChange) {
  // unsetAll leaves the sequence holding only what is added next.
  root->unsetAll();
  SequencePtr seq = root->getSequence();
  seq->addCString("name", "n");
  seq->addText("t");
  cs->beginLogging();
  root->setCString("name", "m");
  // This text is added after the copy was taken at the first change, so the copy does not contain
  // it.
  seq->addText("later");
  SequencePtr old = cs->getOldSequence(root);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->size(), 2u);
  EXPECT_STREQ(old->getProperty(0).getName(), "name");
  EXPECT_STREQ(old->getCStringValue(1), "t");
  // The copy belongs to no data object.
  EXPECT_EQ(old->getDataObject(), nullptr);
}

// Old values and the old sequence of an open property outlive the property.
TEST(ChangeSummaryOpenTest, RecordsKeepRemovedOpenProperties) {
  DataFactoryPtr factory = makeFactory();
  DataObjectPtr bag = factory->create(Uri, "Bag");
  // Adding to the sequence creates the open property "extra" on the Bag.
  bag->getSequence()->addCString("extra", "x");
  ChangeSummary* cs = bag->getChangeSummary();
  cs->beginLogging();
  bag->setCString("extra", "y");
  bag->unset("extra");
  EXPECT_FALSE(bag->hasPropertyNamed("extra"));
  const Setting& old = cs->getOldValues(bag)[0];
  EXPECT_STREQ(old.getProperty().getName(), "extra");
  EXPECT_STREQ(old.getCStringValue(), "x");
  SequencePtr oldSequence = cs->getOldSequence(bag);
  ASSERT_EQ(oldSequence->size(), 1u);
  EXPECT_STREQ(oldSequence->getProperty(0).getName(), "extra");
  // Unsetting the open property removed its entry from the live sequence too.
  EXPECT_EQ(bag->getSequence()->size(), 0u);
  // A copy held past its record is emptied: the property copies went with the record.
  cs->beginLogging();
  // beginLogging drops the records, and the copy is emptied with them.
  EXPECT_EQ(oldSequence->size(), 0u);
  EXPECT_SDO_RAISES(SDOIndexOutOfRangeException, oldSequence->getProperty(0),
                    "Index out of range:0", "\"Sequence API\"");
}

// A root changed while logging is released with its tree, and so are the deleted objects its
// summary kept; the root's sequence (held here) shows when the root is gone.
TEST(ChangeSummaryLifeTest, ARootChangedWhileLoggingIsReleased) {
  DataFactoryPtr factory = makeFactory();
  SequencePtr rootSequence;
  SequencePtr oldSequence;
  {
    DataObjectPtr root = factory->create(Uri, "Root");
    rootSequence = root->getSequence();
    DataObjectPtr child = root->createDataObject("child");
    root->setDataObject("link", child->createDataObject("kids"));
    ChangeSummary* cs = root->getChangeSummary();
    cs->beginLogging();
    root->setCString("name", "x");
    root->createDataObject("items");
    root->unset("link");
    root->unset("child");
    EXPECT_TRUE(cs->isModified(root));
    EXPECT_TRUE(cs->isDeleted(child));
    // Root is listed first because its name change was the first change logged.
    EXPECT_EQ(cs->getChangedDataObjects()[0], root);
    oldSequence = cs->getOldSequence(root);
    ASSERT_NE(oldSequence, nullptr);
  }
  // Once the block ends, the root is destroyed and its sequence no longer points to it.
  EXPECT_EQ(rootSequence->getDataObject(), nullptr);
  // The summary's sequence copy, still held here, is empty once the summary is gone.
  EXPECT_EQ(oldSequence->size(), 0u);
}

}  // namespace
}  // namespace commonj::sdo::seqtest

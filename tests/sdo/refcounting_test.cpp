/*
 * Checks the intrusive reference counting of the model's counted classes. Copying, assigning and
 * destroying a RefCountingPointer drive addRef and release on a RefCountingObjectImpl. ProbeImpl
 * writes each addRef and its own deletion into a caller-owned journal, so the tests can check both
 * the counts and the order of these events. The tests also cover the empty pointer's throwing
 * dereference and its null conversion, the printSelf text, copying an implementation object, and
 * the same counting on a factory from DataFactory.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/RefCountingObject.h"
#include "commonj/sdo/RefCountingPointer.h"

namespace commonj::sdo {
namespace {

// A small counted interface standing for the model's counted classes.
class Probe : public RefCountingObject {};

// Records its counting and its deletion in a shared journal.
class ProbeImpl : public RefCountingObjectImpl<Probe> {
 public:
  // The journal is not owned. The destructor writes to it, so it must outlive the object. Each
  // test declares its journal before its pointers, so the pointers are destroyed first.
  ProbeImpl(std::string name, std::vector<std::string>* journal)
      : name(std::move(name)), journal(journal) {}
  // The defaulted copy runs the base copy constructor too. The test at the end of the file expects
  // the copy's count to start at 0 rather than at the source's count.
  ProbeImpl(const ProbeImpl& other) = default;
  // The final journal entry "delete <name>" is how the tests tell that the last release deleted
  // the object.
  ~ProbeImpl() override { journal->push_back("delete " + name); }
  // The entry is written before delegating to the base. Releases are not overridden, so the
  // journal holds only addRefs and the deletion.
  void addRef() override {
    journal->push_back("addRef " + name);
    RefCountingObjectImpl<Probe>::addRef();
  }

 private:
  std::string name;
  std::vector<std::string>* journal;
};

using ProbePtr = RefCountingPointer<Probe>;

// The downcast is valid only for objects created as ProbeImpl. Callers pass a ProbePtr, which
// converts implicitly to Probe*.
int countOf(Probe* probe) { return static_cast<ProbeImpl*>(probe)->getRefCount(); }

// The copy raises the count from 1 to 2. Leaving the copy's scope drops it back to 1 without
// deleting. Leaving the outer scope releases the last reference, which journals "delete a".
TEST(RefCountingTest, CopiesCountAndLastReleaseDeletes) {
  std::vector<std::string> journal;
  {
    ProbePtr first(new ProbeImpl("a", &journal));
    EXPECT_EQ(countOf(first), 1);
    {
      ProbePtr second(first);
      EXPECT_EQ(countOf(first), 2);
    }
    EXPECT_EQ(countOf(first), 1);
    EXPECT_TRUE(journal.back() != "delete a");
  }
  EXPECT_EQ(journal.back(), "delete a");
}

// Self-assignment and assignment from another pointer to the same object must both leave the count
// at 2. Assigning one empty pointer to another keeps it null.
TEST(RefCountingTest, AssigningTheSameObjectLeavesTheCount) {
  std::vector<std::string> journal;
  ProbePtr first(new ProbeImpl("a", &journal));
  ProbePtr second(first);
  first = first;  // NOLINT: self-assignment is the case under test
  EXPECT_EQ(countOf(first), 2);
  first = second;
  EXPECT_EQ(countOf(first), 2);
  ProbePtr empty;
  ProbePtr otherEmpty;
  empty = otherEmpty;
  EXPECT_EQ(static_cast<Probe*>(empty), nullptr);
}

// Clearing the journal drops the construction addRefs. For a = b the expected trace is: b is
// counted first ("addRef b", count 2), then a's only reference is released and a is deleted.
TEST(RefCountingTest, ReassigningTheLastReferenceDeletesAfterCountingTheNewObject) {
  std::vector<std::string> journal;
  ProbePtr a(new ProbeImpl("a", &journal));
  ProbePtr b(new ProbeImpl("b", &journal));
  journal.clear();
  a = b;
  EXPECT_EQ(journal, (std::vector<std::string>{"addRef b", "delete a"}));
  EXPECT_EQ(countOf(b), 2);
}

// On an empty pointer, operator-> and operator* both throw NullPointer, whose what() is
// "NullPointer". Converting to Probe* does not throw and yields nullptr.
TEST(RefCountingTest, EmptyPointerThrowsOnDereferenceAndConvertsToNull) {
  ProbePtr empty;
  try {
    empty->printSelf(std::cout);
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "NullPointer");
  }
  EXPECT_THROW(*empty, NullPointer);
  Probe* raw = empty;
  EXPECT_EQ(raw, nullptr);
  EXPECT_EQ((Probe*)empty, nullptr);
}

TEST(RefCountingTest, PrintSelfWritesTheCount) {
  std::vector<std::string> journal;
  ProbePtr first(new ProbeImpl("a", &journal));
  ProbePtr second(first);
  std::ostringstream os;
  os << std::showpos;  // the count stays plain decimal
  // printSelf returns the stream it was given. The count is 2 because first and second both hold
  // the object.
  EXPECT_EQ(&second->printSelf(os), &os);
  EXPECT_EQ(os.str(), "RefCountingObjectImpl: reference count = 2\n");
}

// The copy is held by unique_ptr and is never counted by a ProbePtr. The last journal entry is
// still the original's addRef, which shows the release did not delete it. unique_ptr deletes the
// copy, and the ProbePtr deletes the original.
TEST(RefCountingTest, CopiedObjectStartsUncountedAndUncountedObjectsAreNotDeleted) {
  std::vector<std::string> journal;
  ProbePtr original(new ProbeImpl("a", &journal));
  std::unique_ptr<ProbeImpl> copy(
      new ProbeImpl(*static_cast<ProbeImpl*>(static_cast<Probe*>(original))));
  EXPECT_EQ(copy->getRefCount(), 0);
  // A release below zero must not delete the object: its owner still does.
  copy->releaseRef();
  EXPECT_EQ(copy->getRefCount(), -1);
  EXPECT_EQ(journal.back(), "addRef a");
}

// A freshly obtained factory is held only by its DataFactoryPtr, so its count is 1. A copy raises
// it to 2 for the copy's scope. An empty DataObjectPtr throws the same NullPointer on ->.
TEST(RefCountingTest, ModelPointersCountTheFactoryAndRefuseEmptyObjects) {
  DataFactoryPtr factory = DataFactory::getDataFactory();
  auto* counted =
      static_cast<RefCountingObjectImpl<DataFactory>*>(static_cast<DataFactory*>(factory));
  EXPECT_EQ(counted->getRefCount(), 1);
  {
    DataFactoryPtr copy(factory);
    EXPECT_EQ(counted->getRefCount(), 2);
  }
  EXPECT_EQ(counted->getRefCount(), 1);  // the last release deletes it (the leak check sees it)

  DataObjectPtr empty;
  try {
    empty->getType();
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "NullPointer");
  }
  EXPECT_EQ(static_cast<DataObject*>(empty), nullptr);
}

}  // namespace
}  // namespace commonj::sdo

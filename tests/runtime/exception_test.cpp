/*
 * Tests ExceptionImpl: construction copies the title and message, assign() takes the message, code
 * and a clone of the cause while keeping title and kind, and clone() and destruction each release
 * the cause they own. Probe counts its live instances in a static counter that SetUp zeroes and
 * TearDown checks is zero again, so every test also checks that no cause leaks or is deleted
 * twice. Carrier owns a Probe as its cause, and withCause() uses it with assign() to build an
 * exception that holds a cause.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>

#include "runtime/Exception.h"
#include "runtime/ExceptionImpl.h"

namespace {

using tarn::runtime::Exception;
using tarn::runtime::ExceptionImpl;

// A cause that counts its live instances, so a test sees each cause deleted exactly once.
class Probe : public Exception {
 public:
  // Shared by every Probe, including the one a Carrier is and the cause it owns.
  static int live;
  Probe() : Exception("probe") { ++live; }
  // clone() copies through this constructor, so each clone is counted too.
  Probe(const Probe& other) : Exception(other) { ++live; }
  ~Probe() override { --live; }
  // Ignores its source, so assigning to a Probe never changes what it reports.
  Exception& assign(const Exception&) override { return *this; }
  const char* message() const override { return "probe detail"; }
  int32_t code() const override { return 99; }
  int32_t kind() const override { return 42; }
  Exception* nested() const override { return nullptr; }
  Exception* clone() const override { return new Probe(*this); }
};
int Probe::live = 0;

// An exception that only reports a cause it owns: the way to hand one to assign().
class Carrier : public Probe {
 public:
  // A Carrier is itself a Probe, so one Carrier makes two live Probes: itself and its cause.
  Carrier() : cause(new Probe) {}
  Exception* nested() const override { return cause.get(); }
  // The null message lets tests check that assign() reads null as the empty string.
  const char* message() const override { return nullptr; }
  int32_t code() const override { return 7; }

 private:
  std::unique_ptr<Probe> cause;
};

class FrameworkExceptionTest : public ::testing::Test {
 protected:
  void SetUp() override { Probe::live = 0; }
  // TearDown runs after the test body's locals are destroyed, so a count of zero means every Probe
  // made was destroyed exactly once.
  void TearDown() override { EXPECT_EQ(Probe::live, 0) << "a cause leaked or was deleted twice"; }

  // An exception that owns a cause, made through assign().
  static ExceptionImpl<1> withCause() {
    ExceptionImpl<1> e("SSL Exception", "detail", 3);
    Carrier carrier;
    // e keeps a clone of the carrier's cause. The carrier and its own cause are destroyed on
    // return, which leaves e's clone as the one live Probe.
    e.assign(carrier);
    return e;
  }
};

TEST_F(FrameworkExceptionTest, NullTitleAndMessageReadAsEmpty) {
  ExceptionImpl<1> e(nullptr, nullptr, -17);
  EXPECT_STREQ(e.what(), "");
  EXPECT_STREQ(e.message(), "");
  EXPECT_EQ(e.code(), -17);
  // kind() reports the template argument, here 1. In the next test ExceptionImpl<3> reports 3.
  EXPECT_EQ(e.kind(), 1);
  EXPECT_EQ(e.nested(), nullptr);
}

TEST_F(FrameworkExceptionTest, KeepsCopiesOfTitleAndMessage) {
  char title[] = "SSL Exception";
  char message[] = "handshake failed";
  ExceptionImpl<3> e(title, message, 5);
  // The source arrays are overwritten after construction, so the unchanged results show that the
  // exception holds its own copies.
  std::memset(title, 'x', sizeof title - 1);
  std::memset(message, 'y', sizeof message - 1);
  EXPECT_STREQ(e.what(), "SSL Exception");
  EXPECT_STREQ(e.message(), "handshake failed");
  EXPECT_EQ(e.kind(), 3);
}

TEST_F(FrameworkExceptionTest, AssignTakesMessageCodeAndCloneOfCauseButKeepsTitleAndKind) {
  ExceptionImpl<1> target("SSL Exception", "old", 1);
  Carrier carrier;
  Exception& result = target.assign(carrier);
  EXPECT_EQ(&result, &target);
  EXPECT_STREQ(target.what(), "SSL Exception");
  EXPECT_STREQ(target.message(), "");  // the carrier's null message reads as empty
  EXPECT_EQ(target.code(), 7);
  EXPECT_EQ(target.kind(), 1);
  ASSERT_NE(target.nested(), nullptr);
  // A different pointer means the target holds a clone, not the carrier's cause.
  EXPECT_NE(target.nested(), carrier.nested());
  EXPECT_STREQ(target.nested()->message(), "probe detail");
}

TEST_F(FrameworkExceptionTest, AssignFromExceptionWithoutCauseDeletesHeldCause) {
  ExceptionImpl<1> target = withCause();
  ASSERT_NE(target.nested(), nullptr);
  const int before = Probe::live;
  ExceptionImpl<2> plain("other", "new detail", 12);
  target.assign(plain);
  EXPECT_EQ(target.nested(), nullptr);
  // The held cause is deleted during assign(), not later.
  EXPECT_EQ(Probe::live, before - 1);
  EXPECT_STREQ(target.message(), "new detail");
  EXPECT_EQ(target.code(), 12);
  EXPECT_STREQ(target.what(), "SSL Exception");
  EXPECT_EQ(target.kind(), 1);
}

TEST_F(FrameworkExceptionTest, SelfAssignKeepsCause) {
  ExceptionImpl<1> e = withCause();
  Exception* cause = e.nested();
  // Self-assignment must not delete the cause before cloning it. The message stays "" because the
  // carrier's null message was stored as empty.
  e.assign(e);
  EXPECT_EQ(e.nested(), cause);
  EXPECT_STREQ(e.message(), "");
  EXPECT_EQ(e.code(), 7);
}

TEST_F(FrameworkExceptionTest, AssignFromItsOwnCauseReadsTheCauseBeforeDeletingIt) {
  ExceptionImpl<1> e = withCause();
  // The cause's message and code must be read before it is deleted, or assign() would read freed
  // memory. The cause has no cause of its own, so e ends with none.
  e.assign(*e.nested());
  EXPECT_STREQ(e.message(), "probe detail");
  EXPECT_EQ(e.code(), 99);
  EXPECT_EQ(e.nested(), nullptr);
  EXPECT_EQ(e.kind(), 1);
}

TEST_F(FrameworkExceptionTest, CloneOwnsSeparateCauseAndEachIsDeletedOnce) {
  auto source = std::make_unique<ExceptionImpl<1>>(withCause());
  std::unique_ptr<Exception> copy(source->clone());
  ASSERT_NE(copy->nested(), nullptr);
  EXPECT_NE(copy->nested(), source->nested());
  EXPECT_STREQ(copy->what(), "SSL Exception");
  EXPECT_STREQ(copy->message(), source->message());
  EXPECT_EQ(copy->code(), source->code());
  EXPECT_EQ(copy->kind(), 1);
  // Two live Probes: the source's cause and the copy's separate cause.
  EXPECT_EQ(Probe::live, 2);
  source.reset();
  EXPECT_EQ(Probe::live, 1);
  EXPECT_STREQ(copy->nested()->message(), "probe detail");
  copy.reset();
  EXPECT_EQ(Probe::live, 0);
}

TEST_F(FrameworkExceptionTest, ThrownByValueCaughtAsStdExceptionGivesTitle) {
  try {
    throw withCause();
  } catch (const std::exception& e) {
    // Caught as std::exception, what() gives the title rather than the message.
    EXPECT_STREQ(e.what(), "SSL Exception");
    auto* framework = dynamic_cast<const Exception*>(&e);
    ASSERT_NE(framework, nullptr);
    EXPECT_EQ(framework->code(), 7);
    EXPECT_EQ(framework->kind(), 1);
    EXPECT_NE(framework->nested(), nullptr);
  }
}

}  // namespace

/*
 * Checks the SDO runtime exception classes as the SDO_THROW, SDO_CATCH_LOCATE and raise helpers
 * produce them. A thrown exception carries its class name, severity 1, a description built by
 * appending the extra arguments in order, and an origin made of file, line and function. `caught`
 * runs a body and returns a copy of what it threw, so every check reads a copy. Entries added
 * after the origin form a location history with at most five entries, and printSelf lists that
 * history after the origin fields.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "commonj/sdo/SDORuntimeException.h"

namespace {

// Returns a copy of the first E the body throws. Other exception types pass through uncaught. If
// the body returns normally, logic_error is thrown, so the test fails instead of reading a
// default-built E.
template <typename E>
E caught(const std::function<void()>& body) {
  try {
    body();
  } catch (const E& e) {
    return e;
  }
  throw std::logic_error("nothing raised");
}

struct ClassCase {
  const char* name;
  std::function<void()> raise;
};

TEST(SDOExceptionTest, EachClassCarriesItsNameSeverityAndOrigin) {
  const ClassCase cases[] = {
      {"SDOIllegalArgumentException", [] { SDO_THROW(SDOIllegalArgumentException, "f", "m"); }},
      {"SDOUnsupportedOperationException",
       [] { SDO_THROW(SDOUnsupportedOperationException, "f", "m"); }},
      {"SDOTypeNotFoundException", [] { SDO_THROW(SDOTypeNotFoundException, "f", "m"); }},
      {"SDOPropertyNotFoundException", [] { SDO_THROW(SDOPropertyNotFoundException, "f", "m"); }},
      {"SDOInvalidConversionException", [] { SDO_THROW(SDOInvalidConversionException, "f", "m"); }},
      {"SDOPathNotFoundException", [] { SDO_THROW(SDOPathNotFoundException, "f", "m"); }},
      {"SDOIndexOutOfRangeException", [] { SDO_THROW(SDOIndexOutOfRangeException, "f", "m"); }},
  };
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every class in the table is caught as SDORuntimeExceptionImpl and copied into that type, yet
    // the derived class name still has to come through the copy.
    SDORuntimeExceptionImpl e = caught<SDORuntimeExceptionImpl>(c.raise);
    EXPECT_STREQ(e.getClassName(), c.name);
    EXPECT_EQ(e.getSeverity(), 1);
    EXPECT_STREQ(e.getMessageText(), "m");
    EXPECT_EQ(e.getLocationCount(), 1);
    // SDO_THROW records the file where it expands, which is this test file because the lambdas are
    // defined here.
    EXPECT_STREQ(e.getFileName(), __FILE__);
    EXPECT_STREQ(e.getFunctionName(), "f");
  }
}

TEST(SDOExceptionTest, RaisingBuildsTheDescriptionAndRecordsTheOrigin) {
  const std::string uri = "commonj.sdo";
  const char* none = nullptr;
  int line = 0;
  auto e = caught<SDOTypeNotFoundException>([&] {
    // Records the number of the next line, where SDO_THROW expands, which the check on
    // getLineNumber below compares against.
    line = __LINE__ + 1;
    // The parts are appended in order and the null pointer adds nothing: "Type not found :" +
    // "commonj.sdo" + " " + "Foo" + ' ' + "-7" + "12" gives "Type not found :commonj.sdo Foo
    // -712". SDO_QUOTED keeps the quotes around getType.
    SDO_THROW(SDOTypeNotFoundException, SDO_QUOTED("getType"), "Type not found :", uri, " ", "Foo",
              none, ' ', -7, 12u);
  });
  EXPECT_STREQ(e.getMessageText(), "Type not found :commonj.sdo Foo -712");
  EXPECT_STREQ(e.what(), e.getMessageText());
  EXPECT_EQ(e.getSeverity(), 1);
  EXPECT_EQ(e.getLocationCount(), 1);
  EXPECT_EQ(e.getLineNumber(), line);
  EXPECT_STREQ(e.getFunctionName(), "\"getType\"");
}

TEST(SDOExceptionTest, FreshExceptionHasNoOrigin) {
  // Built directly rather than thrown through the macro, so no location is recorded: the count is
  // 0, names are null, the line is 0, and a copy keeps that empty state.
  SDOPathNotFoundException e("path");
  EXPECT_EQ(e.getLocationCount(), 0);
  EXPECT_EQ(e.getFileName(), nullptr);
  EXPECT_EQ(e.getLineNumber(), 0);
  EXPECT_EQ(e.getFunctionName(), nullptr);
  SDOPathNotFoundException copy(e);
  EXPECT_EQ(copy.getLocationCount(), 0);
  EXPECT_EQ(copy.getFileName(), nullptr);
}

TEST(SDOExceptionTest, OriginIsSetOnceAndHistoryStopsAtFive) {
  SDOIndexOutOfRangeException e("index");
  e.setExceptionLocation("origin.cpp", 1, "origin");
  // Only the first setExceptionLocation takes effect; this second call leaves the count at 1 and
  // the origin unchanged.
  e.setExceptionLocation("other.cpp", 2, "other");
  EXPECT_EQ(e.getLocationCount(), 1);
  EXPECT_STREQ(e.getFileName(), "origin.cpp");
  for (int i = 2; i <= 7; ++i) {
    std::string file = "f" + std::to_string(i);
    e.setLocation(file.c_str(), i, "g");
  }
  EXPECT_EQ(e.getLocationCount(), 5);
  EXPECT_STREQ(e.getLocationFile(4), "f5");
  EXPECT_EQ(e.getLocationLine(4), 5);
  EXPECT_EQ(e.getLocationFile(5), nullptr);
  EXPECT_STREQ(e.getFileName(), "origin.cpp");
}

TEST(SDOExceptionTest, PassingThroughAddsHistoryAndKeepsEverythingElse) {
  auto e = caught<SDOPropertyNotFoundException>([] {
    try {
      try {
        SDO_THROW(SDOPropertyNotFoundException, SDO_QUOTED("getProperty"), "Cannot find:", "x");
      }
      // Each SDO_CATCH_LOCATE level appends its own function and file to the history and lets the
      // exception carry on outward. After two levels the count is 3: origin, inner, outer.
      SDO_CATCH_LOCATE(SDO_QUOTED("inner"))
    }
    SDO_CATCH_LOCATE("outer")
  });
  EXPECT_STREQ(e.getClassName(), "SDOPropertyNotFoundException");
  EXPECT_STREQ(e.getMessageText(), "Cannot find:x");
  EXPECT_STREQ(e.getFunctionName(), "\"getProperty\"");
  ASSERT_EQ(e.getLocationCount(), 3);
  EXPECT_STREQ(e.getLocationFunction(1), "\"inner\"");
  EXPECT_STREQ(e.getLocationFunction(2), "outer");
  EXPECT_STREQ(e.getLocationFile(2), __FILE__);

  // The copy is taken before e changes. It keeps the old text, the old severity and each history
  // entry, while assigning from e afterwards brings in the new values.
  SDOPropertyNotFoundException copy(e);
  e.setMessageText("changed");
  e.setSeverity(3);
  EXPECT_STREQ(copy.getMessageText(), "Cannot find:x");
  EXPECT_EQ(copy.getSeverity(), 1);
  ASSERT_EQ(copy.getLocationCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(copy.getLocationFile(i), e.getLocationFile(i));
    EXPECT_EQ(copy.getLocationLine(i), e.getLocationLine(i));
    EXPECT_STREQ(copy.getLocationFunction(i), e.getLocationFunction(i));
  }
  copy = e;
  EXPECT_STREQ(copy.getMessageText(), "changed");
  EXPECT_EQ(copy.getSeverity(), 3);
}

TEST(SDOExceptionTest, ReportListsOriginAndHistory) {
  auto e = caught<SDOTypeNotFoundException>([] {
    // Calls raise directly with a fixed file and line, so the expected report text is stable.
    commonj::sdo::detail::raise<SDOTypeNotFoundException>(
        "commonj/sdo/datafactoryimpl.cpp", 42, SDO_QUOTED("getType"),
        "Type not found :", "commonj.sdo", " ", "Foo");
  });
  std::ostringstream report;
  report << std::hex << std::showpos;  // numbers stay plain decimal
  // printSelf returns the stream it was given, so calls can be chained.
  EXPECT_EQ(&e.printSelf(report), &report);
  EXPECT_EQ(report.str(),
            "Exception object :\n"
            " class:           SDOTypeNotFoundException\n"
            " file name:       commonj/sdo/datafactoryimpl.cpp\n"
            " line number:     42\n"
            " function:        \"getType\"\n"
            " description:     Type not found :commonj.sdo Foo\n"
            " location history:\n");
  e.setLocation("commonj/sdo/dataobjectimpl.cpp", 17, "\"getSDOValue\"");
  std::ostringstream withHistory;
  withHistory << std::hex << std::showpos;
  e.printSelf(withHistory);
  // History lines are numbered from 1 and follow the "location history:" header. Cutting at the
  // first report's length leaves just the new entry.
  EXPECT_EQ(withHistory.str().substr(report.str().size()),
            "  1: commonj/sdo/dataobjectimpl.cpp line 17 function \"getSDOValue\"\n");
}

}  // namespace

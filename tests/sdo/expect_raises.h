// The model tests' one check of a raised exception: its class, description and function text.
#ifndef TESTS_SDO_EXPECT_RAISES_H
#define TESTS_SDO_EXPECT_RAISES_H

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "commonj/sdo/SDORuntimeException.h"

namespace sdotest {

// Checks that body raises the model exception E, whose class name is `className`, with exactly
// this description and, unless `function` is null, this function text.
template <typename E>
::testing::AssertionResult raises(const std::function<void()>& body, const char* className,
                                  const std::string& message, const char* function) {
  try {
    body();
  } catch (const E& e) {
    if (std::string(e.getClassName()) != className) {
      return ::testing::AssertionFailure() << "class " << e.getClassName();
    }
    if (e.getMessageText() != message) {
      return ::testing::AssertionFailure() << "message [" << e.getMessageText() << "]";
    }
    if (function != nullptr &&
        (e.getFunctionName() == nullptr || std::string(e.getFunctionName()) != function)) {
      return ::testing::AssertionFailure()
             << "function [" << (e.getFunctionName() ? e.getFunctionName() : "(null)") << "]";
    }
    return ::testing::AssertionSuccess();
  } catch (const SDORuntimeException& e) {
    return ::testing::AssertionFailure() << e.getClassName() << ": " << e.getMessageText();
  }
  return ::testing::AssertionFailure() << "nothing raised";
}

}  // namespace sdotest

// Expects the statements `body` to raise E with `message` and, unless it is nullptr, the
// function text `function`.
#define EXPECT_SDO_RAISES(E, body, message, function) \
  EXPECT_TRUE(::sdotest::raises<E>([&] { body; }, #E, message, function))

#endif  // TESTS_SDO_EXPECT_RAISES_H

#ifndef TESTS_SDO_TYPES_TEST_SUPPORT_H
#define TESTS_SDO_TYPES_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "commonj/sdo/SDORuntimeException.h"

namespace sdo_types_test {

// Checks that body raises exactly the model exception E with this description and function
// text (the class is checked by catching E and by its class name).
template <typename E>
::testing::AssertionResult raises(const std::function<void()>& body, const char* className,
                                  const std::string& message, const std::string& function) {
  try {
    body();
  } catch (const E& e) {
    if (std::string(e.getClassName()) != className) {
      return ::testing::AssertionFailure() << "class " << e.getClassName();
    }
    if (e.getMessageText() != message) {
      return ::testing::AssertionFailure() << "message [" << e.getMessageText() << "]";
    }
    if (e.getFunctionName() == nullptr || e.getFunctionName() != function) {
      return ::testing::AssertionFailure() << "function [" << e.getFunctionName() << "]";
    }
    return ::testing::AssertionSuccess();
  } catch (const SDORuntimeException& e) {
    return ::testing::AssertionFailure() << e.getClassName() << ": " << e.getMessageText();
  }
  return ::testing::AssertionFailure() << "nothing raised";
}

}  // namespace sdo_types_test

#define EXPECT_SDO_RAISES(E, body, message, function) \
  EXPECT_TRUE(sdo_types_test::raises<E>([&] { body; }, #E, message, function))

#endif  // TESTS_SDO_TYPES_TEST_SUPPORT_H

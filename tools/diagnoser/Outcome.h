// Telling a person what a diagnosis found.
#ifndef TOOLS_DIAGNOSER_OUTCOME_H
#define TOOLS_DIAGNOSER_OUTCOME_H

#include <cstdint>
#include <string>

namespace diagnoser_tool {

// Returns one sentence for a finished diagnosis with these codes. A "no usable outcome" result
// is explained by checking the current account again in this process.
std::string DescribeOutcome(int32_t state, int32_t result, int32_t remainingDays);

// Returns the last line of the tool's output: "state=<S> result=<R> remainingDays=<D>".
std::string OutcomeLine(int32_t state, int32_t result, int32_t remainingDays);

}  // namespace diagnoser_tool

#endif  // TOOLS_DIAGNOSER_OUTCOME_H

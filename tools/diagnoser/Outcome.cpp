/*
 * Turns the three codes of a finished diagnosis into one sentence for a person, and also into a
 * fixed line for machines. Only the no-outcome pair is explained further. That explanation calls
 * QueryCurrentAccount in this process to find the logged-on user and whether the account belongs
 * to the organisation.
 */
#include "tools/diagnoser/Outcome.h"

#include "diagnoser/AccountProbes.h"
#include "diagnoser/Diagnoser.h"

namespace diagnoser_tool {
namespace {

// A remainingDays of 0 alongside the no-outcome codes is read as a rejected service answer; any
// other value leads on to the account checks.
std::string ExplainNoOutcome(int32_t remainingDays) {
  if (remainingDays == 0) {
    return "The expiration service answered a value outside the accepted range.";
  }
  std::string userName;
  std::string domainName;
  bool organisation = QueryCurrentAccount(userName, domainName);
  if (userName.empty()) return "The logged-on user could not be determined.";
  std::string account = domainName.empty() ? userName : domainName + "\\" + userName;
  if (!organisation) {
    return "This account (" + account + ") does not belong to the organisation.";
  }
  return "The account " + account +
         " belongs to the organisation, but the expiration service could not be reached "
         "or gave no usable answer.";
}

}  // namespace

std::string DescribeOutcome(int32_t state, int32_t result, int32_t remainingDays) {
  if (state == Diagnoser::StateAnswered && result == Diagnoser::ResultDaysValid) {
    // Only exactly 1 takes the singular: 1 gives "1 day.", while 0 or 2 gives "days."
    return "Your VPN access expires in " + std::to_string(remainingDays) +
           (remainingDays == 1 ? " day." : " days.");
  }
  if (state == Diagnoser::StateAnswered && result == Diagnoser::ResultZeroOrMinusOne) {
    return "Your VPN access has expired.";
  }
  if (state == Diagnoser::StateAnsweredMinusOne) {
    return "The expiration service has no expiration date for this account.";
  }
  // Both codes must match. Any other combination, such as StateNoOutcome with a different result,
  // falls through to the unknown-outcome sentence.
  if (state == Diagnoser::StateNoOutcome && result == Diagnoser::ResultNoOutcome) {
    return ExplainNoOutcome(remainingDays);
  }
  return "The diagnosis ended with an unknown outcome.";
}

std::string OutcomeLine(int32_t state, int32_t result, int32_t remainingDays) {
  return "state=" + std::to_string(state) + " result=" + std::to_string(result) +
         " remainingDays=" + std::to_string(remainingDays);
}

}  // namespace diagnoser_tool

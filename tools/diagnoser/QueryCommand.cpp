// diagnoser query: the expiration query alone, run in this process against a given endpoint.
#include <Poco/Exception.h>

#include <cstdio>
#include <string>

#include "diagnoser/DiagnoserImpl.h"
#include "diagnoser/QueryExpiration.h"
#include "runtime/Exception.h"
#include "tools/diagnoser/Command.h"
#include "tools/diagnoser/Outcome.h"

namespace diagnoser_tool {
namespace {

// The workers of this command never start: the query runs on the calling thread.
void NoWorker(DiagnoserImpl&) {}

// The text of what a step of the query dropped: a proxy's trace, a framework exception's title
// and detail, or the standard text.
std::string FailureText(const std::exception& error) {
  // Poco exceptions are tested first and give only message(). A framework exception gives what()
  // as the title, joined to message() by a colon.
  if (const auto* poco = dynamic_cast<const Poco::Exception*>(&error)) return poco->message();
  if (const auto* framework = dynamic_cast<const tarn::runtime::Exception*>(&error)) {
    return std::string(framework->what()) + ": " + framework->message();
  }
  return error.what();
}

void ShowFailure(const char* step, const std::exception& error) {
  std::string text = FailureText(error);
  // Ending the text with a newline keeps the next output on its own line; an empty text still
  // prints one newline.
  if (text.empty() || text.back() != '\n') text += '\n';
  std::fprintf(stderr, "diagnoser: %s failed:\n%s", step, text.c_str());
}

// For the no-outcome pair with remainingDays other than 0, the generic explanation would check the
// local account, which this command never did, so the endpoint is named instead. Every other
// combination, including remainingDays 0, goes to DescribeOutcome.
std::string DescribeQuery(const std::string& endpoint, int32_t state, int32_t result,
                          int32_t remainingDays) {
  if (state == Diagnoser::StateNoOutcome && result == Diagnoser::ResultNoOutcome &&
      remainingDays != 0) {
    // "--endpoint=" gives the empty endpoint, which per the help asks nobody.
    if (endpoint.empty()) return "No endpoint was given, so the service was not asked.";
    return "The expiration service at " + endpoint +
           " could not be reached or gave no usable answer.";
  }
  return DescribeOutcome(state, result, remainingDays);
}

int Query(const std::vector<std::string>& args) {
  bool haveEndpoint = false;
  std::string endpoint;
  bool haveUser = false;
  std::string user;
  bool haveDomain = false;
  std::string domain;
  bool verbose = false;
  // Each option is tried in turn, and OptionValue moves i past a separate value. A repeated option
  // keeps its last value.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (OptionValue(args, i, "--endpoint", endpoint)) {
      haveEndpoint = true;
    } else if (OptionValue(args, i, "--user", user)) {
      haveUser = true;
    } else if (OptionValue(args, i, "--domain", domain)) {
      haveDomain = true;
    } else if (args[i] == "--verbose") {
      verbose = true;
    } else {
      throw UsageError("unexpected argument '" + args[i] + "'");
    }
  }
  // Only the option's presence is required; an empty URL passes this check.
  if (!haveEndpoint) throw UsageError("query needs --endpoint URL");

  // The status object starts fresh and its workers never run, so only QueryExpiration on this
  // thread changes its codes.
  DiagnoserImpl status(&NoWorker);
  QueryFailureObserver observer;
  // Without --verbose the observer stays default-constructed.
  if (verbose) observer = &ShowFailure;
  // A null pointer, not the empty text, marks an absent --user or --domain, so the query applies
  // its own defaults.
  QueryExpiration(&status, endpoint.c_str(), haveUser ? user.c_str() : nullptr,
                  haveDomain ? domain.c_str() : nullptr, observer);

  const int32_t state = status.GetState();
  const int32_t result = status.GetResult();
  const int32_t days = status.GetRemainingDays();
  // The sentence is printed first and the code line last, the order the help promises.
  std::printf("%s\n%s\n", DescribeQuery(endpoint, state, result, days).c_str(),
              OutcomeLine(state, result, days).c_str());
  // The exit status is 0 for any outcome, including no answer at all.
  return ExitEnded;
}

}  // namespace

const Command QueryCommand = {
    "query",
    "ask an expiration service directly, without the library's account check",
    "diagnoser query --endpoint URL [--user NAME] [--domain NAME] [--verbose]\n"
    "  Runs the expiration query in this process on a fresh status (state 0, result 0,\n"
    "  remainingDays 10000): the call to URL and, when it fails, the call through the\n"
    "  user's Internet proxy from the registry. Prints one sentence and, as the last line,\n"
    "  state=<S> result=<R> remainingDays=<D>. Exit status 0 whenever the query ended.\n"
    "  --endpoint URL  the service endpoint (http: or https:); an empty URL asks nobody\n"
    "  --user NAME     the user name sent (default: the empty text)\n"
    "  --domain NAME   the domain name sent (default: the organisation's request domain)\n"
    "  --verbose       write to standard error the trace of every failed exchange and\n"
    "                  whatever else ended the query without an answer\n",
    &Query,
};

}  // namespace diagnoser_tool

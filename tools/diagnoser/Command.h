// The subcommands of the diagnoser tool. Each lives in its own file and is listed in main.cpp.
#ifndef TOOLS_DIAGNOSER_COMMAND_H
#define TOOLS_DIAGNOSER_COMMAND_H

#include <stdexcept>
#include <string>
#include <vector>

namespace diagnoser_tool {

// Exit statuses of the tool.
enum ExitStatus : int {
  ExitEnded = 0,        // the diagnosis ended, whatever its outcome
  ExitTimedOut = 3,     // --timeout passed with the diagnosis still running
  ExitUsage = 64,       // the command line was wrong
  ExitUnavailable = 69  // the library could not be loaded or the diagnosis not started
};

// Thrown by a command for a wrong command line; main prints its text on one line and exits 64.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Command {
  const char* name;
  const char* summary;  // one line for the overview
  const char* help;     // the command's options, printed by --help
  // Runs the command with the arguments after its name; returns the exit status. Throws
  // UsageError for a wrong command line.
  int (*run)(const std::vector<std::string>& args);
};

extern const Command RunCommand;
extern const Command QueryCommand;

// Reads the value of an option given as "--name VALUE" or "--name=VALUE" at args[i]; advances
// i past the value. Returns false when args[i] is not that option; throws UsageError when the
// value is missing.
bool OptionValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
                 std::string& value);

}  // namespace diagnoser_tool

#endif  // TOOLS_DIAGNOSER_COMMAND_H

// diagnoser: the reference host of libDiagnoser.so and the operator's tool.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/diagnoser/Command.h"

namespace diagnoser_tool {
namespace {

// The subcommands; the first is what a bare "diagnoser" runs.
const Command* const Commands[] = {&RunCommand, &QueryCommand};

// Lists each command with its name left-aligned in 8 columns. It then prints every command's full
// help, then the environment and exit statuses.
void PrintHelp() {
  std::printf("Usage: diagnoser [COMMAND] [OPTIONS]\n\nCommands:\n");
  for (const Command* command : Commands) {
    std::printf("  %-8s %s\n", command->name, command->summary);
  }
  std::printf("Without a command, diagnoser runs \"%s\".\n", Commands[0]->name);
  for (const Command* command : Commands) {
    std::printf("\n%s", command->help);
  }
  std::printf(
      "\nEnvironment (the operating system's data the library reads):\n"
      "  DIAGNOSER_ACCOUNTS_FILE  the accounts file, one account a line:\n"
      "                           DOMAIN\\user S-1-5-21-...   ('#' starts a comment;\n"
      "                           default /etc/diagnoser/accounts)\n"
      "  DIAGNOSER_REGISTRY_FILE  the current user's registry as a regedit export, read for\n"
      "                           the Internet proxy settings (default\n"
      "                           ${XDG_CONFIG_HOME:-$HOME/.config}/diagnoser/registry.reg)\n"
      "  USERDOMAIN               the user's domain (default the organisation's domain)\n"
      "\nExit status: 0 the diagnosis ended (whatever its outcome), 3 --timeout passed,\n"
      "64 usage error, 69 the library could not be loaded or the diagnosis not started.\n");
}

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// Help wins anywhere on the line, even after a command or where an option expects a value, as in
// "diagnoser run --library -h".
int Main(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (IsHelp(arg)) {
      PrintHelp();
      return ExitEnded;
    }
  }
  const Command* command = Commands[0];
  std::size_t first = 0;
  // A first argument that is absent or starts with '-' selects Commands[0] and keeps every
  // argument. Otherwise the first argument must name a command exactly and is then dropped.
  if (!args.empty() && args[0].compare(0, 1, "-") != 0) {
    command = nullptr;
    for (const Command* candidate : Commands) {
      if (args[0] == candidate->name) command = candidate;
    }
    if (command == nullptr) throw UsageError("unknown command '" + args[0] + "'");
    first = 1;
  }
  // The command sees only the arguments after its name.
  return command->run(std::vector<std::string>(args.begin() + first, args.end()));
}

}  // namespace

// The spaced form takes the next argument as the value even if it begins with '-'. The '=' form
// can give the empty value, as "--endpoint=" does.
bool OptionValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
                 std::string& value) {
  const std::string& arg = args[i];
  if (arg == name) {
    if (i + 1 >= args.size()) throw UsageError("option " + name + " needs a value");
    value = args[++i];
    return true;
  }
  // Comparing the name plus '=' keeps "--endpointX" from matching "--endpoint".
  if (arg.compare(0, name.size() + 1, name + "=") == 0) {
    value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

}  // namespace diagnoser_tool

// Only UsageError is caught here; it is printed with a pointer to --help and exits 64.
int main(int argc, char** argv) {
  try {
    // argv[0], the program's own name, is skipped.
    return diagnoser_tool::Main(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const diagnoser_tool::UsageError& error) {
    std::fprintf(stderr, "diagnoser: %s (see diagnoser --help)\n", error.what());
    return diagnoser_tool::ExitUsage;
  }
}

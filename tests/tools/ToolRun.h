// Running a tool of the build as an operator does, for its tests.
#ifndef TESTS_TOOLS_TOOLRUN_H
#define TESTS_TOOLS_TOOLRUN_H

#include <string>
#include <vector>

namespace tooltest {

// What one run of a tool printed and how it ended.
struct ToolRun {
  int status = -1;  // the exit status; -1 when the tool did not exit normally
  std::string out;
  std::string err;

  // The last line of `out`, without its line feed.
  std::string lastLine() const;
};

// Runs the program at `path` with `args`, its environment extended by `env` ("NAME=value"
// entries), and collects both outputs until it ends; a run that stays silent for 60 s is killed.
ToolRun runTool(const std::string& path, const std::vector<std::string>& args,
                const std::vector<std::string>& env = {});

}  // namespace tooltest

#endif  // TESTS_TOOLS_TOOLRUN_H

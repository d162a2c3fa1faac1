// libDiagnoser.so as a host sees it: loaded with dlopen, driven through the virtual table.
#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diagnoser/Diagnoser.h"
#include "diagnoser/OrgConstants.h"
#include "diagnoser/WorkerThreads.h"
#include "platform/PlatformFiles.h"

namespace {

using testing_platform::ScopedEnv;
using testing_platform::TempDir;

// Opens the library with every symbol bound at once and asks its exported factory for the
// instance; no dlclose follows, so the library stays loaded for the rest of the process, and a
// second dlopen of the same path gets the copy already loaded.
Diagnoser* LoadInstance() {
  void* library = ::dlopen(DIAGNOSER_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  EXPECT_NE(library, nullptr) << ::dlerror();
  if (library == nullptr) return nullptr;
  auto get =
      reinterpret_cast<GetDiagnoserInstanceFunction>(::dlsym(library, "GetDiagnoserInstance"));
  EXPECT_NE(get, nullptr);
  return get != nullptr ? get() : nullptr;
}

// Starts a diagnosis and waits for its outcome.
void Diagnose(Diagnoser* diagnoser) {
  ASSERT_TRUE(diagnoser->Start());
  ASSERT_TRUE(testing_diagnoser::WaitForOutcome(*diagnoser));
}

// State, result and remaining days in that order, so one comparison checks all three.
std::vector<int32_t> Fields(Diagnoser* d) {
  return {d->GetState(), d->GetResult(), d->GetRemainingDays()};
}

// One test, because the library's instance lives as long as the process.
TEST(ExportTest, DrivesTheLibraryThroughItsVirtualTable) {
  TempDir dir;
  // With USERDOMAIN unset the account lookup reports DefaultDomainName, which is why `account` is
  // built from it.
  ScopedEnv userDomain("USERDOMAIN", std::nullopt);
  const std::string account =
      std::string(DefaultDomainName) + "\\" + testing_platform::EffectiveUserName();
  std::optional<ScopedEnv> accounts;
  // This SID carries no organisation fragment, so the account is not an organisation one and each
  // diagnosis ends in state 2, result 2 and 10000 days.
  accounts.emplace("DIAGNOSER_ACCOUNTS_FILE",
                   dir.Write("local", account + " S-1-5-21-10-20-30-1001\n"));

  Diagnoser* diagnoser = LoadInstance();
  ASSERT_NE(diagnoser, nullptr);
  // The same instance both times: the factory hands out one object.
  EXPECT_EQ(LoadInstance(), diagnoser);
  EXPECT_EQ(Fields(diagnoser), (std::vector<int32_t>{0, 0, 10000}));

  Diagnose(diagnoser);
  EXPECT_EQ(Fields(diagnoser), (std::vector<int32_t>{2, 2, 10000}));
  Diagnose(diagnoser);
  EXPECT_EQ(Fields(diagnoser), (std::vector<int32_t>{2, 2, 10000}));

  // An organisation account reaches the query, which finds no service at the built-in endpoint.
  if (testing_diagnoser::BuiltInEndpointListens()) {
    GTEST_SKIP() << "something listens on port 80, where the built-in endpoint points, so an "
                    "organisation account's diagnosis may get an answer";
  }
  // emplace destroys the previous ScopedEnv before the new one points the variable at the file
  // with the organisation SID.
  accounts.emplace("DIAGNOSER_ACCOUNTS_FILE",
                   dir.Write("org", account + " S-1-5" + OrgSidFragmentA + "1001\n"));
  Diagnose(diagnoser);
  EXPECT_EQ(Fields(diagnoser), (std::vector<int32_t>{2, 2, 10000}));
}

TEST(ExportTest, ExportsOnlyGetDiagnoserInstance) {
  std::string command = std::string("nm -D --defined-only '") + DIAGNOSER_LIBRARY_PATH + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<std::string> symbols;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // With no space in the line rfind gives npos, and npos + 1 wraps to 0, so the whole line is
    // kept.
    symbols.push_back(text.substr(text.rfind(' ') + 1));
  }
  ASSERT_EQ(::pclose(pipe), 0);
  EXPECT_EQ(symbols, std::vector<std::string>{"GetDiagnoserInstance"});
}

}  // namespace

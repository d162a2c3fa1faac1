// The installed package as a host project uses it: `cmake --install` into a fresh prefix, or
// the Debian package `cpack -G DEB` makes, unpacked; find_package(Diagnoser) and
// Diagnoser::Diagnoser in a small host, and the installed `diagnoser`, which finds the
// installed library beside it or is given it.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/PlatformFiles.h"

namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::trunc) << content;
}

constexpr char HostProject[] = R"(cmake_minimum_required(VERSION 3.25)
project(Host CXX)
find_package(Diagnoser 1.0 REQUIRED)
add_executable(host main.cpp)
target_link_libraries(host PRIVATE Diagnoser::Diagnoser)
)";

constexpr char HostMain[] = R"(#include <cstdio>

#include "diagnoser/Diagnoser.h"

int main() {
  Diagnoser* diagnoser = GetDiagnoserInstance();
  if (diagnoser == nullptr || diagnoser != GetDiagnoserInstance()) return 1;
  std::printf("state=%d result=%d remainingDays=%d\n", diagnoser->GetState(),
              diagnoser->GetResult(), diagnoser->GetRemainingDays());
  return 0;
}
)";

class InstallTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(dir_.path()) / "install";
    fs::create_directories(root_ / "host");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs a shell command with its output in a log; returns the exit status.
  int Shell(const std::string& command) {
    const fs::path log = root_ / "command.log";
    int status = std::system((command + " >" + Quoted(log) + " 2>&1").c_str());
    output_ = ReadFile(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Builds the small host against the package installed under `prefix` and runs it.
  void ExpectHostRuns(const fs::path& prefix) {
    const fs::path host = root_ / "host";
    WriteFile(host / "CMakeLists.txt", HostProject);
    WriteFile(host / "main.cpp", HostMain);
    ASSERT_EQ(Shell(Quoted(CMAKE_COMMAND) + " -S " + Quoted(host) + " -B " +
                    Quoted(host / "build") + " -DCMAKE_PREFIX_PATH=" + Quoted(prefix) +
                    " -DCMAKE_CXX_COMPILER=" + Quoted(CMAKE_CXX_COMPILER) +
                    " -DCMAKE_CXX_FLAGS=" + Quoted(HOST_CXX_FLAGS) + " && " +
                    Quoted(CMAKE_COMMAND) + " --build " + Quoted(host / "build")),
              0)
        << output_;
    ASSERT_EQ(Shell(Quoted(host / "build" / "host")), 0) << output_;
    EXPECT_EQ(output_, "state=0 result=0 remainingDays=10000\n");
  }

  // Runs the installed `diagnoser run` (with `arguments`) for an account outside the
  // organisation: the diagnosis ends at the account check.
  void ExpectToolEndsAtAccountCheck(const fs::path& tool, const std::string& arguments) {
    const fs::path accounts = root_ / "accounts";
    WriteFile(accounts,
              "CORP\\" + testing_platform::EffectiveUserName() + " S-1-5-21-1-2-3-1001\n");
    ASSERT_EQ(Shell("DIAGNOSER_ACCOUNTS_FILE=" + Quoted(accounts) + " USERDOMAIN= " + Quoted(tool) +
                    " run" + arguments),
              0)
        << output_;
    EXPECT_NE(output_.find("state=2 result=2 remainingDays=10000\n"), std::string::npos) << output_;
  }

  testing_platform::TempDir dir_;
  fs::path root_;
  std::string output_;
};

TEST_F(InstallTest, HostFindsThePackageAndTheInstalledToolFindsTheLibrary) {
  const char* build = std::getenv("DIAGNOSER_BUILD_DIR");
  ASSERT_NE(build, nullptr);
  const fs::path prefix = root_ / "prefix";
  ASSERT_EQ(
      Shell(Quoted(CMAKE_COMMAND) + " --install " + Quoted(build) + " --prefix " + Quoted(prefix)),
      0)
      << output_;

  ExpectHostRuns(prefix);
  // Without --library the installed tool loads the installed library beside it.
  ExpectToolEndsAtAccountCheck(prefix / "bin" / "diagnoser", "");
}

TEST_F(InstallTest, DebianPackageHoldsTheProductAndItsContentsRun) {
  const char* build = std::getenv("DIAGNOSER_BUILD_DIR");
  ASSERT_NE(build, nullptr);
  if (Shell("command -v dpkg-deb && command -v dpkg-shlibdeps") != 0)
    GTEST_SKIP() << "dpkg-deb and dpkg-shlibdeps (dpkg-dev, which scripts/setup.sh installs) "
                    "are needed to build the package";
  const fs::path packages = root_ / "packages";
  ASSERT_EQ(Shell(Quoted(CPACK_COMMAND) + " -G DEB -B " + Quoted(packages) + " --config " +
                  Quoted(fs::path(build) / "CPackConfig.cmake")),
            0)
      << output_;
  const fs::path deb = packages / ("diagnoser_" DIAGNOSER_VERSION "_amd64.deb");
  ASSERT_TRUE(fs::exists(deb)) << output_;

  // Its dependencies are the Debian packages of the shared libraries it links.
  ASSERT_EQ(Shell("dpkg-deb -f " + Quoted(deb) + " Depends"), 0) << output_;
  for (const char* library : {"libc6", "libstdc++6", "libssl3", "libgsoap"})
    EXPECT_NE(output_.find(library), std::string::npos) << output_;

  const fs::path unpacked = root_ / "unpacked";
  ASSERT_EQ(Shell("dpkg-deb -x " + Quoted(deb) + " " + Quoted(unpacked)), 0) << output_;
  const fs::path usr = unpacked / "usr";
  const fs::path wsdl = fs::path("share/diagnoser") / fs::path(CONTRACT_WSDL).filename();
  for (const fs::path file :
       {"lib/libDiagnoser.so", "include/diagnoser/Diagnoser.h",
        "lib/cmake/Diagnoser/DiagnoserConfig.cmake", "bin/diagnoser", "bin/expiration-service"})
    EXPECT_TRUE(fs::is_regular_file(usr / file)) << file;
  EXPECT_EQ(ReadFile(usr / wsdl), ReadFile(CONTRACT_WSDL)) << wsdl;

  ExpectToolEndsAtAccountCheck(usr / "bin" / "diagnoser",
                               " --library " + Quoted(usr / "lib" / "libDiagnoser.so"));
  ExpectHostRuns(usr);
  ASSERT_EQ(Shell(Quoted(usr / "bin" / "expiration-service") + " --help"), 0) << output_;
  EXPECT_NE(output_.find("GET <any path>?wsdl"), std::string::npos) << output_;
}

}  // namespace

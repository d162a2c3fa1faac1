// Peak memory a diagnosis adds to its host: a small host loads libDiagnoser.so, runs one
// diagnosis against the reference expiration-service on loopback and reports its peak resident
// set (ru_maxrss) before loading, after loading and after the diagnosis.
//   host_memory [LIBRARY]
// The diagnosis reaches the service through the proxy fallback: this host writes an accounts
// file that makes the current user an organisation account and a registry file whose proxy is
// the service's ephemeral port, so the library's built-in endpoint (port 80) is only tried
// first. Prints "key=value" lines; exit status 0 when the diagnosis answered the service's days.
#include <dlfcn.h>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "diagnoser/Diagnoser.h"
#include "diagnoser/OrgConstants.h"
#include "ws/ServiceProcess.h"

namespace {

constexpr int ServiceDays = 30;
constexpr auto DiagnosisLimit = std::chrono::seconds(120);

long peakKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path) << content;
}

// Points the platform layer at an accounts file with the current user in the organisation's
// first domain, and at a registry file with the proxy 127.0.0.1:`port`.
void prepareEnvironment(const std::string& dir, int port) {
  const passwd* user = getpwuid(geteuid());
  const std::string name = user != nullptr ? user->pw_name : "";
  writeFile(dir + "/accounts",
            std::string(DefaultDomainName) + "\\" + name + " S-1-5" + OrgSidFragmentA + "1001\n");
  writeFile(dir + "/registry.reg",
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet "
            "Settings]\n\"ProxyEnable\"=dword:00000001\n\"ProxyServer\"=\"127.0.0.1:" +
                std::to_string(port) + "\"\n");
  setenv("DIAGNOSER_ACCOUNTS_FILE", (dir + "/accounts").c_str(), 1);
  setenv("DIAGNOSER_REGISTRY_FILE", (dir + "/registry.reg").c_str(), 1);
  setenv("USERDOMAIN", DefaultDomainName, 1);
}

}  // namespace

int main(int argc, char** argv) {
  const char* library = argc > 1 ? argv[1] : DIAGNOSER_LIBRARY_PATH;
  setenv("DIAGNOSER_BUILD_DIR", DIAGNOSER_BUILD_DIR, 0);
  wstest::ServiceProcess service({"--days", std::to_string(ServiceDays)});
  const std::string dir = wstest::makeTempDir();
  prepareEnvironment(dir, service.port());

  const long beforeLoad = peakKib();
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "host_memory: %s\n", dlerror());
    return 69;
  }
  auto getInstance =
      reinterpret_cast<GetDiagnoserInstanceFunction>(dlsym(handle, "GetDiagnoserInstance"));
  Diagnoser* instance = getInstance != nullptr ? getInstance() : nullptr;
  const long afterLoad = peakKib();
  if (instance == nullptr || !instance->Start()) {
    std::fprintf(stderr, "host_memory: the diagnosis cannot be started\n");
    return 69;
  }
  const auto deadline = std::chrono::steady_clock::now() + DiagnosisLimit;
  while (instance->GetState() <= Diagnoser::StateRunning &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The worker may still be releasing the run's objects after writing the outcome.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const long afterDiagnosis = peakKib();

  std::printf("peak_kib_before_load=%ld\npeak_kib_after_load=%ld\npeak_kib_after_diagnosis=%ld\n",
              beforeLoad, afterLoad, afterDiagnosis);
  std::printf("state=%d result=%d remainingDays=%d\n", instance->GetState(), instance->GetResult(),
              instance->GetRemainingDays());
  std::remove((dir + "/accounts").c_str());
  std::remove((dir + "/registry.reg").c_str());
  rmdir(dir.c_str());
  return instance->GetRemainingDays() == ServiceDays ? 0 : 1;
}

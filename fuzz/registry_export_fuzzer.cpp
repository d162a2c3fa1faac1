// The regedit export that stands for the registry: the parser in memory, then the same bytes as
// the registry file behind RegOpenKeyExA / RegQueryValueExA and the proxy probe.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScratchFile.h"
#include "diagnoser/AccountProbes.h"
#include "platform/RegistryExport.h"
#include "platform/Win32.h"

namespace {

constexpr char CurrentUser[] = "HKEY_CURRENT_USER\\";

void Check(bool condition) {
  if (!condition) std::abort();
}

// What the parser promises about a successful result.
void CheckKeys(const platform::RegistryKeys& keys) {
  for (const auto& [path, values] : keys) {
    Check(!path.empty() && path.back() != '\\');
    for (char c : path) Check(c < 'a' || c > 'z');
    for (std::size_t slash = path.find('\\'); slash != std::string::npos;
         slash = path.find('\\', slash + 1)) {
      if (slash > 0) Check(platform::RegistryKeyExists(keys, path.substr(0, slash)));
    }
    Check(platform::RegistryKeyExists(keys, path));
    for (const auto& [name, value] : values) {
      for (char c : name) Check(c < 'a' || c > 'z');
      if (value.type == REG_SZ) {
        Check(!value.data.empty() && value.data.back() == '\0');
      } else {
        Check(value.type == REG_DWORD && value.data.size() == 4);
      }
    }
  }
}

// Opens the key below HKEY_CURRENT_USER and reads every value with the size-query protocol.
void QueryKey(const std::string& subKey, const platform::RegistryValues& values) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return;
  }
  for (const auto& [name, value] : values) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
      continue;
    }
    std::vector<BYTE> data(size + 1);
    DWORD small = size > 0 ? size - 1 : 0;
    if (size > 0) {
      Check(RegQueryValueExA(key, name.c_str(), nullptr, &type, data.data(), &small) ==
            ERROR_MORE_DATA);
    }
    Check(RegQueryValueExA(key, name.c_str(), nullptr, &type, data.data(), &size) == ERROR_SUCCESS);
  }
  Check(RegCloseKey(key) == ERROR_SUCCESS);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzzing::ScratchFile registryFile("DIAGNOSER_REGISTRY_FILE");

  std::string text(reinterpret_cast<const char*>(data), size);
  platform::RegistryKeys keys;
  if (platform::ParseRegistryExport(text, keys)) CheckKeys(keys);

  registryFile.Write(data, size);
  std::string host;
  int32_t port = 0;
  if (ReadUserProxySettings(host, port)) Check(host.find(':') == std::string::npos);
  // A few keys of the file through the registry calls (the file is parsed afresh by each).
  int opened = 0;
  for (const auto& [path, values] : keys) {
    if (path.compare(0, sizeof CurrentUser - 1, CurrentUser) != 0) continue;
    QueryKey(path.substr(sizeof CurrentUser - 1), values);
    if (++opened == 3) break;
  }
  return 0;
}

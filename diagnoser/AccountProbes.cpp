#include "diagnoser/AccountProbes.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "diagnoser/OrgConstants.h"
#include "platform/Win32.h"

namespace {

constexpr DWORD NameBufferSize = 256;
constexpr DWORD ProxyServerBufferSize = 1024;
// GetVersion sets its high bit on Windows 9x-family systems, where QueryCurrentAccount stops
// before reading the domain.
constexpr DWORD Windows9xFamily = 0x80000000u;
constexpr char InternetSettingsKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

// The account services of Advapi32.dll, looked up once per process. Filled on first use
// without a lock: only one worker runs at a time.
std::atomic<HMODULE> advapi32{nullptr};
std::atomic<LookupAccountNameAFunc> lookupAccountName{nullptr};
std::atomic<ConvertSidToStringSidAFunc> convertSidToStringSid{nullptr};

void LoadAccountServices() {
  // The module is stored last, so a non-null module means both entries are already stored
  // (possibly null if GetProcAddress failed); a failed LoadLibraryA stores nothing, so the next
  // call tries again.
  if (advapi32.load() != nullptr) return;
  HMODULE module = LoadLibraryA("Advapi32.dll");
  if (module == nullptr) return;
  lookupAccountName.store(
      reinterpret_cast<LookupAccountNameAFunc>(GetProcAddress(module, "LookupAccountNameA")));
  convertSidToStringSid.store(reinterpret_cast<ConvertSidToStringSidAFunc>(
      GetProcAddress(module, "ConvertSidToStringSidA")));
  advapi32.store(module);
}

// Reads the decimal number at the start of text as atol does, clamped to 32 bits.
int32_t ReadPort(const char* text) {
  // strtol stops at the first non-digit, so "8080/x" gives 8080 and text without digits gives 0;
  // long may be 64-bit, hence the clamp.
  long value = std::strtol(text, nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace

bool QueryCurrentAccount(std::string& userName, std::string& domainName) {
  try {
    char user[NameBufferSize] = {};
    DWORD userSize = NameBufferSize;
    if (!GetUserNameA(user, &userSize)) return false;
    // strnlen keeps the copy within the buffer even if no terminator was written.
    userName.assign(user, strnlen(user, NameBufferSize));
    // userName stays written even when the check stops here.
    if ((GetVersion() & Windows9xFamily) != 0) return false;

    char domain[NameBufferSize] = {};
    if (GetEnvironmentVariableA("USERDOMAIN", domain, NameBufferSize) == 0) {
      domainName = DefaultDomainName;
    } else {
      domainName.assign(domain, strnlen(domain, NameBufferSize));
    }
    std::string accountName = domainName + "\\" + userName;
    return IsOrganisationAccount(accountName.c_str());
  } catch (...) {
    return false;
  }
}

bool IsOrganisationAccount(const char* accountName) {
  try {
    LoadAccountServices();
    LookupAccountNameAFunc lookup = lookupAccountName.load();
    ConvertSidToStringSidAFunc convert = convertSidToStringSid.load();
    if (lookup == nullptr || convert == nullptr) return false;

    // The first call only reports the sizes the two buffers need.
    DWORD sidSize = 0;
    DWORD domainSize = 0;
    SID_NAME_USE use = SidTypeUser;
    lookup(nullptr, accountName, nullptr, &sidSize, nullptr, &domainSize, &use);
    // A size still 0 means the lookup could not size its buffers, so the second call is skipped.
    if (sidSize == 0 || domainSize == 0) return false;

    std::vector<BYTE> sid(sidSize, 0);
    std::vector<char> domain(domainSize, 0);
    if (!lookup(nullptr, accountName, sid.data(), &sidSize, domain.data(), &domainSize, &use)) {
      return false;
    }
    LPSTR sidText = nullptr;
    // ConvertSidToStringSidA allocates sidText for LocalFree; copying it may throw, so the inner
    // handler frees it before rethrowing and the outer handler turns the throw into false.
    convert(sid.data(), &sidText);
    if (sidText == nullptr) return false;
    std::string text;
    try {
      text = sidText;
    } catch (...) {
      LocalFree(sidText);
      throw;
    }
    LocalFree(sidText);

    return text.find(OrgSidFragmentA) != std::string::npos ||
           text.find(OrgSidFragmentB) != std::string::npos;
  } catch (...) {
    return false;
  }
}

bool ReadUserProxySettings(std::string& host, int32_t& port) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, InternetSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  try {
    BYTE enable[4] = {};
    DWORD enableSize = sizeof enable;
    // ProxyEnable is copied as raw bytes; a missing value or one longer than four bytes fails the
    // query and leaves enabled 0, meaning no proxy.
    uint32_t enabled = 0;
    if (RegQueryValueExA(key, "ProxyEnable", nullptr, nullptr, enable, &enableSize) ==
        ERROR_SUCCESS) {
      std::memcpy(&enabled, enable, sizeof enabled);
    }
    std::vector<char> server(ProxyServerBufferSize, 0);
    DWORD serverSize = ProxyServerBufferSize;
    // A ProxyServer value over 1024 bytes makes the query fail, which counts as not configured.
    if (enabled == 0 ||
        RegQueryValueExA(key, "ProxyServer", nullptr, nullptr,
                         reinterpret_cast<LPBYTE>(server.data()), &serverSize) != ERROR_SUCCESS) {
      RegCloseKey(key);
      return false;
    }
    std::string text(server.data(), strnlen(server.data(), ProxyServerBufferSize));
    RegCloseKey(key);
    // Cleared so the handler below never closes the key a second time.
    key = nullptr;

    std::size_t colon = text.find(':');
    // For "gate:8080" host becomes "gate" and port 8080; "gate" alone is kept whole with port 80.
    int32_t number = colon == std::string::npos ? 80 : ReadPort(text.c_str() + colon + 1);
    if (colon != std::string::npos) text.erase(colon);
    // Both outputs are written only here, after every step that can fail.
    host.swap(text);
    port = number;
    return true;
  } catch (...) {
    if (key != nullptr) RegCloseKey(key);
    return false;
  }
}

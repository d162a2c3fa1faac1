// The registry services, answered from the regedit export named by DIAGNOSER_REGISTRY_FILE.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <string>

#include "platform/RegistryExport.h"
#include "platform/TextFile.h"
#include "platform/Win32.h"

namespace {

// Serves both as the path given to the HKEY_CURRENT_USER pseudo handle and as the one root that
// opens even without a usable registry file.
constexpr char CurrentUserRoot[] = "HKEY_CURRENT_USER";

// An open key: its full upper-cased path and the values it held when it was opened.
struct OpenKey {
  std::string path;
  platform::RegistryValues values;
};

// The keys handed out and not yet closed, so that a stale or foreign handle is refused instead
// of being dereferenced.
std::mutex openKeysMutex;
// Allocated once and never destroyed, so the set stays usable while the process exits.
std::set<const OpenKey*>& OpenKeys() {
  static std::set<const OpenKey*>* keys = new std::set<const OpenKey*>;
  return *keys;
}

// The handle is only compared as a pointer value against the set; an unknown value gives null
// without being dereferenced.
OpenKey* FindOpenKey(HKEY key) {
  std::lock_guard<std::mutex> lock(openKeysMutex);
  auto it = OpenKeys().find(reinterpret_cast<const OpenKey*>(key));
  return it == OpenKeys().end() ? nullptr : const_cast<OpenKey*>(*it);
}

// XDG_CONFIG_HOME counts only when absolute: "/x" gives "/x/diagnoser/registry.reg"; otherwise
// HOME "/home/a" gives "/home/a/.config/diagnoser/registry.reg". With neither set, the fallback is
// empty and ReadTextFile refuses it.
std::string RegistryFile() {
  std::string fallback;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  if (config != nullptr && config[0] == '/') {
    fallback = std::string(config) + "/diagnoser/registry.reg";
  } else if (home != nullptr && *home != '\0') {
    fallback = std::string(home) + "/.config/diagnoser/registry.reg";
  }
  return platform::FileFromEnvironment("DIAGNOSER_REGISTRY_FILE", fallback);
}

// Reads and parses the whole file on every open, so an open key keeps the values it saw then.
LSTATUS OpenKeyAt(const std::string& path, PHKEY result) {
  std::string text;
  platform::RegistryKeys keys;
  if (!platform::ReadTextFile(RegistryFile(), text) || !platform::ParseRegistryExport(text, keys)) {
    // Without a usable registry file the current user's hive is empty.
    if (path != CurrentUserRoot) return ERROR_FILE_NOT_FOUND;
    // The parser leaves keys unspecified on failure, so they are cleared to open the root with no
    // values.
    keys.clear();
  }
  // A key listed only as an ancestor, such as "...\SOFTWARE" when only "...\SOFTWARE\X" appears,
  // opens with no values.
  if (path != CurrentUserRoot && !platform::RegistryKeyExists(keys, path)) {
    return ERROR_FILE_NOT_FOUND;
  }
  OpenKey* key = new OpenKey;
  key->path = path;
  auto found = keys.find(path);
  if (found != keys.end()) key->values.swap(found->second);
  std::lock_guard<std::mutex> lock(openKeysMutex);
  // If the insert throws, the new key is freed before the exception reaches the caller's catch.
  try {
    OpenKeys().insert(key);
  } catch (...) {
    delete key;
    throw;
  }
  *result = reinterpret_cast<HKEY>(key);
  return ERROR_SUCCESS;
}

}  // namespace

extern "C" {

LSTATUS WINAPI RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD /*options*/, REGSAM access,
                             PHKEY result) try {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  // Any write right refuses the call, even combined with read rights: KEY_READ | KEY_SET_VALUE
  // gives ERROR_ACCESS_DENIED.
  if ((access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK)) != 0) {
    return ERROR_ACCESS_DENIED;
  }
  std::string path;
  if (key == HKEY_CURRENT_USER) {
    path = CurrentUserRoot;
  } else if (const OpenKey* parent = FindOpenKey(key)) {
    path = parent->path;
  } else {
    return ERROR_INVALID_HANDLE;
  }
  // The subkey is upper-cased to match the parser's paths: "Software\Foo\" under the root becomes
  // "HKEY_CURRENT_USER\SOFTWARE\FOO". A null or empty subKey opens the parent's path again as a
  // new handle.
  if (subKey != nullptr && *subKey != '\0') {
    if (subKey[0] == '\\') return ERROR_FILE_NOT_FOUND;
    path += '\\';
    path += platform::UpperAscii(subKey);
    while (path.back() == '\\') path.pop_back();
  }
  return OpenKeyAt(path, result);
} catch (const std::bad_alloc&) {
  return ERROR_FILE_NOT_FOUND;
}

LSTATUS WINAPI RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD /*reserved*/, LPDWORD type,
                                LPBYTE data, LPDWORD dataSize) try {
  const OpenKey* open = FindOpenKey(key);
  if (open == nullptr) return ERROR_INVALID_HANDLE;
  if (data != nullptr && dataSize == nullptr) return ERROR_INVALID_PARAMETER;
  // A null valueName selects the default value, stored under "".
  auto found = open->values.find(platform::UpperAscii(valueName != nullptr ? valueName : ""));
  if (found == open->values.end()) return ERROR_FILE_NOT_FOUND;
  const platform::RegistryValue& value = found->second;
  DWORD needed = static_cast<DWORD>(value.data.size());
  if (type != nullptr) *type = value.type;
  if (data == nullptr) {
    if (dataSize != nullptr) *dataSize = needed;
    return ERROR_SUCCESS;
  }
  if (*dataSize < needed) {
    *dataSize = needed;
    return ERROR_MORE_DATA;
  }
  std::memcpy(data, value.data.data(), needed);
  *dataSize = needed;
  return ERROR_SUCCESS;
} catch (const std::bad_alloc&) {
  return ERROR_FILE_NOT_FOUND;
}

// HKEY_CURRENT_USER is a fixed pseudo handle, so closing it frees nothing.
LSTATUS WINAPI RegCloseKey(HKEY key) {
  if (key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
  const OpenKey* open = reinterpret_cast<const OpenKey*>(key);
  {
    std::lock_guard<std::mutex> lock(openKeysMutex);
    // The handle leaves the set under the lock before it is deleted, so a second close of the same
    // handle gets ERROR_INVALID_HANDLE.
    if (OpenKeys().erase(open) == 0) return ERROR_INVALID_HANDLE;
  }
  delete open;
  return ERROR_SUCCESS;
}

}  // extern "C"

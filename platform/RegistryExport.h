// The regedit export text that stands for the registry.
#ifndef PLATFORM_REGISTRYEXPORT_H
#define PLATFORM_REGISTRYEXPORT_H

#include <cstdint>
#include <map>
#include <string>

namespace platform {

struct RegistryValue {
  uint32_t type = 0;  // REG_SZ or REG_DWORD
  std::string data;   // the bytes a query returns: a string with its NUL, a dword little-endian
};

// Values of one key, by upper-cased name ("" is the key's default value).
using RegistryValues = std::map<std::string, RegistryValue>;
// Keys by upper-cased full path without a trailing backslash ("HKEY_CURRENT_USER\SOFTWARE\...").
using RegistryKeys = std::map<std::string, RegistryValues>;

// Parses a regedit export: the first line "Windows Registry Editor Version 5.00" or "REGEDIT4",
// then "[key]" sections holding "Name"="text" (escapes \\ and \"), "Name"=dword:hex, @=...
// for the default value, and ';' comments. Binary and other hex(...) kinds are read as absent,
// "[-key]" sections and "Name"=- entries as deletions. Returns false for anything else (a
// malformed, truncated or foreign file), with keys unspecified.
bool ParseRegistryExport(const std::string& text, RegistryKeys& keys);

// Returns true when path names a key of keys or an ancestor of one.
bool RegistryKeyExists(const RegistryKeys& keys, const std::string& path);

}  // namespace platform

#endif  // PLATFORM_REGISTRYEXPORT_H

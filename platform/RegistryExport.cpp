/*
 * Turns regedit export text into a sorted map from upper-cased key paths to their values, which
 * the registry calls search. ParseRegistryExport trims every line, checks the header, then walks
 * the sections. A "[path]" line selects or creates the map entry that later value lines fill. A
 * "[-path]" line erases that key with its subtree, and the value lines after it are checked but
 * dropped. The helpers in the unnamed namespace each validate one part of a line, and
 * RegistryKeyExists uses the same prefix search over the sorted map as the subtree erase.
 */
#include "platform/RegistryExport.h"

#include <vector>

#include "platform/TextFile.h"
#include "platform/Win32.h"

namespace platform {
namespace {

// Only blanks and tabs count; ForEachLine has already removed a "\r" before each newline.
bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

void SkipSpaces(const std::string& text, std::size_t& pos) {
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
}

// Reads a double-quoted text starting at text[pos]; regedit escapes '\' and '"' with a
// backslash, any other backslash is kept as it is. Advances pos past the closing quote.
bool ParseQuoted(const std::string& text, std::size_t& pos, std::string& out) {
  if (pos >= text.size() || text[pos] != '"') return false;
  out.clear();
  for (++pos; pos < text.size(); ++pos) {
    char c = text[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    if (c == '\\' && pos + 1 < text.size() && (text[pos + 1] == '\\' || text[pos + 1] == '"')) {
      c = text[++pos];
    }
    out += c;
  }
  return false;
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

unsigned HexValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return static_cast<unsigned>(c - 'A' + 10);
}

// "dword:" followed by one to eight hex digits.
bool ParseDword(const std::string& data, uint32_t& value) {
  // The caller has matched the six-character "dword:" prefix. At most eight digits fit 32 bits:
  // "dword:0000001f" gives 31.
  std::string digits = data.substr(6);
  if (digits.empty() || digits.size() > 8) return false;
  value = 0;
  for (char c : digits) {
    if (!IsHexDigit(c)) return false;
    value = (value << 4) | HexValue(c);
  }
  return true;
}

// "hex:" or "hex(<kind>):" followed by comma-separated byte pairs.
bool IsHexList(const std::string& data) {
  // Position 3 is just past "hex", which the caller has matched.
  std::size_t pos = 3;
  if (pos < data.size() && data[pos] == '(') {
    std::size_t close = data.find(')', pos);
    if (close == std::string::npos || close == pos + 1) return false;
    for (std::size_t i = pos + 1; i < close; ++i) {
      if (!IsHexDigit(data[i])) return false;
    }
    pos = close + 1;
  }
  if (pos >= data.size() || data[pos] != ':') return false;
  std::string bytes = data.substr(pos + 1);
  std::string compact;
  for (char c : bytes) {
    if (!IsSpace(c)) compact += c;
  }
  // With blanks removed, the list must be two-digit pairs joined by single commas. "01,ab" passes;
  // "01," fails on its trailing comma (i + 3 == size), and "0,1" fails. An empty list, as in
  // "hex:", passes.
  for (std::size_t i = 0; i < compact.size(); i += 3) {
    if (i + 2 > compact.size() || !IsHexDigit(compact[i]) || !IsHexDigit(compact[i + 1]) ||
        (i + 2 < compact.size() && compact[i + 2] != ',') || i + 3 == compact.size()) {
      return false;
    }
  }
  return true;
}

// "HKEY_CURRENT_USER\Software\" becomes "HKEY_CURRENT_USER\SOFTWARE", the form every lookup uses.
std::string KeyPath(const std::string& text) {
  std::string path = UpperAscii(Trim(text));
  while (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

void EraseKeyTree(RegistryKeys& keys, const std::string& path) {
  keys.erase(path);
  // The trailing backslash keeps a sibling such as "...\FOOBAR" from matching "...\FOO";
  // lower_bound then finds the first descendant in sorted order.
  std::string prefix = path + "\\";
  auto it = keys.lower_bound(prefix);
  while (it != keys.end() && it->first.compare(0, prefix.size(), prefix) == 0) {
    it = keys.erase(it);
  }
}

}  // namespace

bool ParseRegistryExport(const std::string& text, RegistryKeys& keys) {
  // A failed parse returns with the map partly filled.
  keys.clear();
  std::vector<std::string> lines;
  ForEachLine(text, [&lines](const std::string& line) {
    lines.push_back(Trim(line));
    return true;
  });
  if (lines.empty() ||
      (lines[0] != "Windows Registry Editor Version 5.00" && lines[0] != "REGEDIT4")) {
    return false;
  }
  // Reset at every section line before any erase, so it never points at an erased entry; map
  // insertions leave it valid.
  RegistryValues* current = nullptr;
  bool inDeletedKey = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // "[]" is refused here; "[-]" leaves an empty path, refused just below.
      if (line.back() != ']' || line.size() < 3) return false;
      bool deletion = line[1] == '-';
      // Strips the brackets and any '-': "[-A\B]" takes the text from position 2 with length size
      // - 3, giving "A\B".
      std::string path = KeyPath(line.substr(deletion ? 2 : 1, line.size() - (deletion ? 3 : 2)));
      if (path.empty()) return false;
      inDeletedKey = deletion;
      current = nullptr;
      if (deletion) {
        EraseKeyTree(keys, path);
      } else {
        // operator[] creates the key even for a section without values, and a repeated section
        // merges into the same entry.
        current = &keys[path];
      }
      continue;
    }
    // A value line before any section makes the file malformed.
    if (current == nullptr && !inDeletedKey) return false;
    std::size_t pos = 0;
    std::string name;
    if (line[0] == '@') {
      pos = 1;
    } else if (!ParseQuoted(line, pos, name)) {
      return false;
    }
    SkipSpaces(line, pos);
    if (pos >= line.size() || line[pos] != '=') return false;
    ++pos;
    SkipSpaces(line, pos);
    std::string data = line.substr(pos);
    // The first six characters, lowercased, let "DWORD:" and "Hex" match their prefixes in any
    // letter case.
    std::string lower = data.substr(0, 6);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);

    RegistryValue value;
    bool present = true;
    if (!data.empty() && data[0] == '"') {
      std::size_t end = 0;
      std::string textValue;
      if (!ParseQuoted(data, end, textValue) || !Trim(data.substr(end)).empty()) return false;
      value.type = REG_SZ;
      // Stored with its NUL as the query returns it: "ab" becomes 3 bytes.
      value.data = textValue + '\0';
    } else if (data == "-") {
      present = false;
    } else if (lower == "dword:") {
      uint32_t number = 0;
      if (!ParseDword(data, number)) return false;
      value.type = REG_DWORD;
      // Little-endian: 0x12345678 is stored as 78 56 34 12.
      for (int b = 0; b < 4; ++b) value.data += static_cast<char>(number >> (8 * b));
    } else if (lower.compare(0, 3, "hex") == 0) {
      // Long lists continue on the next lines after a trailing backslash.
      while (!data.empty() && data.back() == '\\') {
        // A list whose backslash continues past the last line is refused.
        if (++i >= lines.size()) return false;
        data.pop_back();
        data += lines[i];
      }
      if (!IsHexList(data)) return false;
      // Because the value is absent, such an entry also erases an earlier string or dword of the
      // same name.
      present = false;  // binary and other kinds are not served
    } else {
      return false;
    }
    if (current == nullptr) continue;
    // An "@" line leaves name empty, the key's default value.
    std::string key = UpperAscii(name);
    if (present) {
      (*current)[key] = value;
    } else {
      current->erase(key);
    }
  }
  return true;
}

bool RegistryKeyExists(const RegistryKeys& keys, const std::string& path) {
  // Keys holding only "A\B\C" still report "A\B" through the prefix "A\B\".
  if (keys.count(path) != 0) return true;
  std::string prefix = path + "\\";
  auto it = keys.lower_bound(prefix);
  return it != keys.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace platform

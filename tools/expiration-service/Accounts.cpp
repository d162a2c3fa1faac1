#include "Accounts.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace expiration {

namespace {

constexpr std::streamoff MaxFileSize = 1 << 20;

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

bool Accounts::load(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open " + path;
    return false;
  }
  file.seekg(0, std::ios::end);
  // The size is measured before any line is read; 1 << 20 is 1,048,576 bytes.
  if (file.tellg() > MaxFileSize) {
    error = path + " is larger than 1 MB";
    return false;
  }
  file.seekg(0);
  std::string line;
  while (std::getline(file, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    std::string account, days, extra;
    // A line must hold exactly two whitespace-separated fields; blank, one-field or three-field
    // lines are skipped.
    if (!(fields >> account >> days) || (fields >> extra)) continue;
    if (account.find('\\') == std::string::npos) continue;
    // A later line for the same account, in any case, replaces the earlier one.
    days_[lower(account)] = days;
  }
  return true;
}

std::optional<std::string> Accounts::find(const std::string& domain,
                                          const std::string& user) const {
  auto it = days_.find(lower(domain + "\\" + user));
  if (it == days_.end()) return std::nullopt;
  return it->second;
}

}  // namespace expiration

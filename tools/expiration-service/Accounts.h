// The service's accounts file: lines "DOMAIN\user DAYS", '#' starts a comment.
#ifndef EXPIRATION_SERVICE_ACCOUNTS_H
#define EXPIRATION_SERVICE_ACCOUNTS_H

#include <map>
#include <optional>
#include <string>

namespace expiration {

class Accounts {
 public:
  // Reads `path`. Returns false with a reason in `error` when the file cannot
  // be read or is larger than 1 MB; malformed lines are skipped.
  bool load(const std::string& path, std::string& error);

  // The days text of DOMAIN\user (names compared case-insensitively), if listed.
  std::optional<std::string> find(const std::string& domain, const std::string& user) const;

 private:
  std::map<std::string, std::string> days_;
};

}  // namespace expiration

#endif  // EXPIRATION_SERVICE_ACCOUNTS_H

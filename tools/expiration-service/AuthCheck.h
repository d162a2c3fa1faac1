// Checks of the authentication headers a client sends with every request.
#ifndef EXPIRATION_SERVICE_AUTHCHECK_H
#define EXPIRATION_SERVICE_AUTHCHECK_H

#include <ctime>
#include <functional>
#include <mutex>
#include <queue>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace expiration {

// The four headers as received (empty when absent).
struct AuthHeaders {
  std::string userName;
  std::string nonce;
  std::string created;
  std::string password;
};

// The headers a client sends for the 16 nonce digits `nonce` and the time
// stamp `created`, signed with `password`: the nonce in Base64 and the digest
// Base64(SHA-1(nonce + created + password)).
AuthHeaders signHeaders(const std::string& userName, const std::string& password,
                        const std::string& nonce, const std::string& created);

// Accepts a request when the user name is the built-in one, the nonce decodes
// to 16 hexadecimal digits, the created time has the form
// "%Y-%m-%dT%H:%M:%SZ" within 5 minutes of `now`, the digest equals
// Base64(SHA-1(nonce digits + created + password)) and the nonce was not
// accepted before while its request is still acceptable. Thread-safe; the cost
// of a check grows with the logarithm of the nonces remembered.
class AuthCheck {
 public:
  AuthCheck(std::string userName, std::string password);

  // Returns the empty text when accepted, else the reason of the refusal.
  std::string check(const AuthHeaders& headers, std::time_t now);

 private:
  std::string userName_;
  std::string password_;
  // The time after which a remembered nonce's request is stale, and the nonce.
  using Expiry = std::pair<std::time_t, std::string>;

  std::mutex mutex_;
  // Accepted nonces whose requests could still be accepted.
  std::unordered_set<std::string> seenNonces_;
  // The same nonces, the one that goes stale first on top.
  std::priority_queue<Expiry, std::vector<Expiry>, std::greater<Expiry>> expiries_;
};

}  // namespace expiration

#endif  // EXPIRATION_SERVICE_AUTHCHECK_H

// Checks of the authentication headers a client sends with every request.
#ifndef EXPIRATION_SERVICE_AUTHCHECK_H
#define EXPIRATION_SERVICE_AUTHCHECK_H

#include <ctime>
#include <map>
#include <mutex>
#include <string>

namespace expiration {

// The four headers as received (empty when absent).
struct AuthHeaders {
  std::string userName;
  std::string nonce;
  std::string created;
  std::string password;
};

// Accepts a request when the user name is the built-in one, the nonce decodes
// to 16 hexadecimal digits, the created time has the form
// "%Y-%m-%dT%H:%M:%SZ" within 5 minutes of `now`, the digest equals
// Base64(SHA-1(nonce digits + created + password)) and the nonce was not
// accepted before while its request is still acceptable. Thread-safe.
class AuthCheck {
 public:
  AuthCheck(std::string userName, std::string password);

  // Returns the empty text when accepted, else the reason of the refusal.
  std::string check(const AuthHeaders& headers, std::time_t now);

 private:
  std::string userName_;
  std::string password_;
  std::mutex mutex_;
  // Accepted nonces and the time after which their requests are stale.
  std::map<std::string, std::time_t> seenNonces_;
};

}  // namespace expiration

#endif  // EXPIRATION_SERVICE_AUTHCHECK_H

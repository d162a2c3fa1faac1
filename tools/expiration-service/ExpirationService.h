// What the reference service answers: configuration, the per-request record
// kept on each connection's runtime context, and the operation itself.
#ifndef EXPIRATION_SERVICE_EXPIRATIONSERVICE_H
#define EXPIRATION_SERVICE_EXPIRATIONSERVICE_H

#include <optional>
#include <string>

#include "Accounts.h"
#include "AuthCheck.h"

struct soap;

namespace expiration {

// How the answer is laid out.
enum class AnswerShape {
  Normal,     // first map: "expirationDate"
  SecondMap,  // first map: "status"; second map: "expirationDate"
  NoMessage,  // "ns1:operationResponse" without "output"
};

struct ServiceConfig {
  Accounts accounts;
  std::optional<std::string> days;   // for users the accounts file does not list
  std::optional<std::string> value;  // for every user, before the accounts file
  AnswerShape shape = AnswerShape::Normal;
};

// One request on one connection, reachable through the context's `user` field.
struct Exchange {
  AuthHeaders headers;
  std::string authResult;  // "OK", "FAILED", or empty before the check
  std::string account;     // DOMAIN\user of the request
  std::string outcome;     // what the log line reports
};

// Sets up the service used by the operation; `config` and `auth` outlive it.
void installService(const ServiceConfig& config, AuthCheck& auth);

// Installs on `soap` the header hooks that record the authentication headers
// into the Exchange and write "x-auth-result" into the answer.
void installHeaderHooks(struct soap* soap);

}  // namespace expiration

#endif  // EXPIRATION_SERVICE_EXPIRATIONSERVICE_H

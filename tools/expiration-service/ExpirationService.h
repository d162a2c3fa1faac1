// What the reference service answers: configuration, the per-request record
// kept on each connection's runtime context, and the operation itself.
#ifndef EXPIRATION_SERVICE_EXPIRATIONSERVICE_H
#define EXPIRATION_SERVICE_EXPIRATIONSERVICE_H

#include <functional>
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

// Prepares `soap`, the context whose copies serve connections, to read
// requests: the header hooks that record the authentication headers into the
// Exchange and write "x-auth-result" into the answer, the input guard, the size
// limit InputGuardMaxLength, id/href references not followed. Returns 0, or the
// runtime's code when the guard cannot be registered.
int prepareRequestReading(struct soap* soap);

// Serves the requests arriving on the connection of `soap` (a copy of the
// listening context with the header hooks) while the client keeps it open.
// Each request's HTTP header is read and its authentication headers checked
// before its body: a refused request is answered "x-auth-result: FAILED" with
// a fault, its body unread. The connection is closed gently (see closeGently).
// `report` receives each request's record once it is answered. Returns the
// runtime's code of the last request.
int serveRequests(struct soap* soap, const std::function<void(const Exchange&)>& report);

// Closes a connection whose answer is out: shuts the sending side, then reads
// and drops what the client still sends until it closes too, for at most 2 s
// and as many bytes as a request may have. Closing with unread bytes would
// reset the connection and could destroy the answer on its way.
void closeGently(int fd);

}  // namespace expiration

#endif  // EXPIRATION_SERVICE_EXPIRATIONSERVICE_H

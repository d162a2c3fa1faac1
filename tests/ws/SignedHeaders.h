// The authentication headers of a request to the reference service, signed
// now with the built-in credentials: for tests and fuzz targets that write
// requests by hand.
#ifndef TESTS_WS_SIGNEDHEADERS_H
#define TESTS_WS_SIGNEDHEADERS_H

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "tools/expiration-service/AuthCheck.h"
#include "ws/LarkAuthPlugin.h"
#include "ws/TimeStamp.h"

namespace wstest {

// The four header lines, each ending in CR LF, for the nonce digits of
// `nonce` and the current time.
inline std::string signedHeaders(std::uint64_t nonce) {
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(nonce));
  char created[32];
  tarn::ws::formatUtcTimeStamp(std::time(nullptr), created, sizeof created);
  expiration::AuthHeaders headers =
      expiration::signHeaders(BuiltInUserName, BuiltInPassword, digits, created);
  return "x-ws-username: " + headers.userName + "\r\nx-ws-nonce: " + headers.nonce +
         "\r\nx-ws-created: " + headers.created + "\r\nx-ws-password: " + headers.password + "\r\n";
}

}  // namespace wstest

#endif  // TESTS_WS_SIGNEDHEADERS_H

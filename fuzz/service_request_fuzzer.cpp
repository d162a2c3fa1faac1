// The reference service's request reader: the input is every byte a client sends on one
// connection (request line, header lines, body). The service's request loop serves it over an
// in-memory connection, on a context prepared as the service prepares its listening one. An
// input that begins with "+" is signed first: the four authentication headers, valid now, go
// in after its first line, so that its body is read and the operation reached; other inputs
// reach the header reader and the authentication check. Promises checked: every answer is
// HTTP; only a signed request is answered "x-auth-result: OK"; a refused one never gets the
// days.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/expiration-service/AuthCheck.h"
#include "tools/expiration-service/ExpirationService.h"
#include "ws/LarkAuthPlugin.h"
#include "ws/SignedHeaders.h"
#include "ws/soap/soapH.h"

namespace {

// The connection: the request to deliver and the answer written; one input at a time.
struct Connection {
  std::string request;
  std::size_t offset = 0;
  std::string answer;
};
Connection connection;

// Delivers the request in pieces of an odd size, as a network does.
constexpr std::size_t PieceSize = 509;

std::size_t Receive(struct soap*, char* buffer, std::size_t length) {
  std::size_t count = std::min({length, PieceSize, connection.request.size() - connection.offset});
  std::memcpy(buffer, connection.request.data() + connection.offset, count);
  connection.offset += count;
  return count;
}

int Send(struct soap*, const char* bytes, std::size_t length) {
  connection.answer.append(bytes, length);
  return SOAP_OK;
}

int Poll(struct soap*) { return SOAP_OK; }

// The request with fresh authentication headers after its first line.
std::string Signed(const std::string& request) {
  static std::uint64_t nonces = 0;
  std::size_t lineEnd = request.find('\n');
  std::size_t at = lineEnd == std::string::npos ? request.size() : lineEnd + 1;
  return request.substr(0, at) + wstest::signedHeaders(++nonces) + request.substr(at);
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  bool sign = !input.empty() && input[0] == '+';
  connection = Connection{sign ? Signed(input.substr(1)) : input, 0, {}};

  expiration::ServiceConfig config;
  config.days = "30";
  expiration::AuthCheck auth(BuiltInUserName, BuiltInPassword);
  expiration::installService(config, auth);

  struct soap* soap = soap_new1(SOAP_C_UTFSTRING);
  if (soap == nullptr) return 0;
  soap_set_namespaces(soap, namespaces);
  if (expiration::prepareRequestReading(soap) != SOAP_OK) std::abort();
  // A real socket stands for the connection, so that it may be checked and closed; its peer
  // has gone, so that closing it does not wait for more input.
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) std::abort();
  ::close(pair[1]);
  soap->socket = pair[0];
  soap->frecv = Receive;
  soap->fsend = Send;
  soap->fpoll = Poll;

  std::vector<expiration::Exchange> exchanges;
  expiration::serveRequests(
      soap, [&exchanges](const expiration::Exchange& exchange) { exchanges.push_back(exchange); });
  soap_destroy(soap);
  soap_end(soap);
  soap_free(soap);

  const std::string& answer = connection.answer;
  if (!answer.empty() && answer.rfind("HTTP/1.1 ", 0) != 0) std::abort();
  if (!sign && Contains(answer, "x-auth-result: OK")) std::abort();
  // Connections are not kept alive: one request, one record.
  if (exchanges.size() != 1) std::abort();
  if (exchanges[0].authResult == "FAILED" && Contains(answer, "expirationDate")) std::abort();
  return 0;
}

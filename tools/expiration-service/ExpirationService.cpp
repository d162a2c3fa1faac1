#include "ExpirationService.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "ws/InputGuard.h"
#include "ws/soap/soapH.h"

namespace expiration {

namespace {

// How long a closing connection is read for what the client still sends: in
// all, and without anything arriving.
constexpr std::chrono::milliseconds LingerTime(2000);
constexpr std::chrono::milliseconds LingerQuiet(500);

const ServiceConfig* serviceConfig = nullptr;
AuthCheck* authCheck = nullptr;
int (*defaultParseHeader)(struct soap*, const char*, const char*) = nullptr;
int (*defaultPostHeader)(struct soap*, const char*, const char*) = nullptr;

Exchange* exchangeOf(struct soap* soap) { return static_cast<Exchange*>(soap->user); }

int parseHeader(struct soap* soap, const char* key, const char* value) {
  Exchange* exchange = exchangeOf(soap);
  if (exchange != nullptr && key != nullptr) {
    std::string text = value != nullptr ? value : "";
    if (soap_tag_cmp(key, "x-ws-username") == 0) exchange->headers.userName = text;
    if (soap_tag_cmp(key, "x-ws-nonce") == 0) exchange->headers.nonce = text;
    if (soap_tag_cmp(key, "x-ws-created") == 0) exchange->headers.created = text;
    if (soap_tag_cmp(key, "x-ws-password") == 0) exchange->headers.password = text;
  }
  return defaultParseHeader(soap, key, value);
}

int postHeader(struct soap* soap, const char* key, const char* value) {
  Exchange* exchange = exchangeOf(soap);
  if (key == nullptr && exchange != nullptr && !exchange->authResult.empty())
    defaultPostHeader(soap, "x-auth-result", exchange->authResult.c_str());
  return defaultPostHeader(soap, key, value);
}

// The value of the item `key` in the request's first map, empty when absent.
std::string requestItem(const _ns1__operation* request, const char* key) {
  if (request == nullptr || request->input == nullptr || request->input->__sizemap < 1 ||
      request->input->map[0] == nullptr)
    return {};
  const ns2__Map* map = request->input->map[0];
  for (int i = 0; i < map->__sizeitem; ++i) {
    const ns2__Item* item = map->item[i];
    if (item != nullptr && item->key != nullptr && std::string(item->key) == key)
      return item->value != nullptr ? item->value : "";
  }
  return {};
}

ns2__Map* newMap(struct soap* soap, const std::vector<ns2__Item*>& items) {
  ns2__Map* map = soap_new_ns2__Map(soap);
  map->__sizeitem = static_cast<int>(items.size());
  map->item = static_cast<ns2__Item**>(soap_malloc(soap, items.size() * sizeof(ns2__Item*)));
  for (std::size_t i = 0; i < items.size(); ++i) map->item[i] = items[i];
  return map;
}

ns2__Item* newItem(struct soap* soap, const char* key, const std::string& value, const char* type) {
  ns2__Item* item = soap_new_ns2__Item(soap);
  item->key = soap_strdup(soap, key);
  item->value = soap_strdup(soap, value.c_str());
  item->type = soap_strdup(soap, type);
  return item;
}

void answer(struct soap* soap, const std::string& days, _ns1__operationResponse* response) {
  if (serviceConfig->shape == AnswerShape::NoMessage) return;
  std::vector<ns2__Map*> maps;
  ns2__Item* expiration = newItem(soap, "expirationDate", days, "int");
  if (serviceConfig->shape == AnswerShape::SecondMap)
    maps.push_back(newMap(soap, {newItem(soap, "status", "OK", "string")}));
  maps.push_back(newMap(soap, {expiration}));
  ns2__Message* message = soap_new_ns2__Message(soap);
  message->__sizemap = static_cast<int>(maps.size());
  message->map = static_cast<ns2__Map**>(soap_malloc(soap, maps.size() * sizeof(ns2__Map*)));
  for (std::size_t i = 0; i < maps.size(); ++i) message->map[i] = maps[i];
  response->output = message;
}

int unknownUser(struct soap* soap, const std::string& account) {
  soap_receiver_fault(soap, "Unknown user", nullptr);
  soap->fault->faultcode = soap_strdup(soap, "ns1:UnknownUser");
  ns2__ApplicationException* error = soap_new_ns2__ApplicationException(soap);
  error->ErrorID = soap_strdup(soap, "LARK-404");
  error->ErrorCode = soap_strdup(soap, "UNKNOWN_USER");
  error->ErrorMessage = soap_strdup(soap, ("No expiration date for " + account).c_str());
  SOAP_ENV__Detail* detail = soap_new_SOAP_ENV__Detail(soap);
  detail->ns1__ApplicationException_USCOREelement = error;
  soap->fault->detail = detail;
  return SOAP_FAULT;
}

// The runtime's shutdown before closing: the receiving side stays open for closeGently.
int shutdownSending(struct soap*, SOAP_SOCKET fd, int how) {
  return shutdown(fd, how == SOAP_SHUT_RDWR ? SOAP_SHUT_WR : how);
}

int closeConnection(struct soap*, SOAP_SOCKET fd) {
  closeGently(fd);
  return SOAP_OK;
}

// Faults are SOAP 1.1 faults also before the request's envelope says so.
void speakSoap11(struct soap* soap) {
  if (soap->version == 0) soap->version = 1;
}

// Ends a request that failed before or while it was read or answered: with a
// fault when the failure leaves an answer to give, mirroring the runtime's own
// dispatcher. Returns the failure's code.
int endFailedRequest(struct soap* soap) {
  int rc = soap->error;
  speakSoap11(soap);
  if (rc < SOAP_STOP)
    soap_send_fault(soap);
  else
    soap_closesock(soap);
  return rc;
}

// Reads and answers one request. The dispatch: the HTTP header is read first
// (the runtime answers methods other than POST itself); a POST is the
// operation, read only when its sender is authenticated.
int serveRequest(struct soap* soap, Exchange& exchange) {
  soap_begin(soap);
  // The input guard sees the body once its sender is known: what arrived with
  // the header is handed to it after the check.
  int (*guard)(struct soap*, const char*, std::size_t) = soap->fpreparerecv;
  soap->fpreparerecv = nullptr;
  int rc = soap_begin_recv(soap);
  soap->fpreparerecv = guard;
  if (rc != SOAP_OK) return endFailedRequest(soap);
  speakSoap11(soap);

  std::string refusal = authCheck->check(exchange.headers, std::time(nullptr));
  if (!refusal.empty()) {
    exchange.authResult = "FAILED";
    exchange.outcome = "FAILED authentication: " + refusal;
    soap_sender_fault(soap, "Authentication failed", refusal.c_str());
    return endFailedRequest(soap);  // the body stays unread; the connection ends
  }
  exchange.authResult = "OK";

  // The input guard reads the bytes received, which a compressed body hides from it.
  if (soap->zlib_in != SOAP_ZLIB_NONE) {
    exchange.outcome = "ERROR compressed request";
    soap_sender_fault(soap, "Compressed requests are not accepted", nullptr);
    return endFailedRequest(soap);
  }
  if (soap->length > InputGuardMaxLength) {
    exchange.outcome = "ERROR request too large";
    soap_sender_fault(soap, "Request too large", nullptr);
    return endFailedRequest(soap);  // the body stays unread; the connection ends
  }
  if (guard != nullptr && soap->buflen > soap->bufidx &&
      (soap->error = guard(soap, soap->buf + soap->bufidx, soap->buflen - soap->bufidx)) != 0)
    return endFailedRequest(soap);
  if (soap_envelope_begin_in(soap) || soap_recv_header(soap) || soap_body_begin_in(soap) ||
      soap_serve_request(soap))
    return endFailedRequest(soap);
  return SOAP_OK;
}

}  // namespace

void closeGently(int fd) {
  shutdown(fd, SHUT_WR);
  auto deadline = std::chrono::steady_clock::now() + LingerTime;
  char buffer[16384];
  for (unsigned long long dropped = 0; dropped < InputGuardMaxLength;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd readable{fd, POLLIN, 0};
    left = std::min(left, LingerQuiet);
    if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
    ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n <= 0) break;  // the client closed, or the connection broke
    dropped += static_cast<unsigned long long>(n);
  }
  close(fd);
}

int serveRequests(struct soap* soap, const std::function<void(const Exchange&)>& report) {
  soap->fshutdownsocket = shutdownSending;
  soap->fclosesocket = closeConnection;
  int rc = SOAP_OK;
  // Keep-alive as the runtime's own dispatcher counts it.
  soap->keep_alive = soap->max_keep_alive + 1;
  do {
    if (soap->keep_alive > 0 && soap->max_keep_alive > 0) soap->keep_alive--;
    Exchange exchange;
    soap->user = &exchange;
    rc = serveRequest(soap, exchange);
    soap->user = nullptr;
    if (exchange.outcome.empty())
      exchange.outcome =
          rc == SOAP_OK ? "ERROR no operation in the request" : "ERROR " + std::to_string(rc);
    report(exchange);
    soap_destroy(soap);
    soap_end(soap);
  } while (rc == SOAP_OK && soap->keep_alive);
  return rc;
}

void installService(const ServiceConfig& config, AuthCheck& auth) {
  serviceConfig = &config;
  authCheck = &auth;
}

int prepareRequestReading(struct soap* soap) {
  defaultParseHeader = soap->fparsehdr;
  defaultPostHeader = soap->fposthdr;
  soap->fparsehdr = parseHeader;
  soap->fposthdr = postHeader;
  // Requests are read as the client reads answers.
  soap->recv_maxlength = InputGuardMaxLength;
  soap_set_imode(soap, SOAP_XML_TREE);
  return soap_register_plugin_arg(soap, registerInputGuard, nullptr);
}

}  // namespace expiration

using expiration::Exchange;

// The operation, called by the generated dispatcher for each parsed request.
int __ns1__operation(struct soap* soap, _ns1__operation* request,
                     _ns1__operationResponse* response) {
  // Only requests from authenticated senders are read this far.
  Exchange* exchange = expiration::exchangeOf(soap);
  std::string domain = expiration::requestItem(request, "domainName");
  std::string user = expiration::requestItem(request, "userName");
  exchange->account = domain + "\\" + user;

  const expiration::ServiceConfig& config = *expiration::serviceConfig;
  std::optional<std::string> days = config.value;
  if (!days) days = config.accounts.find(domain, user);
  if (!days) days = config.days;
  if (!days) {
    exchange->outcome = "FAULT unknown user";
    return expiration::unknownUser(soap, exchange->account);
  }
  expiration::answer(soap, *days, response);
  exchange->outcome = "OK expirationDate=" + *days;
  return SOAP_OK;
}

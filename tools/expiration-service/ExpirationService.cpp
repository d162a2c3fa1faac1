#include "ExpirationService.h"

#include <ctime>
#include <vector>

#include "ws/soap/soapH.h"

namespace expiration {

namespace {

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

}  // namespace

void installService(const ServiceConfig& config, AuthCheck& auth) {
  serviceConfig = &config;
  authCheck = &auth;
}

void installHeaderHooks(struct soap* soap) {
  defaultParseHeader = soap->fparsehdr;
  defaultPostHeader = soap->fposthdr;
  soap->fparsehdr = parseHeader;
  soap->fposthdr = postHeader;
}

}  // namespace expiration

using expiration::Exchange;

// The operation, called by the generated dispatcher for each parsed request.
int __ns1__operation(struct soap* soap, _ns1__operation* request,
                     _ns1__operationResponse* response) {
  Exchange* exchange = expiration::exchangeOf(soap);
  std::string domain = expiration::requestItem(request, "domainName");
  std::string user = expiration::requestItem(request, "userName");
  exchange->account = domain + "\\" + user;

  std::string refusal = expiration::authCheck->check(exchange->headers, std::time(nullptr));
  if (!refusal.empty()) {
    exchange->authResult = "FAILED";
    exchange->outcome = "FAILED authentication: " + refusal;
    return soap_sender_fault(soap, "Authentication failed", refusal.c_str());
  }
  exchange->authResult = "OK";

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

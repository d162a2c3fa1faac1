// The service's answer: the input is every byte the connection delivers after the request, an
// HTTP answer or a bare envelope. A service proxy (the binding with the authentication plugin
// and the input guard, as the invoker creates it) performs one call over an in-memory
// connection; an accepted answer goes through the message mapping and the query's reading of
// "map[1]/item[key=expirationDate]". Failures must be the proxy's Poco::Exception, the data
// object model's exceptions or "NullPointer".
#include <fcntl.h>
#include <unistd.h>

#include <Poco/Exception.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>

#include "commonj/sdo/SDO.h"
#include "ws/MessageMapping.h"
#include "ws/WSProxy.h"

namespace {

// The answer the connection delivers; one call runs at a time.
struct Answer {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t offset = 0;
};
Answer answer;

// A real descriptor (of /dev/null) stands for the connection, so that the runtime may close it.
SOAP_SOCKET OpenConnection(struct soap*, const char*, const char*, int) {
  return ::open("/dev/null", O_RDWR | O_CLOEXEC);
}

int Send(struct soap*, const char*, size_t) { return SOAP_OK; }

// Delivers the answer in pieces of an odd size, as a network does, so that readers that
// keep state between pieces see their boundaries.
constexpr size_t PieceSize = 509;

size_t Receive(struct soap*, char* buffer, size_t length) {
  size_t count = std::min({length, PieceSize, answer.size - answer.offset});
  std::memcpy(buffer, answer.data + answer.offset, count);
  answer.offset += count;
  return count;
}

int Poll(struct soap*) { return SOAP_OK; }

// The answer as the query reads it.
void ReadAnswer(const ns2__Message* output) {
  try {
    commonj::sdo::DataObjectPtr response;
    tarn::ws::mapResponse(output, response);
    if (!response) return;
    commonj::sdo::DataObjectPtr firstMap = response->getDataObject("map[1]");
    firstMap->getDataObject("item[1]");
    commonj::sdo::DataObjectPtr item = response->getDataObject("map[1]/item[key=expirationDate]");
    item->getLong("value");
  } catch (const SDORuntimeException&) {
  } catch (const std::exception& e) {
    if (std::strcmp(e.what(), "NullPointer") != 0) throw;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  answer = Answer{data, size, 0};

  char domainKey[] = "domainName";
  char domain[] = "CORP";
  char userKey[] = "userName";
  char user[] = "alice";
  char type[] = "string";
  ns2__Item items[2];
  items[0].key = domainKey;
  items[0].value = domain;
  items[0].type = type;
  items[1].key = userKey;
  items[1].value = user;
  items[1].type = type;
  ns2__Item* itemList[] = {&items[0], &items[1]};
  ns2__Map map;
  map.__sizeitem = 2;
  map.item = itemList;
  ns2__Map* mapList[] = {&map};
  ns2__Message message;
  message.__sizemap = 1;
  message.map = mapList;
  _ns1__operation request;
  request.input = &message;

  tarn::ws::WSProxy proxy;
  if (proxy.soap == nullptr) return 0;
  proxy.soap->fopen = OpenConnection;
  proxy.soap->fsend = Send;
  proxy.soap->frecv = Receive;
  proxy.soap->fpoll = Poll;
  _ns1__operationResponse response;
  try {
    proxy.call("http://127.0.0.1:9/service", "queryVPNExpiration", &request, &response,
               "2024-05-01 10:20:30");
    ReadAnswer(response.output);
  } catch (const Poco::Exception&) {
  }
  return 0;
}

/*
 * Issues one expiration query through the generated stub, on a runtime context it creates and
 * frees per call, with the request Message built on the stack. The authentication and User-Agent
 * headers come from swapping the context's header-writer hook for postHeader, which reaches the
 * runtime's original writer through soap->user. The answer's first map is then scanned for
 * expirationDate.
 */
#include "BareClient.h"

#include <openssl/evp.h>
#include <stdsoap2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "ws/LarkAuthPlugin.h"
#include "ws/TimeStamp.h"
#include "ws/soap/soapH.h"

namespace bench {

namespace {

constexpr char Action[] = "queryVPNExpiration";

// The runtime's own header writer, which the hook below passes every header on to.
using PostHeader = int (*)(struct soap*, const char*, const char*);

// Base64 of `length` bytes into `out` (room for 4/3 of them plus a terminator).
void base64(const unsigned char* bytes, int length, char* out) {
  // Output is padded and NUL-terminated: 16 nonce bytes take 24 characters plus one, and a 20-byte
  // SHA-1 digest takes 28 plus one, both within the 33-byte buffer.
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out), bytes, length);
}

// The four authentication headers: user, nonce (16 hexadecimal digits from rand, Base64),
// creation time (UTC now) and Base64(SHA-1(nonce digits + created + password)).
int postAuthHeaders(struct soap* soap, PostHeader post) {
  if (int rc = post(soap, "x-ws-username", BuiltInUserName)) return rc;
  const unsigned int r1 = static_cast<unsigned int>(std::rand());
  const unsigned int r2 = static_cast<unsigned int>(std::rand());
  char nonce[17];
  // Two rand values, each as eight zero-padded hex digits, give exactly 16 characters; these
  // digits, not their Base64, go into the digest input below.
  std::snprintf(nonce, sizeof nonce, "%8.8x%8.8x", r2, r1);
  char encoded[33];
  base64(reinterpret_cast<const unsigned char*>(nonce), 16, encoded);
  if (int rc = post(soap, "x-ws-nonce", encoded)) return rc;

  char created[32];
  tarn::ws::formatUtcTimeStamp(std::time(nullptr), created, sizeof created);
  if (int rc = post(soap, "x-ws-created", created)) return rc;

  char input[128];
  const int inputLength =
      std::snprintf(input, sizeof input, "%s%s%s", nonce, created, BuiltInPassword);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digestLength = 0;
  // A digest failure is returned as SOAP_EOM, which stops the header block like any other nonzero
  // code.
  if (EVP_Digest(input, static_cast<std::size_t>(inputLength), digest, &digestLength, EVP_sha1(),
                 nullptr) != 1)
    return SOAP_EOM;
  base64(digest, static_cast<int>(digestLength), encoded);
  return post(soap, "x-ws-password", encoded);
}

// fposthdr: the query's header block (no Accept-Encoding, its User-Agent, the authentication
// headers right after SOAPAction).
int postHeader(struct soap* soap, const char* key, const char* value) {
  // soap->user holds the address of the saved runtime writer, a local of bareQuery that lives for
  // the whole call.
  const PostHeader post = *static_cast<PostHeader*>(soap->user);
  if (key != nullptr && std::strcmp(key, "Accept-Encoding") == 0) return SOAP_OK;
  if (key != nullptr && std::strcmp(key, "User-Agent") == 0) value = LarkUserAgent;
  if (int rc = post(soap, key, value)) return rc;
  // The authentication headers follow SOAPAction; any nonzero code from them or from the forwarded
  // header ends the header block.
  if (key != nullptr && std::strcmp(key, "SOAPAction") == 0) return postAuthHeaders(soap, post);
  return SOAP_OK;
}

long expirationDays(const ns2__Message* answer) {
  // -1 means no day count: no answer, no map, or no expirationDate item; a non-numeric value
  // yields 0 through strtol.
  if (answer == nullptr || answer->__sizemap < 1 || answer->map[0] == nullptr) return -1;
  const ns2__Map& map = *answer->map[0];
  for (int i = 0; i < map.__sizeitem; ++i) {
    const ns2__Item* item = map.item[i];
    if (item != nullptr && item->key != nullptr && item->value != nullptr &&
        std::strcmp(item->key, "expirationDate") == 0)
      return std::strtol(item->value, nullptr, 10);
  }
  return -1;
}

}  // namespace

void seedBareNonces() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::srand(static_cast<unsigned int>(now.tv_sec) ^ static_cast<unsigned int>(now.tv_nsec));
}

int bareQuery(const char* endpoint, const char* userName, const char* domainName, long& days) {
  days = -1;
  struct soap* soap = soap_new1(SOAP_C_UTFSTRING);
  if (soap == nullptr) return SOAP_EOM;
  soap_set_namespaces(soap, namespaces);
  soap_set_imode(soap, SOAP_XML_TREE);
  soap->connect_timeout = 10;
  soap->send_timeout = 10;
  soap->recv_timeout = 30;
  // The original writer is saved before the hook is replaced, so postHeader can still emit every
  // header through it.
  PostHeader runtimePost = soap->fposthdr;
  soap->user = &runtimePost;
  soap->fposthdr = postHeader;

  ns2__Item items[2];
  items[0].key = const_cast<char*>("domainName");
  items[0].type = const_cast<char*>("string");
  items[0].value = const_cast<char*>(domainName);
  items[1].key = const_cast<char*>("userName");
  items[1].type = const_cast<char*>("string");
  items[1].value = const_cast<char*>(userName);
  ns2__Item* itemList[2] = {&items[0], &items[1]};
  ns2__Map map;
  map.__sizeitem = 2;
  map.item = itemList;
  ns2__Map* mapList[1] = {&map};
  ns2__Message message;
  message.__sizemap = 1;
  message.map = mapList;
  _ns1__operation request;
  request.input = &message;
  _ns1__operationResponse response;

  const int rc = soap_call___ns1__operation(soap, endpoint, Action, &request, &response);
  if (rc == SOAP_OK) days = expirationDays(response.output);
  // Destroy, end and free release the deserialized objects, the temporary data and the context in
  // turn, so the day count is read from response.output before them.
  soap_destroy(soap);
  soap_end(soap);
  soap_free(soap);
  return rc;
}

}  // namespace bench

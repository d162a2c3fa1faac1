/*
 * Installs a gSOAP plugin that adds digest authentication headers to outgoing requests, checks the
 * server's authentication result header, and keeps a copy of the request sent. registerLarkAuth
 * stores the runtime's existing callbacks in a LarkAuthData and puts the auth* hooks in their
 * place. Each hook finds that data through lookupLarkAuth, does its part, then calls the stored
 * callback. On sending, authPrepareInitSend clears the capture, authPostHeader writes the headers
 * with a SHA-1 digest from sha1Handler, authPrepareSend records the bytes, and authFilterSend
 * drops a line end after the envelope. authPrepareInitRecv moves the capture to lastMessage, and
 * setLarkAuthCreated sets the time stamp the digest uses.
 */
#include "ws/LarkAuthPlugin.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include <openssl/evp.h>
#include <stdsoap2.h>

#include "ws/Base64.h"
#include "ws/TimeStamp.h"

namespace {

// The four request headers, written by postAuthHeaders in this order right after SOAPAction.
constexpr char UserNameHeader[] = "x-ws-username";
constexpr char NonceHeader[] = "x-ws-nonce";
constexpr char CreatedHeader[] = "x-ws-created";
constexpr char PasswordHeader[] = "x-ws-password";
// Reply header checked by authParseHeader; its value decides whether the call goes on.
constexpr char AuthResultHeader[] = "x-auth-result";

constexpr char LineEnd[] = "\r\n";

// False when the text is shorter than the suffix, so the compare never starts before the text.
bool endsWith(const std::string& text, const char* suffix, std::size_t length) {
  return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// True when the last bytes written are the envelope's end tag.
bool tailIsEnvelopeEnd(const LarkAuthData& data) {
  // False until at least a whole end tag's worth of bytes has been kept.
  return data.sentTailLength >= LarkEnvelopeEndLength &&
         std::memcmp(data.sentTail + data.sentTailLength - LarkEnvelopeEndLength, LarkEnvelopeEnd,
                     LarkEnvelopeEndLength) == 0;
}

// Keeps the last bytes written in data.sentTail after `length` more at `bytes`.
void keepTail(LarkAuthData& data, const char* bytes, std::size_t length) {
  // A chunk at least as long as the end tag decides the whole tail alone: only its last
  // LarkEnvelopeEndLength bytes are kept.
  if (length >= LarkEnvelopeEndLength) {
    std::memcpy(data.sentTail, bytes + length - LarkEnvelopeEndLength, LarkEnvelopeEndLength);
    data.sentTailLength = LarkEnvelopeEndLength;
    return;
  }
  // When a short chunk would not fit, only the newest LarkEnvelopeEndLength - length kept bytes
  // move to the front. With the chunk appended, the tail then again holds exactly
  // LarkEnvelopeEndLength bytes.
  if (data.sentTailLength + length > sizeof data.sentTail) {
    const std::size_t kept = LarkEnvelopeEndLength - length;
    std::memmove(data.sentTail, data.sentTail + data.sentTailLength - kept, kept);
    data.sentTailLength = kept;
  }
  std::memcpy(data.sentTail + data.sentTailLength, bytes, length);
  data.sentTailLength += length;
}

// Room for the Base64 form of the nonce (24) or of the digest (28) and a terminator.
constexpr std::size_t EncodedCapacity = 33;
// Nonce digits, time stamp and password, concatenated for the digest.
constexpr std::size_t DigestInputSize = 165;

// Writes the four authentication headers after "SOAPAction". Returns 40 when
// the nonce or the digest cannot be produced.
int postAuthHeaders(struct soap* soap, LarkAuthData& data) {
  // Absent credentials become empty texts, so the headers and the digest input are still formed.
  const char* userName = data.userName ? data.userName : "";
  const char* password = data.password ? data.password : "";
  data.savedPostHeader(soap, UserNameHeader, userName);

  unsigned int r1 = static_cast<unsigned int>(std::rand());
  unsigned int r2 = static_cast<unsigned int>(std::rand());
  char nonce[17];
  // The nonce is the 16-character hex text of two rand values, r2 first: r2 = 0x1a and r1 = 0x2b
  // give "0000001a0000002b".
  std::snprintf(nonce, sizeof nonce, "%8.8x%8.8x", r2, r1);

  char encoded[EncodedCapacity] = {};
  std::size_t encodedLength = sizeof encoded - 1;
  // The 16 hex characters themselves are Base64-encoded, giving 24 characters; the digest input
  // below uses the hex text, not this encoding.
  if (!base64Encode(nonce, 16, encoded, &encodedLength, 0)) return SOAP_PLUGIN_ERROR;
  encoded[encodedLength] = '\0';
  data.savedPostHeader(soap, NonceHeader, encoded);

  // Forces a terminator, so the header and the digest input never read past the stamp's array.
  data.created[sizeof data.created - 1] = '\0';
  data.savedPostHeader(soap, CreatedHeader, data.created);

  char digestInput[DigestInputSize] = {};
  int inputLength =
      std::snprintf(digestInput, sizeof digestInput, "%s%s%s", nonce, data.created, password);
  // A truncated input would yield a wrong digest, so the call fails instead; the user name, nonce
  // and created headers are already written by then.
  if (inputLength < 0 || static_cast<std::size_t>(inputLength) >= sizeof digestInput)
    return SOAP_PLUGIN_ERROR;

  EVP_MD_CTX* digestContext = nullptr;
  char digest[Sha1DigestLength] = {};
  // Each digest step runs only when the previous one returned SOAP_OK.
  int rc = sha1Handler(soap, &digestContext, DigestInit, nullptr, 0);
  if (rc == SOAP_OK)
    rc = sha1Handler(soap, &digestContext, DigestUpdate, digestInput,
                     static_cast<std::size_t>(inputLength));
  if (rc == SOAP_OK) rc = sha1Handler(soap, &digestContext, DigestFinal, digest, sizeof digest);
  encodedLength = sizeof encoded - 1;
  if (rc == SOAP_OK && !base64Encode(digest, sizeof digest, encoded, &encodedLength, 0))
    rc = SOAP_PLUGIN_ERROR;
  // Runs on every path, so the context is freed whether or not the digest was produced.
  sha1Handler(soap, &digestContext, DigestDelete, nullptr, 0);
  if (rc != SOAP_OK) return rc;
  encoded[encodedLength] = '\0';
  data.savedPostHeader(soap, PasswordHeader, encoded);
  return SOAP_OK;
}

}  // namespace

LarkAuthData* lookupLarkAuth(struct soap* soap) {
  if (soap == nullptr) return nullptr;
  // The runtime's lookup, without its call on every hook (the filter runs for every piece
  // written): the entry registerLarkAuth filled carries LarkAuthId itself, so its address
  // matches before any text is compared.
  for (const soap_plugin* entry = soap->plugins; entry != nullptr; entry = entry->next) {
    if (entry->id == LarkAuthId || std::strcmp(entry->id, LarkAuthId) == 0)
      return static_cast<LarkAuthData*>(entry->data);
  }
  return nullptr;
}

// Uses the given stamp when it fits, forcing a "T" at position 10 and a "Z" at 19, so a
// 19-character "date time" text becomes "dateTtimeZ". An absent or too long text falls back to the
// current UTC time.
void setLarkAuthCreated(LarkAuthData& data, const char* created) {
  if (created != nullptr && std::strlen(created) < sizeof data.created) {
    // Cleared first: a 10-character text loses its terminator to the "T", and
    // the stamp must not go on with bytes left by an earlier call.
    std::memset(data.created, 0, sizeof data.created);
    std::strcpy(data.created, created);
    data.created[10] = 'T';
    data.created[19] = 'Z';
    data.created[20] = '\0';
    return;
  }
  tarn::ws::formatUtcTimeStamp(std::time(nullptr), data.created, sizeof data.created);
}

// Runs when the plugin is registered. It creates the per-context data and puts the auth hooks in
// front of whatever callbacks the context had.
int registerLarkAuth(struct soap* soap, struct soap_plugin* plugin, void* /*arg*/) {
  plugin->id = LarkAuthId;
  plugin->fcopy = authCopy;
  plugin->fdelete = authDelete;
  auto* data = new (std::nothrow) LarkAuthData{};
  if (data == nullptr) return SOAP_EOM;
  // The previous callbacks are saved before they are replaced; each auth hook ends by calling its
  // saved one, so other handlers still run.
  data->savedPostHeader = soap->fposthdr;
  data->savedParseHeader = soap->fparsehdr;
  data->savedPrepareInitSend = soap->fprepareinitsend;
  data->savedPrepareInitRecv = soap->fprepareinitrecv;
  data->savedPrepareSend = soap->fpreparesend;
  data->savedFilterSend = soap->ffiltersend;
  soap->fposthdr = authPostHeader;
  soap->fparsehdr = authParseHeader;
  soap->fprepareinitsend = authPrepareInitSend;
  soap->fprepareinitrecv = authPrepareInitRecv;
  soap->fpreparesend = authPrepareSend;
  soap->ffiltersend = authFilterSend;
  // The data is attached only after the allocation succeeded; on SOAP_EOM the context's callbacks
  // are left as they were.
  plugin->data = data;
  return SOAP_OK;
}

int authPostHeader(struct soap* soap, const char* key, const char* value) {
  LarkAuthData* data = lookupLarkAuth(soap);
  if (data == nullptr) return SOAP_PLUGIN_ERROR;
  if (key != nullptr && std::strcmp(key, "SOAPAction") == 0) {
    data->savedPostHeader(soap, key, value);
    // SOAPAction is written first, then the authentication headers; a failure in building them
    // ends the header output with that error.
    return postAuthHeaders(soap, *data);
  }
  // The request never offers compression, so the answer is read as sent.
  if (key != nullptr && std::strcmp(key, "Accept-Encoding") == 0) return SOAP_OK;
  // Any User-Agent the runtime offers is replaced by LarkUserAgent before it reaches the saved
  // callback.
  if (key != nullptr && std::strcmp(key, "User-Agent") == 0) value = LarkUserAgent;
  return data->savedPostHeader(soap, key, value);
}

int authParseHeader(struct soap* soap, const char* key, const char* value) {
  LarkAuthData* data = lookupLarkAuth(soap);
  if (data == nullptr) return SOAP_PLUGIN_ERROR;
  if (key != nullptr && soap_tag_cmp(key, AuthResultHeader) == 0) {
    // Any value other than "OK", an absent one included, marks the data rejected and fails the
    // header parse.
    if (value != nullptr && soap_tag_cmp(value, "OK") == 0) return SOAP_OK;
    data->rejected = true;
    return SOAP_PLUGIN_ERROR;
  }
  return data->savedParseHeader(soap, key, value);
}

int authPrepareInitSend(struct soap* soap) {
  LarkAuthData* data = lookupLarkAuth(soap);
  if (data == nullptr) return SOAP_PLUGIN_ERROR;
  // Each new request starts an empty capture, so lastMessage never mixes two requests.
  data->currentMessage.clear();
  return data->savedPrepareInitSend ? data->savedPrepareInitSend(soap) : SOAP_OK;
}

int authPrepareInitRecv(struct soap* soap) {
  LarkAuthData* data = lookupLarkAuth(soap);
  if (data == nullptr) return SOAP_PLUGIN_ERROR;
  // A tunnelled HTTPS call reads the proxy's CONNECT answer first; the
  // envelope stays the last message when the real answer follows.
  if (!data->currentMessage.empty()) {
    // Swap then clear hands the capture over without copying it; an empty capture leaves the
    // earlier lastMessage in place.
    data->lastMessage.swap(data->currentMessage);
    data->currentMessage.clear();
  }
  return data->savedPrepareInitRecv ? data->savedPrepareInitRecv(soap) : SOAP_OK;
}

int authPrepareSend(struct soap* soap, const char* bytes, std::size_t length) {
  LarkAuthData* data = lookupLarkAuth(soap);
  if (data == nullptr) return SOAP_PLUGIN_ERROR;
  try {
    // Every chunk handed to the send path is recorded before the saved callback sees it. If the
    // append cannot allocate, SOAP_EOM is returned and the saved callback is not called.
    data->currentMessage.append(bytes, length);
  } catch (const std::bad_alloc&) {
    return SOAP_EOM;
  }
  return data->savedPrepareSend ? data->savedPrepareSend(soap, bytes, length) : SOAP_OK;
}

int authFilterSend(struct soap* soap, const char** bytes, std::size_t* length) {
  LarkAuthData* data = lookupLarkAuth(soap);
  if (data == nullptr) return SOAP_PLUGIN_ERROR;
  // A lone CRLF written right after the envelope end tag is sent as zero bytes. Resetting the tail
  // means a second CRLF in a row passes through unchanged.
  if (*length == 2 && std::memcmp(*bytes, LineEnd, 2) == 0 && tailIsEnvelopeEnd(*data)) {
    *length = 0;
    data->sentTailLength = 0;
    // The counting pass has shown the capture these bytes already.
    if ((soap->mode & SOAP_IO_LENGTH) && endsWith(data->currentMessage, LineEnd, 2))
      data->currentMessage.resize(data->currentMessage.size() - 2);
  } else {
    keepTail(*data, *bytes, *length);
  }
  // The saved filter sees the adjusted pointer and length, including a zero length for a dropped
  // CRLF.
  return data->savedFilterSend ? data->savedFilterSend(soap, bytes, length) : SOAP_OK;
}

int authCopy(struct soap* /*soap*/, struct soap_plugin* dst, struct soap_plugin* src) {
  const auto* source = static_cast<const LarkAuthData*>(src->data);
  try {
    // The copy takes the source's saved callbacks, stamp and captured messages, so the copied
    // context keeps its own independent state. On failure the destination holds null and SOAP_EOM
    // is returned.
    dst->data = new LarkAuthData(*source);
  } catch (const std::bad_alloc&) {
    dst->data = nullptr;
    return SOAP_EOM;
  }
  return SOAP_OK;
}

void authDelete(struct soap* /*soap*/, struct soap_plugin* plugin) {
  delete static_cast<LarkAuthData*>(plugin->data);
  plugin->data = nullptr;
}

int sha1Handler(struct soap* /*soap*/, EVP_MD_CTX** handle, int action, char* buffer,
                std::size_t length) {
  // One handler serves the four DigestInit, DigestUpdate, DigestFinal and DigestDelete actions on
  // the context in *handle; any other action fails.
  if (handle == nullptr) return SOAP_PLUGIN_ERROR;
  switch (action) {
    case DigestInit:
      // An existing context is reused and re-initialised; a new one is allocated only when none is
      // held.
      if (*handle == nullptr) *handle = EVP_MD_CTX_new();
      if (*handle == nullptr || EVP_DigestInit(*handle, EVP_sha1()) != 1) return SOAP_PLUGIN_ERROR;
      return SOAP_OK;
    case DigestUpdate:
      if (*handle == nullptr || (length > 0 && buffer == nullptr) ||
          EVP_DigestUpdate(*handle, buffer, length) != 1)
        return SOAP_PLUGIN_ERROR;
      return SOAP_OK;
    case DigestFinal: {
      // The buffer must hold at least Sha1DigestLength bytes, and exactly that many are written.
      if (*handle == nullptr || buffer == nullptr || length < Sha1DigestLength)
        return SOAP_PLUGIN_ERROR;
      unsigned char digest[EVP_MAX_MD_SIZE];
      unsigned int digestLength = 0;
      if (EVP_DigestFinal(*handle, digest, &digestLength) != 1 || digestLength != Sha1DigestLength)
        return SOAP_PLUGIN_ERROR;
      std::memcpy(buffer, digest, Sha1DigestLength);
      return SOAP_OK;
    }
    case DigestDelete:
      // Freeing a null context does nothing in OpenSSL. Resetting the handle makes a later
      // DigestInit allocate afresh.
      EVP_MD_CTX_free(*handle);
      *handle = nullptr;
      return SOAP_OK;
    default:
      return SOAP_PLUGIN_ERROR;
  }
}

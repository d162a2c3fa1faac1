// The authentication header plugin of the SOAP runtime, registered under
// "LARK_AUTH-0.1" on every runtime context the service binding creates.
//
// On every request it adds "x-ws-username", "x-ws-nonce", "x-ws-created" and
// "x-ws-password" right after "SOAPAction", replaces the "User-Agent" value
// with "Tarn Framework" and leaves out "Accept-Encoding" (answers are never
// compressed). The request's body is exactly the envelope: the CR LF the
// runtime writes after the envelope's end tag is left out, from the counted
// Content-Length as well as from the wire. It rejects an answer whose
// "x-auth-result" header is present and not "OK", and keeps a copy of the last
// envelope sent for the proxy's trace.
#ifndef WS_LARKAUTHPLUGIN_H
#define WS_LARKAUTHPLUGIN_H

#include <cstddef>
#include <string>

#include <openssl/types.h>

struct soap;
struct soap_plugin;

// Identifier of the plugin entry on a runtime context.
inline constexpr char LarkAuthId[] = "LARK_AUTH-0.1";

// Credentials the binding hands to the plugin before every call.
inline constexpr char BuiltInUserName[] = "ddvqhtwi";
inline constexpr char BuiltInPassword[] = "WinterHarbours";

// Value written as "User-Agent".
inline constexpr char LarkUserAgent[] = "Tarn Framework";

// The envelope's end tag, after which the runtime writes a CR LF of its own.
inline constexpr char LarkEnvelopeEnd[] = "</SOAP-ENV:Envelope>";
inline constexpr std::size_t LarkEnvelopeEndLength = sizeof LarkEnvelopeEnd - 1;

// One record per runtime context; created by registerLarkAuth, freed by authDelete.
struct LarkAuthData {
  // The hooks installed before the plugin; all headers are finally written
  // through savedPostHeader. The prepare hooks may be null.
  int (*savedPostHeader)(struct soap*, const char*, const char*);
  int (*savedParseHeader)(struct soap*, const char*, const char*);
  int (*savedPrepareInitSend)(struct soap*);
  int (*savedPrepareInitRecv)(struct soap*);
  int (*savedPrepareSend)(struct soap*, const char*, std::size_t);
  int (*savedFilterSend)(struct soap*, const char**, std::size_t*);
  // Creation time stamp sent as "x-ws-created"; at most 31 characters.
  char created[32];
  // Sent as "x-ws-username"; not owned.
  const char* userName;
  // Enters the digest, never sent; not owned.
  const char* password;
  // The message captured before the latest reception began.
  std::string lastMessage;
  // Bytes captured since the latest start of an outgoing message.
  std::string currentMessage;
  // Set when the answer's "x-auth-result" was not "OK"; the binding clears it
  // before each call and reports the plugin error after the exchange.
  bool rejected;
  // The last sentTailLength bytes written, at least as many as the envelope's
  // end tag has once so many were written (the filter sees every piece the
  // runtime writes: pieces are appended to a fixed buffer, which drops all but
  // the end tag's length of its bytes only when it is full).
  char sentTail[2 * LarkEnvelopeEndLength];
  std::size_t sentTailLength;
};

// Returns the record registered on `soap`, or null when there is none.
LarkAuthData* lookupLarkAuth(struct soap* soap);

// Sets data.created from a caller's time stamp: a text shorter than 32
// characters is copied with "T" at position 10, "Z" at 19 and the end at 20
// (so "2024-05-01 10:20:30" becomes "2024-05-01T10:20:30Z" and a fraction of
// seconds is cut); null or 32 characters or more give the current UTC time as
// "%Y-%m-%dT%H:%M:%SZ".
void setLarkAuthCreated(LarkAuthData& data, const char* created);

// Creation function for soap_register_plugin_arg (the argument is ignored):
// fills the entry, allocates the record and installs the hooks. Returns 0, or
// 20 (out of memory) when the record cannot be allocated.
int registerLarkAuth(struct soap* soap, struct soap_plugin* plugin, void* arg);

// The hooks. Each returns 0 or a runtime error code, 40 when the context has
// no record. authPostHeader replaces fposthdr, authParseHeader fparsehdr;
// authPrepareInitSend (fprepareinitsend) empties currentMessage,
// authPrepareSend (fpreparesend) appends to it and authPrepareInitRecv
// (fprepareinitrecv) moves it, when not empty, into lastMessage.
// authFilterSend (ffiltersend) drops the CR LF written on its own right after
// the envelope's end tag, in the counting pass (from currentMessage as well)
// and in the sending. Saved hooks are chained.
int authPostHeader(struct soap* soap, const char* key, const char* value);
int authParseHeader(struct soap* soap, const char* key, const char* value);
int authPrepareInitSend(struct soap* soap);
int authPrepareInitRecv(struct soap* soap);
int authPrepareSend(struct soap* soap, const char* bytes, std::size_t length);
int authFilterSend(struct soap* soap, const char** bytes, std::size_t* length);

// Copy hook: gives `dst` its own copy of the source record. Returns 0, or 20
// when it cannot be allocated.
int authCopy(struct soap* soap, struct soap_plugin* dst, struct soap_plugin* src);
// Delete hook: frees the record of `plugin`.
void authDelete(struct soap* soap, struct soap_plugin* plugin);

// Actions of sha1Handler.
enum DigestAction { DigestInit = 0, DigestUpdate = 1, DigestFinal = 2, DigestDelete = 3 };

// Number of bytes DigestFinal writes.
inline constexpr std::size_t Sha1DigestLength = 20;

// One step of a SHA-1 digest on `*handle`: DigestInit creates the context when
// `*handle` is null and starts the digest; DigestUpdate feeds `length` bytes of
// `buffer`; DigestFinal writes the 20-byte digest to `buffer` (`length` must be
// at least 20); DigestDelete frees the context and nulls `*handle`. Returns 0,
// or 40 (plugin error) when the crypto library fails, the handle is missing or
// the buffer is too small.
int sha1Handler(struct soap* soap, EVP_MD_CTX** handle, int action, char* buffer,
                std::size_t length);

#endif  // WS_LARKAUTHPLUGIN_H

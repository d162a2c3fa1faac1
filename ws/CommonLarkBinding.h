// The typed client stub of the organisation's expiration service: one SOAP 1.1
// document/literal operation whose request is "ns1:operation" and whose answer
// is "ns1:operationResponse". The schema classes (ns2__Message, ns2__Map,
// ns2__Item, ns2__ApplicationException, _ns1__operation,
// _ns1__operationResponse) are generated into ws/soap/soapStub.h.
#ifndef WS_COMMONLARKBINDING_H
#define WS_COMMONLARKBINDING_H

#include "ws/soap/soapH.h"

// Largest answer read, HTTP header included; a longer one ends the call.
inline constexpr unsigned int MaxAnswerLength = 4u << 20;

// Owns one runtime context with the authentication plugin registered.
class CommonLarkExport1_USCORECommonLarkHttpBinding {
 public:
  // Creates the context (default settings, UTF-8 strings in both directions,
  // id/href references in answers not followed), registers the authentication
  // plugin, sets `endpoint` to DefaultBindingEndpoint and seeds the nonce
  // generator of this thread.
  // Never throws; `soap` stays null when the context cannot be created.
  CommonLarkExport1_USCORECommonLarkHttpBinding();
  // Deletes everything the context allocated (the last answer tree included)
  // and frees the context.
  virtual ~CommonLarkExport1_USCORECommonLarkHttpBinding();

  CommonLarkExport1_USCORECommonLarkHttpBinding(
      const CommonLarkExport1_USCORECommonLarkHttpBinding&) = delete;
  CommonLarkExport1_USCORECommonLarkHttpBinding& operator=(
      const CommonLarkExport1_USCORECommonLarkHttpBinding&) = delete;

  // Performs one exchange with `endpoint`: hands the plugin the built-in
  // credentials and the time stamp `created` (null: now), then callOperation.
  // `response` (may be null: send only) receives the answer, owned by the
  // context. Returns 0 or the runtime's error code: 20 without a context or
  // plugin record (nothing sent), 40 when the answer's "x-auth-result" is not
  // "OK", an HTTP status number for an unexpected status.
  virtual int sendOperation(_ns1__operation* request, _ns1__operationResponse* response,
                            const char* soapAction, const char* created);

  // The runtime context, owned; null when creation failed.
  struct soap* soap;
  // URL of the next call, not owned; initially DefaultBindingEndpoint.
  const char* endpoint;
};

// The stub's operation call on `soap`: posts `request` to `endpoint` (null:
// DefaultOperationEndpoint) with `soapAction` (null: empty) and reads the
// answer into `response`, or the fault into the context. Returns 0 or the
// runtime's error code.
int callOperation(struct soap* soap, const char* endpoint, const char* soapAction,
                  _ns1__operation* request, _ns1__operationResponse* response);

#endif  // WS_COMMONLARKBINDING_H

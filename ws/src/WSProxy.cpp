/*
 * Runs the service operation through the generated proxy and turns any result other than SOAP_OK
 * into a Poco::Exception carrying that code. The exception text gathers the endpoint, action,
 * fault details, the named return code, the context's state and timeouts, and the last request
 * captured by the auth plugin. setOption writes timeouts into the soap context and recomputes its
 * transfer timeout from the send and receive values. Two tables turn context states and runtime
 * error codes into names by index.
 */
#include "ws/WSProxy.h"

#include <algorithm>
#include <initializer_list>
#include <sstream>

#include <Poco/Exception.h>

#include "ws/LarkAuthPlugin.h"

namespace tarn {
namespace ws {

// Indexed by soap->state; describeContext prints the number for a state outside the table.
const char* const ContextStateNames[ContextStateNameCount] = {"uninitialized", "initialized",
                                                              "copy of another soap struct"};

// Indexed by return code; call prints the number for a code outside the table.
const char* const SoapErrorNames[SoapErrorNameCount] = {"SOAP_OK",
                                                        "SOAP_CLI_FAULT",
                                                        "SOAP_SVR_FAULT",
                                                        "SOAP_TAG_MISMATCH",
                                                        "SOAP_TYPE",
                                                        "SOAP_SYNTAX_ERROR",
                                                        "SOAP_NO_TAG",
                                                        "SOAP_IOB",
                                                        "SOAP_MUSTUNDERSTAND",
                                                        "SOAP_NAMESPACE",
                                                        "SOAP_USER_ERROR",
                                                        "SOAP_FATAL_ERROR",
                                                        "SOAP_FAULT",
                                                        "SOAP_NO_METHOD",
                                                        "SOAP_NO_DATA",
                                                        "SOAP_GET_METHOD",
                                                        "SOAP_PUT_METHOD",
                                                        "SOAP_PATCH_METHOD",
                                                        "SOAP_DEL_METHOD",
                                                        "SOAP_HTTP_METHOD",
                                                        "SOAP_EOM",
                                                        "SOAP_MOE",
                                                        "SOAP_HDR",
                                                        "SOAP_NULL",
                                                        "SOAP_DUPLICATE_ID",
                                                        "SOAP_MISSING_ID",
                                                        "SOAP_HREF",
                                                        "SOAP_UDP_ERROR",
                                                        "SOAP_TCP_ERROR",
                                                        "SOAP_HTTP_ERROR",
                                                        "SOAP_SSL_ERROR",
                                                        "SOAP_ZLIB_ERROR",
                                                        "SOAP_DIME_ERROR",
                                                        "SOAP_DIME_HREF",
                                                        "SOAP_DIME_MISMATCH",
                                                        "SOAP_DIME_END",
                                                        "SOAP_MIME_ERROR",
                                                        "SOAP_MIME_HREF",
                                                        "SOAP_MIME_END",
                                                        "SOAP_VERSIONMISMATCH",
                                                        "SOAP_PLUGIN_ERROR",
                                                        "SOAP_DATAENCODINGUNKNOWN",
                                                        "SOAP_REQUIRED",
                                                        "SOAP_PROHIBITED",
                                                        "SOAP_OCCURS",
                                                        "SOAP_LENGTH",
                                                        "SOAP_PATTERN",
                                                        "SOAP_FD_EXCEEDED",
                                                        "SOAP_UTF_ERROR",
                                                        "SOAP_NTLM_ERROR",
                                                        "SOAP_LEVEL",
                                                        "SOAP_FIXED",
                                                        "SOAP_EMPTY",
                                                        "SOAP_END_TAG"};

// The table follows the runtime's numbering; a runtime with more codes shows
// their numbers until the table is extended.
static_assert(SOAP_END_TAG + 1 == SoapErrorNameCount, "one name per runtime error code");
// Spot checks that entries sit at their code's index, for example SOAP_FAULT at index 12.
static_assert(SOAP_TCP_ERROR == 28 && SOAP_PLUGIN_ERROR == 40 && SOAP_FAULT == 12,
              "error codes as the table names them");

namespace {

// Size of the buffer the runtime's one-line fault summary is written into.
constexpr std::size_t FaultSummarySize = 5120;

void appendText(std::string& text, const char* value) {
  if (value != nullptr) text += value;
}

// Appends "\r\n<label> = <value>" per field, an absent value as the empty text.
struct TraceField {
  const char* label;
  const char* value;
};

// Each field adds its own line; {"faultcode", "X"} appends "\r\nfaultcode = X".
void appendFields(std::string& trace, std::initializer_list<TraceField> fields) {
  for (const TraceField& field : fields) {
    trace += "\r\n";
    trace += field.label;
    trace += " = ";
    appendText(trace, field.value);
  }
}

// The fault lines of a fault whose code is not a standard SOAP fault code.
void appendFault(struct soap* soap, std::string& trace) {
  // The runtime's one-line summary comes first, capped at the buffer with a forced terminator.
  char summary[FaultSummarySize] = {};
  soap_sprint_fault(soap, summary, sizeof summary);
  summary[sizeof summary - 1] = '\0';
  trace += "\r\n";
  trace += summary;
  // The fault structure is read only after soap_fault; if it is still null, the summary is all
  // that is added.
  soap_fault(soap);
  const SOAP_ENV__Fault* fault = soap->fault;
  if (fault == nullptr) return;
  appendFields(trace, {{"faultcode", fault->faultcode},
                       {"faultstring", fault->faultstring},
                       {"faultactor", fault->faultactor}});
  const SOAP_ENV__Detail* detail = fault->detail;
  if (detail == nullptr) return;
  // An application exception in the detail is reported field by field; only without one is the raw
  // detail text added.
  if (const ns2__ApplicationException* error = detail->ns1__ApplicationException_USCOREelement) {
    appendFields(trace, {{"errorId", error->ErrorID},
                         {"errorCode", error->ErrorCode},
                         {"errorMsg", error->ErrorMessage}});
  } else if (detail->__any != nullptr) {
    trace += "detail = ";
    trace += detail->__any;
  }
}

// A time-out in whole seconds, rounded up: the runtime reads a positive value as seconds and a
// negative one as microseconds.
int timeoutSeconds(int value) {
  if (value >= 0) return value;
  constexpr std::int64_t MicrosecondsPerSecond = 1000000;
  // The value is widened before negation so that negating the smallest int cannot overflow.
  // -1500000 gives (1500000 + 999999) / 1000000 = 2 seconds, and -1 gives 1.
  return static_cast<int>((-static_cast<std::int64_t>(value) + MicrosecondsPerSecond - 1) /
                          MicrosecondsPerSecond);
}

}  // namespace

// A send timeout of 5 and a receive timeout of -2500000 give max(5, 3) = 5 seconds.
int overallTimeout(int sendTimeout, int recvTimeout) {
  return std::max(timeoutSeconds(sendTimeout), timeoutSeconds(recvTimeout));
}

// An unsupported option throws even when no context exists; a supported one without a context is
// ignored. The raw value is stored as given, and only the transfer timeout is converted to
// seconds.
void WSProxy::setOption(std::int32_t option, std::int32_t value) {
  int* timeout = nullptr;
  switch (option) {
    case SendTimeoutOption:
    case RecvTimeoutOption:
    case ConnectTimeoutOption:
      break;
    default:
      throw Poco::Exception("Unsupported option", 0);
  }
  if (soap == nullptr) return;
  if (option == SendTimeoutOption) timeout = &soap->send_timeout;
  if (option == RecvTimeoutOption) timeout = &soap->recv_timeout;
  if (option == ConnectTimeoutOption) timeout = &soap->connect_timeout;
  *timeout = value;
  // The connect timeout is left out; only send and receive decide the transfer timeout.
  soap->transfer_timeout = overallTimeout(soap->send_timeout, soap->recv_timeout);
}

int WSProxy::call(const char* endpoint, const char* soapAction, _ns1__operation* request,
                  _ns1__operationResponse* response, const char* created) {
  // The endpoint is stored on the proxy before the operation is sent.
  this->endpoint = endpoint;
  int rc = sendOperation(request, response, soapAction, created);
  if (rc == SOAP_OK) return SOAP_OK;

  std::string trace = "Endpoint: ";
  appendText(trace, endpoint);
  trace += "        Action: ";
  appendText(trace, soapAction);
  // Fault details are added only for SOAP_FAULT when a context exists.
  if (rc == SOAP_FAULT && soap != nullptr) appendFault(soap, trace);
  trace += "\r\nSoap return code = ";
  if (rc >= 0 && static_cast<std::size_t>(rc) < SoapErrorNameCount)
    trace += SoapErrorNames[rc];
  else
    trace += std::to_string(rc);
  describeContext(trace);
  // The request captured when reception began is added only if the auth plugin is registered on
  // this context.
  if (const LarkAuthData* auth = lookupLarkAuth(soap)) {
    trace += "sent msg: ";
    trace += auth->lastMessage;
  }
  // The return code becomes the exception's code, so callers can tell failures apart without
  // parsing the text.
  throw Poco::Exception(trace, rc);
}

void WSProxy::describeContext(std::string& text) const {
  // Without a context, a fixed placeholder line is written instead of the details.
  if (soap == nullptr) {
    text += "<Cannot form soap description>\r\n";
    return;
  }
  std::ostringstream fault;
  soap_stream_fault(soap, fault);
  text += fault.str();
  text += "\r\n, state = ";
  // Out-of-range states are printed as numbers rather than indexing past ContextStateNames.
  if (soap->state >= 0 && static_cast<std::size_t>(soap->state) < ContextStateNameCount)
    text += ContextStateNames[soap->state];
  else
    text += std::to_string(soap->state);
  text += ", version = " + std::to_string(soap->version);
  text += ", recv_timeout = " + std::to_string(soap->recv_timeout);
  text += ", send_timeout = " + std::to_string(soap->send_timeout);
  text += ", connect_timeout = " + std::to_string(soap->connect_timeout);
  text += "\r\n";
}

}  // namespace ws
}  // namespace tarn

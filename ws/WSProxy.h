// The framework's face of the service binding: time-outs by option number and
// a call that turns every failure into a Poco::Exception carrying a trace.
#ifndef WS_WSPROXY_H
#define WS_WSPROXY_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "ws/CommonLarkBinding.h"

namespace tarn {
namespace ws {

// Names of the runtime context states 0 to 2.
inline constexpr std::size_t ContextStateNameCount = 3;
extern const char* const ContextStateNames[ContextStateNameCount];

// Names of the runtime's error codes, indexed by code, as the runtime in use
// defines them (0 "SOAP_OK" to 53 "SOAP_END_TAG"). Other codes, HTTP statuses
// and the end-of-file code among them, have no name.
inline constexpr std::size_t SoapErrorNameCount = 54;
extern const char* const SoapErrorNames[SoapErrorNameCount];

// The runtime's transfer time-out for the given send and receive time-outs:
// the longer of the two in whole seconds (microseconds rounded up; the runtime
// never ends a transfer on a negative value), 0 (none) when both are 0. The
// runtime bounds each whole sending and each whole receiving by it: it checks
// the bound after every write or read, so a peer that trickles ends the
// exchange at most the transfer time-out, 1 s (it counts whole seconds) and
// one send or receive time-out after the sending or receiving began.
int overallTimeout(int sendTimeout, int recvTimeout);

// One runtime context with the authentication plugin per object.
class WSProxy : public CommonLarkExport1_USCORECommonLarkHttpBinding {
 public:
  // Option numbers of setOption.
  enum Option : std::int32_t {
    SendTimeoutOption = 1,     // "send_timeout"
    RecvTimeoutOption = 2,     // "recv_timeout"
    ConnectTimeoutOption = 3,  // "connect_timeout"
  };

  // Stores `value` unchanged in the time-out named by `option` (positive:
  // seconds, negative: microseconds, 0: no limit), and the overallTimeout of
  // the send and receive time-outs as the runtime's transfer time-out. Throws
  // Poco::Exception "Unsupported option" with code 0 for any other option,
  // changing nothing. Without a runtime context the value is dropped.
  void setOption(std::int32_t option, std::int32_t value);

  // Stores `endpoint` (null: the operation's default endpoint is used) and
  // performs the exchange. Returns 0; any failure throws Poco::Exception whose
  // message is the trace and whose code is the runtime's error code.
  // The caller keeps `endpoint` and `soapAction` alive for the call.
  virtual int call(const char* endpoint, const char* soapAction, _ns1__operation* request,
                   _ns1__operationResponse* response, const char* created);

  // Appends the runtime's fault description, CR LF, the context's state,
  // version and time-outs, and CR LF to `text`.
  void describeContext(std::string& text) const;
};

}  // namespace ws
}  // namespace tarn

#endif  // WS_WSPROXY_H

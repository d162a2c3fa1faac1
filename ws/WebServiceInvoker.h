// The framework's entry point for one operation of the organisation's service: the request and
// the answer are Message data objects; SOAP structures stay inside.
#ifndef WS_WEBSERVICEINVOKER_H
#define WS_WEBSERVICEINVOKER_H

#include <cstdint>

#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/RefCountingPointer.h"

namespace tarn {
namespace ws {

class WebServiceInvoker {
 public:
  virtual ~WebServiceInvoker() = default;

  // Performs the operation `action` at `endpoint` (an endpoint starting with "https:", in any
  // case, gets TLS) with `request`, a Message that must stay alive and unchanged during the
  // call. Stores the answer Message in `response` only when the service answered with one.
  // `created` is the authentication time stamp (null: now); a time-out of 0 keeps the
  // runtime's default. Throws (all derived from std::exception): Poco::Exception with the
  // exchange's trace for any transport, HTTP, SOAP or authentication failure,
  // tarn::runtime::ExceptionImpl<1> "SSL Exception" when TLS cannot be set up, the data
  // object model's exceptions when a message cannot be converted.
  virtual void invoke(const char* endpoint, const char* action,
                      const commonj::sdo::DataObjectPtr& request,
                      commonj::sdo::DataObjectPtr& response, const char* created,
                      int32_t connectTimeout, int32_t sendTimeout, int32_t receiveTimeout) = 0;
};

}  // namespace ws
}  // namespace tarn

#endif  // WS_WEBSERVICEINVOKER_H

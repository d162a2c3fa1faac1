#include "ws/CommonLarkBinding.h"

#include <cstdint>
#include <cstdlib>

#include "platform/Win32.h"
#include "ws/InputGuard.h"
#include "ws/LarkAuthPlugin.h"
#include "ws/ServiceConstants.h"

namespace {

// Seed of the nonce generator: the performance counter's two halves added
// modulo 2^32, or the tick count when the counter cannot be read.
unsigned int nonceSeed() {
  LARGE_INTEGER counter;
  if (QueryPerformanceCounter(&counter))
    return static_cast<unsigned int>(counter.u.LowPart) +
           static_cast<unsigned int>(counter.u.HighPart);
  return static_cast<unsigned int>(GetTickCount());
}

}  // namespace

CommonLarkExport1_USCORECommonLarkHttpBinding::CommonLarkExport1_USCORECommonLarkHttpBinding()
    : soap(soap_new()), endpoint(DefaultBindingEndpoint) {
  if (soap != nullptr) {
    // The global table (ws_soap's Namespaces.cpp), which every context starts with.
    soap_set_namespaces(soap, namespaces);
    // Answers are small: a bounded size and the input guard keep hostile ones cheap.
    soap->recv_maxlength = InputGuardMaxLength;
    soap_register_plugin_arg(soap, registerInputGuard, nullptr);
    // Registered last, so that its entry heads the plugin list: its hooks look it up on every
    // piece of the request written, the guard's only a few times per answer.
    soap_register_plugin_arg(soap, registerLarkAuth, nullptr);
    // The service answers with plain document/literal trees: id/href references are not
    // followed (the runtime's resolution of many of them costs the square of their number).
    soap_set_imode(soap, SOAP_C_UTFSTRING | SOAP_XML_TREE);
    soap_set_omode(soap, SOAP_C_UTFSTRING);
  }
  std::srand(nonceSeed());
}

CommonLarkExport1_USCORECommonLarkHttpBinding::~CommonLarkExport1_USCORECommonLarkHttpBinding() {
  if (soap != nullptr) {
    soap_destroy(soap);
    soap_end(soap);
    soap_free(soap);
  }
}

int CommonLarkExport1_USCORECommonLarkHttpBinding::sendOperation(_ns1__operation* request,
                                                                 _ns1__operationResponse* response,
                                                                 const char* soapAction,
                                                                 const char* created) {
  if (soap == nullptr) return SOAP_EOM;
  LarkAuthData* auth = lookupLarkAuth(soap);
  if (auth == nullptr) return SOAP_EOM;
  auth->userName = BuiltInUserName;
  auth->password = BuiltInPassword;
  setLarkAuthCreated(*auth, created);
  auth->rejected = false;
  int rc = callOperation(soap, endpoint, soapAction, request, response);
  // The header hook stops reading a rejected answer, but the runtime then
  // reports the HTTP status: the rejection is the call's outcome.
  if (auth->rejected) {
    soap->error = SOAP_PLUGIN_ERROR;
    rc = SOAP_PLUGIN_ERROR;
  }
  return rc;
}

int callOperation(struct soap* soap, const char* endpoint, const char* soapAction,
                  _ns1__operation* request, _ns1__operationResponse* response) {
  if (soap == nullptr) return SOAP_EOM;
  if (endpoint == nullptr) endpoint = DefaultOperationEndpoint;
  if (soapAction == nullptr) soapAction = "";
  return soap_call___ns1__operation(soap, endpoint, soapAction, request, response);
}

#include "ws/WebServiceInvokerImpl.h"

#include <strings.h>

#include <boost/shared_ptr.hpp>
#include <sstream>
#include <stdexcept>

#include "runtime/ExceptionImpl.h"
#include "ws/MessageMapping.h"
#include "ws/WSProxy.h"

namespace tarn {
namespace ws {

using commonj::sdo::DataObjectPtr;

namespace {

constexpr int32_t MaxProxyPort = 65535;

// The proxy server of one call: copies of the stored settings that live until the call ends.
struct ProxySettings {
  std::string host;
  int32_t port = 0;
  std::string user;
  std::string password;
};

// True when `endpoint` starts with "https:", the letters in any case.
bool IsHttps(const char* endpoint) {
  return endpoint != nullptr && ::strncasecmp(endpoint, "https:", 6) == 0;
}

// Sets up TLS without server verification, client key, CA or random file; throws
// ExceptionImpl<1> "SSL Exception" with the runtime's fault description when it fails.
void SetUpTls(struct soap* soap) {
  int rc = soap_ssl_client_context(soap, SOAP_SSL_NO_AUTHENTICATION, nullptr, nullptr, nullptr,
                                   nullptr, nullptr);
  if (rc != SOAP_OK) {
    std::ostringstream description;
    soap_stream_fault(soap, description);
    throw runtime::ExceptionImpl<1>("SSL Exception", description.str().c_str(), rc);
  }
}

}  // namespace

WebServiceInvokerImpl::WebServiceInvokerImpl() = default;

WebServiceInvokerImpl::~WebServiceInvokerImpl() = default;

void WebServiceInvokerImpl::setProxy(const char* host, int32_t port, const char* user,
                                     const char* password) {
  Poco::Mutex::ScopedLock lock(settingsMutex);
  if (host == nullptr || *host == '\0') {
    proxyHost.clear();
    proxyPort = 0;
    proxyUser.clear();
    proxyPassword.clear();
    return;
  }
  proxyHost = host;
  if (port < 1 || port > MaxProxyPort) throw std::invalid_argument("Invalid proxy port");
  proxyPort = port;
  proxyUser = user != nullptr ? user : "";
  proxyPassword = password != nullptr ? password : "";
}

void WebServiceInvokerImpl::invoke(const char* endpoint, const char* action,
                                   const DataObjectPtr& request, DataObjectPtr& response,
                                   const char* created, int32_t connectTimeout, int32_t sendTimeout,
                                   int32_t receiveTimeout) {
  perform(endpoint, action, request, response, created, connectTimeout, sendTimeout, receiveTimeout,
          false);
}

void WebServiceInvokerImpl::invokeViaProxy(const char* endpoint, const char* action,
                                           const DataObjectPtr& request, DataObjectPtr& response,
                                           const char* created, int32_t connectTimeout,
                                           int32_t sendTimeout, int32_t receiveTimeout) {
  perform(endpoint, action, request, response, created, connectTimeout, sendTimeout, receiveTimeout,
          true);
}

void WebServiceInvokerImpl::perform(const char* endpoint, const char* action,
                                    const DataObjectPtr& request, DataObjectPtr& response,
                                    const char* created, int32_t connectTimeout,
                                    int32_t sendTimeout, int32_t receiveTimeout, bool viaProxy) {
  // Declared first so that it is released last, after the proxy that sends it.
  boost::shared_ptr<ns2__Message> message(mapRequest(request), &releaseMessage);
  _ns1__operation operation;
  operation.input = message.get();
  _ns1__operationResponse answer;
  ProxySettings settings;

  WSProxy proxy;
  if (connectTimeout != 0) proxy.setOption(WSProxy::ConnectTimeoutOption, connectTimeout);
  if (sendTimeout != 0) proxy.setOption(WSProxy::SendTimeoutOption, sendTimeout);
  if (receiveTimeout != 0) proxy.setOption(WSProxy::RecvTimeoutOption, receiveTimeout);

  if (viaProxy) {
    Poco::Mutex::ScopedLock lock(settingsMutex);
    if (!proxyHost.empty()) {
      settings = ProxySettings{proxyHost, proxyPort, proxyUser, proxyPassword};
      if (proxy.soap != nullptr) {
        proxy.soap->proxy_host = settings.host.c_str();
        proxy.soap->proxy_port = settings.port;
        proxy.soap->proxy_userid = settings.user.c_str();
        proxy.soap->proxy_passwd = settings.password.c_str();
      }
    }
  }

  // Without a runtime context there is nothing to set up; the call reports that itself.
  if (IsHttps(endpoint) && proxy.soap != nullptr) SetUpTls(proxy.soap);

  proxy.call(endpoint, action, &operation, &answer, created);
  // The answer tree belongs to the proxy's context: convert it while the proxy exists.
  if (answer.output != nullptr) mapResponse(answer.output, response);
}

}  // namespace ws
}  // namespace tarn

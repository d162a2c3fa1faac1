// The one implementation of WebServiceInvoker: a fresh service proxy per call, and the proxy
// server settings that later calls through the proxy use.
#ifndef WS_WEBSERVICEINVOKERIMPL_H
#define WS_WEBSERVICEINVOKERIMPL_H

#include <Poco/Mutex.h>

#include <cstdint>
#include <string>

#include "ws/WebServiceInvoker.h"

namespace tarn {
namespace ws {

class WebServiceInvokerImpl : public WebServiceInvoker {
 public:
  // No proxy settings.
  WebServiceInvokerImpl();
  ~WebServiceInvokerImpl() override;
  WebServiceInvokerImpl(const WebServiceInvokerImpl&) = delete;
  WebServiceInvokerImpl& operator=(const WebServiceInvokerImpl&) = delete;

  // One call without any proxy server; reads no stored setting and takes no lock.
  void invoke(const char* endpoint, const char* action, const commonj::sdo::DataObjectPtr& request,
              commonj::sdo::DataObjectPtr& response, const char* created, int32_t connectTimeout,
              int32_t sendTimeout, int32_t receiveTimeout) override;

  // Stores the proxy server for later calls through the proxy. A null or empty `host` clears
  // all four settings. Otherwise the host is stored, then a `port` outside 1 to 65535 throws a
  // std::exception "Invalid proxy port" (the other settings keep their values); a null `user`
  // or `password` is stored as the empty text.
  virtual void setProxy(const char* host, int32_t port, const char* user, const char* password);

  // As invoke, routed through the stored proxy server when one is set (the settings are copied
  // under the lock; no lock is held while the call talks to the network).
  virtual void invokeViaProxy(const char* endpoint, const char* action,
                              const commonj::sdo::DataObjectPtr& request,
                              commonj::sdo::DataObjectPtr& response, const char* created,
                              int32_t connectTimeout, int32_t sendTimeout, int32_t receiveTimeout);

 private:
  void perform(const char* endpoint, const char* action, const commonj::sdo::DataObjectPtr& request,
               commonj::sdo::DataObjectPtr& response, const char* created, int32_t connectTimeout,
               int32_t sendTimeout, int32_t receiveTimeout, bool viaProxy);

  std::string proxyHost;
  int32_t proxyPort = 0;
  std::string proxyUser;
  std::string proxyPassword;
  Poco::Mutex settingsMutex;
};

}  // namespace ws
}  // namespace tarn

#endif  // WS_WEBSERVICEINVOKERIMPL_H

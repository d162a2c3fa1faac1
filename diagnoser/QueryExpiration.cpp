#include "diagnoser/QueryExpiration.h"

#include <cstdint>
#include <optional>
#include <string>

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/DataObjectList.h"
#include "diagnoser/AccountProbes.h"
#include "diagnoser/DiagnoserImpl.h"
#include "diagnoser/OrgConstants.h"
#include "ws/MessageMapping.h"
#include "ws/WebServiceInvokerImpl.h"

using commonj::sdo::DataFactory;
using commonj::sdo::DataFactoryPtr;
using commonj::sdo::DataObjectPtr;

namespace {

constexpr char Action[] = "queryVPNExpiration";
constexpr int32_t ConnectTimeoutSeconds = 10;
constexpr int32_t SendTimeoutSeconds = 10;
constexpr int32_t ReceiveTimeoutSeconds = 30;

DataObjectPtr NewItem(DataFactory& factory, const char* key, const char* value) {
  DataObjectPtr item = factory.create(DataNamespaceUri, "Item");
  item->setCString("key", key);
  item->setCString("type", "string");
  item->setCString("value", value);
  return item;
}

// The request: one map with the "domainName" item, then the "userName" item.
DataObjectPtr NewRequest(DataFactory& factory, const char* userName, const char* domainName) {
  DataObjectPtr domainItem =
      NewItem(factory, "domainName", domainName != nullptr ? domainName : DefaultRequestDomain);
  DataObjectPtr userItem = NewItem(factory, "userName", userName != nullptr ? userName : "");
  DataObjectPtr map = factory.create(DataNamespaceUri, "Map");
  map->getList("item").append(domainItem);
  map->getList("item").append(userItem);
  DataObjectPtr message = factory.create(DataNamespaceUri, "Message");
  message->getList("map").append(map);
  return message;
}

// The day count of the answer: the "value" of the first "expirationDate" item of the first map,
// read as a decimal number and narrowed to its low 32 bits. Throws when anything is missing.
int32_t ReadDays(const DataObjectPtr& response) {
  DataObjectPtr firstMap = response->getDataObject("map[1]");
  firstMap->getDataObject("item[1]");
  DataObjectPtr item = response->getDataObject("map[1]/item[key=expirationDate]");
  const int64_t value = item->getLong("value");
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

void Report(const QueryFailureObserver& observer, const char* step, const std::exception& error) {
  if (observer) observer(step, error);
}

// Runs the query from the factory to the answered day count. Returns nothing when the query ends
// without an answer; throws what the data object model or the invoker throws. Everything the
// query made is released when it returns, before the caller records the outcome.
std::optional<int32_t> AskService(const char* endpoint, const char* userName,
                                  const char* domainName, const QueryFailureObserver& observer) {
  DataFactoryPtr factory = DataFactory::getDataFactory();
  tarn::ws::defineMessageTypes(*factory);
  DataObjectPtr request = NewRequest(*factory, userName, domainName);

  tarn::ws::WebServiceInvokerImpl invoker;
  DataObjectPtr response;
  bool tryProxy = false;
  try {
    invoker.invoke(endpoint, Action, request, response, nullptr, ConnectTimeoutSeconds,
                   SendTimeoutSeconds, ReceiveTimeoutSeconds);
  } catch (const std::exception& error) {
    Report(observer, "direct call", error);
    tryProxy = true;
  } catch (...) {
    tryProxy = true;
  }

  if (tryProxy) {
    std::string proxyHost;
    int32_t proxyPort = 0;
    if (!ReadUserProxySettings(proxyHost, proxyPort)) return std::nullopt;
    const char* step = "proxy settings";
    try {
      invoker.setProxy(proxyHost.c_str(), proxyPort, nullptr, nullptr);
      step = "call through the proxy";
      invoker.invokeViaProxy(endpoint, Action, request, response, nullptr, ConnectTimeoutSeconds,
                             SendTimeoutSeconds, ReceiveTimeoutSeconds);
    } catch (const std::exception& error) {
      // Dropped: reading the answer below fails unless one arrived.
      Report(observer, step, error);
    } catch (...) {
      return std::nullopt;
    }
  }
  return ReadDays(response);
}

}  // namespace

void QueryExpiration(DiagnoserImpl* instance, const char* endpoint, const char* userName,
                     const char* domainName) {
  QueryExpiration(instance, endpoint, userName, domainName, QueryFailureObserver());
}

void QueryExpiration(DiagnoserImpl* instance, const char* endpoint, const char* userName,
                     const char* domainName, const QueryFailureObserver& observer) {
  if (endpoint == nullptr || *endpoint == '\0') {
    instance->RecordNoOutcome();
    return;
  }
  instance->RecordRunning();
  std::optional<int32_t> days;
  try {
    days = AskService(endpoint, userName, domainName, observer);
  } catch (const std::exception& error) {
    Report(observer, "query", error);
  } catch (...) {
    // Not of the standard hierarchy: still no outcome, and nothing escapes the worker.
  }
  // The outcome is the query's last act: a host that sees it finds the worker done with
  // everything the query made.
  if (days) {
    instance->RecordAnswer(*days);
  } else {
    instance->RecordNoOutcome();
  }
}

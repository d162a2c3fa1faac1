/*
 * Serves the WSDL over HTTP GET. installWsdl stores the listen address in a file-wide pointer and
 * sets the runtime's GET hook, which every copied connection context inherits. For each GET,
 * serveWsdl checks the query, recovers the Host header from the runtime's `endpoint`, and builds
 * the location with serviceLocation. wsdlWithLocation then splices that location into the embedded
 * WSDL, which is sent raw. Any other GET returns SOAP_GET_METHOD, so the runtime gives its own
 * answer.
 */
#include "Wsdl.h"

#include <cctype>
#include <cstddef>
#include <string_view>

#include "ExpirationService.h"
#include "ws/soap/soapH.h"

// The WSDL written by soapcpp2 next to the schema classes, embedded at build time.
extern const char ServiceWsdl[];
extern const std::size_t ServiceWsdlSize;

namespace expiration {

namespace {

// Set once by installWsdl and only read afterwards by every connection's serveWsdl.
const ListenAddress* listenAddress = nullptr;

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool isWildcard(const std::string& host) {
  // These forms bind every interface, so the URL has to name the host some other way.
  return host.empty() || host == "0.0.0.0" || host == "::" || host == "*";
}

// A Host header value fit to stand in a URL: a name, an IPv4 address or a
// bracketed IPv6 address, with an optional port.
bool isPlainHost(const std::string& text) {
  // The 255-byte cap and the narrow character set keep quotes, slashes, blanks and '@' out of the
  // URL; the XML escaping still runs afterwards.
  if (text.empty() || text.size() > 255) return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':' &&
        c != '[' && c != ']')
      return false;
  return true;
}

std::string xmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The request's Host header: the runtime keeps it in `endpoint` as
// "http://" HOST PATH.
std::string requestHost(const struct soap* soap) {
  std::string endpoint = soap->endpoint;
  std::size_t start = endpoint.find("://");
  if (start == std::string::npos) return {};
  start += 3;
  return endpoint.substr(start, endpoint.find('/', start) - start);
}

int serveWsdl(struct soap* soap) {
  std::string path = soap->path;
  std::size_t query = path.find('?');
  // Only a query that is exactly "wsdl", in any case, matches; "?wsdl&x", or a path without '?',
  // is left to the runtime.
  if (query == std::string::npos || !equalsIgnoringCase(path.substr(query + 1), "wsdl"))
    return SOAP_GET_METHOD;
  std::string text = wsdlWithLocation(serviceLocation(*listenAddress, requestHost(soap), path));
  if (auto* exchange = static_cast<Exchange*>(soap->user)) exchange->outcome = "WSDL " + path;
  soap->http_content = "text/xml";
  // After a failed header or body send, the socket is closed and its code returned; otherwise
  // soap_end_send finishes the answer.
  if (soap_response(soap, SOAP_FILE) != SOAP_OK ||
      soap_send_raw(soap, text.data(), text.size()) != SOAP_OK)
    return soap_closesock(soap);
  return soap_end_send(soap);
}

}  // namespace

void installWsdl(struct soap* soap, const ListenAddress& address) {
  listenAddress = &address;
  soap->fget = serveWsdl;
}

std::string wsdlWithLocation(const std::string& location) {
  std::string text(ServiceWsdl, ServiceWsdlSize);
  const std::string attribute = ":address location=\"";
  std::size_t start = text.find(attribute);
  // Without the attribute, or without its closing quote, the WSDL goes out unchanged.
  if (start == std::string::npos) return text;
  start += attribute.size();
  std::size_t end = text.find('"', start);
  if (end == std::string::npos) return text;
  return text.replace(start, end - start, xmlEscaped(location));
}

std::string serviceLocation(const ListenAddress& address, const std::string& hostHeader,
                            const std::string& path) {
  std::string host;
  if (!isWildcard(address.host)) {
    host = address.host.find(':') != std::string::npos ? "[" + address.host + "]" : address.host;
    host += ":" + std::to_string(address.port);
  } else if (isPlainHost(hostHeader)) {
    host = hostHeader;
  } else {
    host = "localhost:" + std::to_string(address.port);
  }
  std::string resource = path.substr(0, path.find('?'));
  // "svc" becomes "/svc", and an empty path becomes "/".
  if (resource.empty() || resource.front() != '/') resource.insert(0, "/");
  return std::string(address.tls ? "https" : "http") + "://" + host + resource;
}

}  // namespace expiration

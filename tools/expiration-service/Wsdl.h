// The service's contract over HTTP: `GET <any path>?wsdl` answers the WSDL
// generated with the schema classes, its service location rewritten to the
// address the request reached.
#ifndef EXPIRATION_SERVICE_WSDL_H
#define EXPIRATION_SERVICE_WSDL_H

#include <string>

struct soap;

namespace expiration {

// Where the service listens: `host` as given to --listen (a wildcard address
// such as 0.0.0.0 or :: stands for the host the request names).
struct ListenAddress {
  bool tls = false;
  std::string host;
  int port = 0;
};

// Installs the GET hook on `soap` (connection contexts copied from it inherit
// it): a path whose query is "wsdl" (any case) is answered with the WSDL as
// "text/xml"; any other GET keeps the runtime's answer (405). `address` must
// outlive every context that serves.
void installWsdl(struct soap* soap, const ListenAddress& address);

// The generated WSDL with the service's address location replaced by
// `location`, XML-escaped.
std::string wsdlWithLocation(const std::string& location);

// The URL a request for `path` (query included) reached, for the WSDL's
// location: the listen address, or for a wildcard one the request's `hostHeader`
// when it is a plain host[:port] text, else "localhost"; then the path without
// its query.
std::string serviceLocation(const ListenAddress& address, const std::string& hostHeader,
                            const std::string& path);

}  // namespace expiration

#endif  // EXPIRATION_SERVICE_WSDL_H

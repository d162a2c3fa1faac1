// The expiration query: asks the organisation's expiration service how many days of VPN access
// remain and records the outcome in the instance.
#ifndef DIAGNOSER_QUERYEXPIRATION_H
#define DIAGNOSER_QUERYEXPIRATION_H

#include <exception>
#include <functional>

class DiagnoserImpl;

// Queries endpoint for userName in domainName (each text may be null) and writes the outcome
// into instance's fields: state 2 and result 2 for an empty or null endpoint and for every
// failure; otherwise the classified answer. Lets no exception escape.
void QueryExpiration(DiagnoserImpl* instance, const char* endpoint, const char* userName,
                     const char* domainName);

// Shown each exception that a step of the query dropped: `step` names it ("direct call",
// "proxy settings", "call through the proxy", or "query" for the request, the answer and
// everything else). Must not throw.
using QueryFailureObserver = std::function<void(const char* step, const std::exception& error)>;

// The same query, showing `observer` (may be empty) what the query drops; the outcome does not
// depend on the observer.
void QueryExpiration(DiagnoserImpl* instance, const char* endpoint, const char* userName,
                     const char* domainName, const QueryFailureObserver& observer);

#endif  // DIAGNOSER_QUERYEXPIRATION_H

// The expiration query: asks the organisation's expiration service how many days of VPN access
// remain and records the outcome in the instance.
#ifndef DIAGNOSER_QUERYEXPIRATION_H
#define DIAGNOSER_QUERYEXPIRATION_H

class DiagnoserImpl;

// Queries endpoint for userName in domainName (each text may be null) and writes the outcome
// into instance's fields: state 2 and result 2 for an empty or null endpoint and for every
// failure; otherwise the classified answer. Lets no exception escape.
void QueryExpiration(DiagnoserImpl* instance, const char* endpoint, const char* userName,
                     const char* domainName);

#endif  // DIAGNOSER_QUERYEXPIRATION_H

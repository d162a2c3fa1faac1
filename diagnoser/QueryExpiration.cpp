#include "diagnoser/QueryExpiration.h"

#include "diagnoser/DiagnoserImpl.h"

// Until the web-service client is linked in, the query begins and ends without an answer.
void QueryExpiration(DiagnoserImpl* instance, const char* endpoint, const char* /*userName*/,
                     const char* /*domainName*/) {
  if (endpoint == nullptr || *endpoint == '\0') {
    instance->RecordNoOutcome();
    return;
  }
  instance->RecordRunning();
  instance->RecordNoOutcome();
}

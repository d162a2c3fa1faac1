// The bare client as a process: one query to the endpoint given, the day count on stdout.
//   bare_client URL
// Exit status 0 when the service answered a day count, 1 otherwise, 64 for a usage error.
#include <cstdio>

#include "BareClient.h"
#include "diagnoser/OrgConstants.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bare_client URL\n");
    return 64;
  }
  bench::seedBareNonces();
  long days = -1;
  const int rc = bench::bareQuery(argv[1], "", DefaultRequestDomain, days);
  std::printf("soap=%d days=%ld\n", rc, days);
  return rc == 0 && days >= 0 ? 0 : 1;
}

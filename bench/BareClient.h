// The peer of the expiration query on the wire: a client made from the same generated stub and
// nothing else of ours. It sends the query's envelope with the same four authentication headers
// and the same User-Agent, on a fresh runtime context per call, and reads the day count from
// the answer's structures directly.
#ifndef BENCH_BARECLIENT_H
#define BENCH_BARECLIENT_H

namespace bench {

// Seeds the nonce generator (the C library's rand) from the monotonic clock, as the query's
// binding does; a process must call it once before its first bareQuery.
void seedBareNonces();

// Asks the service at `endpoint` for `userName` in `domainName` (time-outs 10/10/30 s as the
// query's). Returns the runtime's error code (0 on success) and stores the "expirationDate"
// value of the answer's first map in `days`, or -1 when there is none.
int bareQuery(const char* endpoint, const char* userName, const char* domainName, long& days);

}  // namespace bench

#endif  // BENCH_BARECLIENT_H

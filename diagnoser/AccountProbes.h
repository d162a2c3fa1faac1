// Probes of the account environment: who is logged on, whether the account belongs to the
// organisation, and which Internet proxy the user has configured. None of them throws.
#ifndef DIAGNOSER_ACCOUNTPROBES_H
#define DIAGNOSER_ACCOUNTPROBES_H

#include <cstdint>
#include <string>

// Returns true only if the logged-on user's account is an organisation account. Writes
// userName whenever the user name was obtained, and domainName (USERDOMAIN, or
// DefaultDomainName when that is missing or empty) once it is determined. An old Windows
// 9x-family system gives false.
bool QueryCurrentAccount(std::string& userName, std::string& domainName);

// Returns true if the account "domain\user" is known and the string form of its security
// identifier contains OrgSidFragmentA or OrgSidFragmentB (exact, case-sensitive).
bool IsOrganisationAccount(const char* accountName);

// Returns true if the current user has a proxy enabled (ProxyEnable nonzero) and configured
// (ProxyServer readable within 1024 bytes). Then host is ProxyServer up to its first ':' (all of
// it when there is none) and port the number after the ':' read as atol does (80 without a
// ':', 0 without digits). host and port are written only on true.
bool ReadUserProxySettings(std::string& host, int32_t& port);

#endif  // DIAGNOSER_ACCOUNTPROBES_H

// The account services: user name, account lookup through the accounts file, SID text, and the
// Advapi32 module that hands them out.
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/Sid.h"
#include "platform/TextFile.h"
#include "platform/Win32.h"

namespace {

constexpr char DefaultAccountsFile[] = "/etc/diagnoser/accounts";

// One account line of the file; sid holds the binary bytes ParseSid made from the S-1-... text,
// which LookupAccountNameA copies out unchanged.
struct Account {
  std::string domain;
  std::string user;
  std::string sid;  // binary layout
};

// '\r' counts as blank, so a file with CRLF line ends yields the same fields as one with LF.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Splits one line (comment removed) into whitespace-separated fields.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  // Everything from the first '#' on is dropped, so "CORP\bob S-1-5-21-1 # admin" gives just two
  // fields.
  std::size_t end = line.find('#');
  if (end == std::string::npos) end = line.size();
  while (pos < end) {
    while (pos < end && IsBlank(line[pos])) ++pos;
    std::size_t start = pos;
    while (pos < end && !IsBlank(line[pos])) ++pos;
    if (pos > start) fields.push_back(line.substr(start, pos - start));
  }
  return fields;
}

// Parses the accounts file: "DOMAIN\user S-1-5-21-..." a line. A line that is neither blank,
// nor a comment, nor such an account makes the whole file unusable.
bool ParseAccounts(const std::string& text, std::vector<Account>& accounts) {
  bool ok = true;
  platform::ForEachLine(text, [&](const std::string& line) {
    std::vector<std::string> fields = Fields(line);
    // A blank or comment-only line adds nothing and returns true, as a valid account line does.
    if (fields.empty()) return true;
    Account account;
    std::size_t slash = fields[0].find('\\');
    // Needs exactly two fields and one backslash that is neither first nor last: "CORP\alice"
    // passes, while "\alice", "CORP\" and "A\B\C" fail.
    ok = fields.size() == 2 && slash != std::string::npos && slash > 0 &&
         slash + 1 < fields[0].size() && fields[0].find('\\', slash + 1) == std::string::npos &&
         platform::ParseSid(fields[1], account.sid);
    if (ok) {
      account.domain = fields[0].substr(0, slash);
      account.user = fields[0].substr(slash + 1);
      accounts.push_back(std::move(account));
    }
    return ok;
  });
  return ok;
}

// Finds "DOMAIN\user", or "user" in any domain, case-insensitively.
bool FindAccount(const char* accountName, Account& found) {
  std::string text;
  std::vector<Account> accounts;
  std::string path = platform::FileFromEnvironment("DIAGNOSER_ACCOUNTS_FILE", DefaultAccountsFile);
  // The file is read and parsed again on every lookup, so a changed file takes effect at the next
  // call.
  if (!platform::ReadTextFile(path, text) || !ParseAccounts(text, accounts)) return false;
  // Both sides are compared in ASCII upper case, so "corp\Alice" matches "CORP\alice"; with no
  // backslash the first account with that user, in file order, wins.
  std::string name = platform::UpperAscii(accountName);
  std::string domain;
  std::size_t slash = name.find('\\');
  if (slash != std::string::npos) {
    domain = name.substr(0, slash);
    name.erase(0, slash + 1);
  }
  for (const Account& account : accounts) {
    if (platform::UpperAscii(account.user) == name &&
        (slash == std::string::npos || platform::UpperAscii(account.domain) == domain)) {
      found = account;
      return true;
    }
  }
  return false;
}

// The handle LoadLibraryA gives for Advapi32; it points at nothing.
HMODULE Advapi32Handle() {
  // A static byte's address gives a fixed, non-null value that GetProcAddress compares against.
  static char module;
  return reinterpret_cast<HMODULE>(&module);
}

}  // namespace

extern "C" {

BOOL WINAPI GetUserNameA(LPSTR buffer, LPDWORD size) try {
  if (size == nullptr) return FALSE;
  // sysconf may give -1 when there is no limit, hence 16384; on ERANGE the buffer doubles and
  // stops growing once it reaches 1 MiB.
  long length = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> scratch(length > 0 ? static_cast<std::size_t>(length) : 16384);
  struct passwd entry;
  struct passwd* found = nullptr;
  int error;
  while ((error = ::getpwuid_r(::geteuid(), &entry, scratch.data(), scratch.size(), &found)) ==
             ERANGE &&
         scratch.size() < (1u << 20)) {
    scratch.resize(scratch.size() * 2);
  }
  if (error != 0 || found == nullptr || found->pw_name == nullptr) return FALSE;
  // The count includes the NUL, so "alice" needs 6.
  DWORD needed = static_cast<DWORD>(std::strlen(found->pw_name) + 1);
  // The two-call protocol: a null or too small buffer gets FALSE with the needed size in *size.
  if (buffer == nullptr || *size < needed) {
    *size = needed;
    return FALSE;
  }
  std::memcpy(buffer, found->pw_name, needed);
  *size = needed;
  return TRUE;
} catch (const std::bad_alloc&) {
  return FALSE;
}

BOOL WINAPI LookupAccountNameA(LPCSTR systemName, LPCSTR accountName, PSID sid, LPDWORD sidSize,
                               LPSTR domainName, LPDWORD domainSize, PSID_NAME_USE use) {
  if (sidSize == nullptr || domainSize == nullptr) return FALSE;
  Account account;
  bool known = false;
  // Only a local lookup (null or empty system name) is served; any other name is unknown.
  if ((systemName == nullptr || *systemName == '\0') && accountName != nullptr) {
    try {
      known = FindAccount(accountName, account);
    } catch (const std::bad_alloc&) {
      known = false;
    }
  }
  if (!known) {
    *sidSize = 0;
    *domainSize = 0;
    return FALSE;
  }
  DWORD sidNeeded = static_cast<DWORD>(account.sid.size());
  DWORD domainNeeded = static_cast<DWORD>(account.domain.size() + 1);
  // The size probe reports the domain size with its NUL, but success reports it without: "CORP"
  // asks for 5 and then returns 4.
  if (sid == nullptr || domainName == nullptr || *sidSize < sidNeeded ||
      *domainSize < domainNeeded) {
    *sidSize = sidNeeded;
    *domainSize = domainNeeded;
    return FALSE;
  }
  std::memcpy(sid, account.sid.data(), sidNeeded);
  std::memcpy(domainName, account.domain.c_str(), domainNeeded);
  *sidSize = sidNeeded;
  *domainSize = domainNeeded - 1;
  if (use != nullptr) *use = SidTypeUser;
  return TRUE;
}

BOOL WINAPI ConvertSidToStringSidA(PSID sid, LPSTR* text) {
  if (sid == nullptr || text == nullptr) return FALSE;
  const unsigned char* bytes = static_cast<const unsigned char*>(sid);
  // The revision must be 1 and there may be at most 15 sub-authorities; the length read is 8 + 4 ×
  // count, so a count of 5 gives 28 bytes.
  if (bytes[0] != 1 || bytes[1] > 15) return FALSE;
  std::string formatted;
  try {
    if (!platform::FormatSid(bytes, 8u + 4u * bytes[1], formatted)) return FALSE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  // The copy comes from malloc because LocalFree releases it with free.
  char* copy = static_cast<char*>(std::malloc(formatted.size() + 1));
  if (copy == nullptr) return FALSE;
  std::memcpy(copy, formatted.c_str(), formatted.size() + 1);
  *text = copy;
  return TRUE;
}

HLOCAL WINAPI LocalFree(HLOCAL memory) {
  std::free(memory);
  return nullptr;
}

HMODULE WINAPI LoadLibraryA(LPCSTR fileName) {
  if (fileName == nullptr) return nullptr;
  std::string name = platform::UpperAscii(fileName);
  // "advapi32.dll" and "Advapi32" are both accepted; any other module name yields null.
  return name == "ADVAPI32.DLL" || name == "ADVAPI32" ? Advapi32Handle() : nullptr;
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName) {
  // Only the two account functions are handed out, and only for the Advapi32 handle.
  if (module != Advapi32Handle() || procName == nullptr) return nullptr;
  if (std::strcmp(procName, "LookupAccountNameA") == 0) {
    return reinterpret_cast<FARPROC>(&LookupAccountNameA);
  }
  if (std::strcmp(procName, "ConvertSidToStringSidA") == 0) {
    return reinterpret_cast<FARPROC>(&ConvertSidToStringSidA);
  }
  return nullptr;
}

}  // extern "C"

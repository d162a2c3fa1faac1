// The accounts file: written as the file named by DIAGNOSER_ACCOUNTS_FILE and read through
// LookupAccountNameA, ConvertSidToStringSidA and the organisation check; the same bytes also go
// to the SID parser and formatter directly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ScratchFile.h"
#include "diagnoser/AccountProbes.h"
#include "platform/Sid.h"
#include "platform/Win32.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Looks name up with the two-call protocol and converts the SID it finds to text.
void Lookup(const std::string& name) {
  DWORD sidSize = 0;
  DWORD domainSize = 0;
  SID_NAME_USE use = SidTypeUnknown;
  Check(!LookupAccountNameA(nullptr, name.c_str(), nullptr, &sidSize, nullptr, &domainSize, &use));
  if (sidSize == 0) return;
  std::vector<BYTE> sid(sidSize);
  std::vector<char> domain(domainSize);
  Check(LookupAccountNameA(nullptr, name.c_str(), sid.data(), &sidSize, domain.data(), &domainSize,
                           &use));
  Check(use == SidTypeUser && domainSize == std::strlen(domain.data()));
  LPSTR text = nullptr;
  Check(ConvertSidToStringSidA(sid.data(), &text));
  std::string binary;
  Check(platform::ParseSid(text, binary) &&
        binary == std::string(reinterpret_cast<const char*>(sid.data()), sidSize));
  LocalFree(text);
  IsOrganisationAccount(name.c_str());
}

// The first field of each of the first lines: the account names the file may hold.
std::vector<std::string> CandidateNames(const std::string& text) {
  std::vector<std::string> names = {"CORP\\alice", "alice"};
  std::size_t begin = 0;
  while (begin < text.size() && names.size() < 6) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(begin, end - begin);
    std::size_t start = line.find_first_not_of(" \t");
    if (start != std::string::npos) {
      std::string field = line.substr(start, line.find_first_of(" \t\r#", start) - start);
      if (!field.empty() && field.find('\0') == std::string::npos) {
        names.push_back(field);
        std::size_t slash = field.find('\\');
        if (slash != std::string::npos) names.push_back(field.substr(slash + 1));
      }
    }
    begin = end + 1;
  }
  return names;
}

// Binary to text and back gives the same bytes; text to binary to text to binary as well.
void CheckSidRoundTrips(const std::string& text) {
  std::string binary;
  if (platform::ParseSid(text, binary)) {
    std::string formatted;
    std::string again;
    Check(platform::FormatSid(reinterpret_cast<const unsigned char*>(binary.data()), binary.size(),
                              formatted));
    Check(platform::ParseSid(formatted, again) && again == binary);
  }
  std::string formatted;
  if (platform::FormatSid(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                          formatted)) {
    // The SID is the header and its sub-authorities; bytes after them are not part of it.
    std::size_t length = 8 + 4 * static_cast<unsigned char>(text[1]);
    Check(platform::ParseSid(formatted, binary) && binary == text.substr(0, length));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzzing::ScratchFile accountsFile("DIAGNOSER_ACCOUNTS_FILE");

  std::string text(reinterpret_cast<const char*>(data), size);
  CheckSidRoundTrips(text);
  accountsFile.Write(data, size);
  for (const std::string& name : CandidateNames(text)) Lookup(name);
  return 0;
}

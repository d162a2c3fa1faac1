// Security identifiers: the text form "S-1-5-21-..." and the binary layout Windows uses.
#ifndef PLATFORM_SID_H
#define PLATFORM_SID_H

#include <cstddef>
#include <string>

namespace platform {

// Parses "S-<revision 1>-<authority>-<sub-authority>..." (at most 15 sub-authorities, each a
// 32-bit decimal; the authority decimal or 0x-hex up to 48 bits) into the binary layout:
// revision, count, six authority bytes big-endian, sub-authorities as little-endian 32-bit
// words. Returns false for anything else.
bool ParseSid(const std::string& text, std::string& binary);

// Formats a binary SID of size bytes back into its text form. Returns false when the bytes are
// not a well-formed SID.
bool FormatSid(const unsigned char* binary, std::size_t size, std::string& text);

}  // namespace platform

#endif  // PLATFORM_SID_H

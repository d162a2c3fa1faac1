// Base64 encoding (RFC 4648 alphabet) used by the authentication headers.
#ifndef WS_BASE64_H
#define WS_BASE64_H

#include <cstddef>

// Flags of base64Encode and base64EncodedSize.
enum Base64Flags {
  Base64NoPadding = 1,     // no "=" characters at the end
  Base64NoLineBreaks = 2,  // no CR LF after every 76 characters
};

// Capacity base64Encode asks for: with b = floor(4 * length / 3), plus
// (length mod 3) unless Base64NoPadding is set, and c the smallest multiple of
// 4 not below b, returns c with Base64NoLineBreaks, else c + 2 * floor(b / 76) + 2.
// An upper bound of the characters written, never below it.
std::size_t base64EncodedSize(std::size_t length, int flags);

// Encodes `length` bytes of `data` into `output`. `*capacity` gives the room
// in `output`; on success it receives the number of characters written (no
// terminator is written) and the result is true. Returns false, writing
// nothing, when `data`, `output` or `capacity` is null or when `*capacity` is
// below base64EncodedSize(length, flags). Unless Base64NoLineBreaks is set the
// output is broken into lines of 76 characters separated by CR LF.
bool base64Encode(const void* data, std::size_t length, char* output, std::size_t* capacity,
                  int flags);

#endif  // WS_BASE64_H

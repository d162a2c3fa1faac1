/*
 * Encodes bytes as base64. base64EncodedSize bounds the output, and base64Encode first checks the
 * room against it. It then reads the input in 3-byte groups and turns each into four alphabet
 * characters through a writer that counts what it writes and adds CR LF before a character once 76
 * stand on the line. Finally it encodes a 1- or 2-byte tail.
 */
#include "ws/Base64.h"

#include <cstdint>
#include <limits>

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t LineLength = 76;

// Appends one character, inserting CR LF before it when a line is full.
class Base64Writer {
 public:
  Base64Writer(char* output, bool lineBreaks) : output_(output), lineBreaks_(lineBreaks) {}

  void put(char c) {
    // The break is written only before the 77th character, so a full last line gets no trailing CR
    // LF.
    if (lineBreaks_ && column_ == LineLength) {
      output_[written_++] = '\r';
      output_[written_++] = '\n';
      column_ = 0;
    }
    output_[written_++] = c;
    ++column_;
  }

  std::size_t written() const { return written_; }

 private:
  char* output_;
  bool lineBreaks_;
  std::size_t written_ = 0;
  std::size_t column_ = 0;
};

}  // namespace

std::size_t base64EncodedSize(std::size_t length, int flags) {
  // Example: length 5 gives b = 4 + 8 / 3 = 6, 8 with padding, c = 8, and 8 + 0 + 2 = 10 with line
  // breaks; 8 are written.
  std::size_t b = length / 3 * 4 + (length % 3) * 4 / 3;  // floor(4 * length / 3) without overflow
  if (!(flags & Base64NoPadding)) b += length % 3;
  std::size_t c = (b + 3) / 4 * 4;
  if (flags & Base64NoLineBreaks) return c;
  return c + 2 * (b / LineLength) + 2;
}

bool base64Encode(const void* data, std::size_t length, char* output, std::size_t* capacity,
                  int flags) {
  if (data == nullptr || output == nullptr || capacity == nullptr) return false;
  // Lengths whose encoded size would not fit a size_t are refused as too large.
  if (length > std::numeric_limits<std::size_t>::max() / 2) return false;
  if (*capacity < base64EncodedSize(length, flags)) return false;

  const auto* in = static_cast<const std::uint8_t*>(data);
  Base64Writer out(output, !(flags & Base64NoLineBreaks));
  std::size_t i = 0;
  for (; i + 3 <= length; i += 3) {
    std::uint32_t group = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
    out.put(Alphabet[(group >> 18) & 0x3f]);
    out.put(Alphabet[(group >> 12) & 0x3f]);
    out.put(Alphabet[(group >> 6) & 0x3f]);
    out.put(Alphabet[group & 0x3f]);
  }
  std::size_t rest = length - i;
  if (rest > 0) {
    std::uint32_t group = in[i] << 16;
    if (rest == 2) group |= in[i + 1] << 8;
    out.put(Alphabet[(group >> 18) & 0x3f]);
    out.put(Alphabet[(group >> 12) & 0x3f]);
    if (rest == 2) out.put(Alphabet[(group >> 6) & 0x3f]);
    if (!(flags & Base64NoPadding)) {
      // A 1-byte tail gets two "=" and a 2-byte tail one.
      for (std::size_t pad = rest; pad < 3; ++pad) out.put('=');
    }
  }
  *capacity = out.written();
  return true;
}

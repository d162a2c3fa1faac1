/*
 * Converts security identifiers between their text form and their binary layout. ParseSid reads
 * the revision, authority and sub-authorities from left to right with ReadNumber, which stops at
 * each '-' and enforces a limit for each field, then packs them into bytes. FormatSid checks the
 * header and the declared count against the buffer size before reading, then prints the same
 * fields back.
 */
#include "platform/Sid.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace platform {
namespace {

// Revision byte, sub-authority count byte and six authority bytes.
constexpr std::size_t SidHeaderSize = 8;
constexpr std::size_t MaxSubAuthorities = 15;

// Reads an unsigned number of at most limit from text[pos..end) in base 10, or base 16 after
// "0x" when hexAllowed. Advances pos past it.
bool ReadNumber(const std::string& text, std::size_t& pos, uint64_t limit, bool hexAllowed,
                uint64_t& value) {
  unsigned base = 10;
  if (hexAllowed && text.compare(pos, 2, "0x") == 0) {
    base = 16;
    pos += 2;
  }
  std::size_t start = pos;
  value = 0;
  for (; pos < text.size() && text[pos] != '-'; ++pos) {
    char c = text[pos];
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return false;
    }
    // Counts leading zeros too, so a field of seventeen zeros is refused although its value is 0.
    if (pos - start >= 16) return false;  // longer than any 48-bit number
    value = value * base + digit;
    if (value > limit) return false;
  }
  // An empty field, as in "S-1--5" or "S-1-0x-5", gives false.
  return pos > start;
}

}  // namespace

bool ParseSid(const std::string& text, std::string& binary) {
  if (text.size() < 2 || (text[0] != 'S' && text[0] != 's') || text[1] != '-') return false;
  std::size_t pos = 2;
  uint64_t revision = 0;
  uint64_t authority = 0;
  if (!ReadNumber(text, pos, 255, false, revision) || revision != 1) return false;
  if (pos >= text.size() || text[pos++] != '-') return false;
  if (!ReadNumber(text, pos, (uint64_t{1} << 48) - 1, true, authority)) return false;
  std::vector<uint32_t> subs;
  while (pos < text.size()) {
    uint64_t sub = 0;
    // Every sub-authority needs its own '-': "S-1-5-" fails on the empty field after it, and a
    // sixteenth one is refused.
    if (text[pos++] != '-' || subs.size() == MaxSubAuthorities ||
        !ReadNumber(text, pos, UINT32_MAX, false, sub)) {
      return false;
    }
    subs.push_back(static_cast<uint32_t>(sub));
  }
  binary.assign(SidHeaderSize + 4 * subs.size(), '\0');
  binary[0] = static_cast<char>(revision);
  binary[1] = static_cast<char>(subs.size());
  // Big-endian: authority 5 becomes 00 00 00 00 00 05.
  for (int i = 0; i < 6; ++i) binary[2 + i] = static_cast<char>(authority >> (8 * (5 - i)));
  for (std::size_t i = 0; i < subs.size(); ++i) {
    for (int b = 0; b < 4; ++b) {
      // Little-endian: 21 becomes 15 00 00 00.
      binary[SidHeaderSize + 4 * i + b] = static_cast<char>(subs[i] >> (8 * b));
    }
  }
  return true;
}

bool FormatSid(const unsigned char* binary, std::size_t size, std::string& text) {
  if (binary == nullptr || size < SidHeaderSize || binary[0] != 1 ||
      binary[1] > MaxSubAuthorities || size < SidHeaderSize + 4u * binary[1]) {
    return false;
  }
  uint64_t authority = 0;
  for (int i = 0; i < 6; ++i) authority = (authority << 8) | binary[2 + i];
  char number[32];
  // Authorities from 2^32 up print as "0x" and twelve hex digits, e.g. 2^40 as "0x010000000000";
  // smaller ones print in decimal, e.g. 5.
  if (authority >> 32) {
    std::snprintf(number, sizeof number, "0x%012llX", static_cast<unsigned long long>(authority));
  } else {
    std::snprintf(number, sizeof number, "%llu", static_cast<unsigned long long>(authority));
  }
  text = "S-1-";
  text += number;
  for (unsigned i = 0; i < binary[1]; ++i) {
    const unsigned char* word = binary + SidHeaderSize + 4 * i;
    // The top byte is widened to uint32_t first, since shifting it as an int by 24 could overflow.
    uint32_t sub = word[0] | (word[1] << 8) | (word[2] << 16) | (uint32_t{word[3]} << 24);
    std::snprintf(number, sizeof number, "-%lu", static_cast<unsigned long>(sub));
    text += number;
  }
  return true;
}

}  // namespace platform

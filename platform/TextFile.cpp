/*
 * Loads small text files as UTF-8 strings for the platform layer and adds two string helpers.
 * ReadTextFile gets the raw bytes from ReadRegularFile, which refuses anything that is not a
 * regular file or exceeds MaxTextFileSize. It then picks a decoding by the leading byte-order
 * mark: UTF-16LE goes through Utf16LeToUtf8 and AppendUtf8, a UTF-8 mark is stripped, and other
 * bytes pass unchanged. Allocation failure is caught and reported as false.
 */
#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>

namespace platform {
namespace {

// Picks one to four bytes by code range: U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Converts UTF-16LE bytes (byte-order mark already removed) to UTF-8.
bool Utf16LeToUtf8(const std::string& bytes, std::string& out) {
  if (bytes.size() % 2 != 0) return false;
  out.clear();
  out.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    uint32_t unit = static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8);
    // A low surrogate without a high one before it is refused.
    if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      // A high surrogate needs a full two-byte low unit after it.
      if (i + 3 >= bytes.size()) return false;
      uint32_t low = static_cast<uint8_t>(bytes[i + 2]) | (static_cast<uint8_t>(bytes[i + 3]) << 8);
      if (low < 0xDC00 || low > 0xDFFF) return false;
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      // Skips the low unit; the loop step skips the high one.
      i += 2;
    }
    AppendUtf8(out, unit);
  }
  return true;
}

bool ReadRegularFile(const std::string& path, std::string& bytes) {
  // O_NONBLOCK keeps a FIFO from blocking the open; it is rejected right after.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  // Checked before any read, so an oversized file is refused without reading it.
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            static_cast<std::size_t>(info.st_size) <= MaxTextFileSize;
  bytes.clear();
  char chunk[16384];
  while (ok) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    // A read interrupted by a signal is retried.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Zero bytes means end of file and success; a negative result is an error.
      ok = n == 0;
      break;
    }
    // The file may have grown since fstat: the limit holds for what is read.
    ok = bytes.size() + static_cast<std::size_t>(n) <= MaxTextFileSize;
    if (ok) bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ok;
}

}  // namespace

bool ReadTextFile(const std::string& path, std::string& text) {
  try {
    std::string bytes;
    if (path.empty() || !ReadRegularFile(path, bytes)) return false;
    // The bytes FF FE mark UTF-16LE text.
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
      if (!Utf16LeToUtf8(bytes.substr(2), text)) return false;
    } else if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
      text = bytes.substr(3);
    } else {
      text.swap(bytes);
    }
    // Checked after decoding, so a NUL code unit in UTF-16 text is caught too.
    return text.find('\0') == std::string::npos;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

std::string FileFromEnvironment(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  // An empty value counts as unset.
  return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    // Only a-z change, so the bytes of multibyte UTF-8 pass through untouched.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace platform

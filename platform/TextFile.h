// Reading the small text files that stand for the operating system's account and registry data.
#ifndef PLATFORM_TEXTFILE_H
#define PLATFORM_TEXTFILE_H

#include <cstddef>
#include <string>

namespace platform {

// Largest file the layer reads; a bigger one is treated as unusable.
inline constexpr std::size_t MaxTextFileSize = 4u << 20;

// Reads the regular file at path into text as UTF-8, dropping a UTF-8 byte-order mark and
// converting UTF-16LE text that starts with its byte-order mark (as regedit writes it).
// Returns false, with text unspecified, for a missing or unreadable file, a file that is not a
// regular file, one larger than MaxTextFileSize, or one holding NUL characters or broken UTF-16.
// Never blocks on special files and never throws.
bool ReadTextFile(const std::string& path, std::string& text);

// Returns the value of the environment variable name when it is set and not empty, else
// fallback.
std::string FileFromEnvironment(const char* name, const std::string& fallback);

// Splits text into lines at "\n", dropping a "\r" before it.
template <typename Visit>
void ForEachLine(const std::string& text, Visit visit) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::size_t stop = end;
    if (stop > begin && text[stop - 1] == '\r') --stop;
    if (!visit(text.substr(begin, stop - begin))) return;
    begin = end + 1;
  }
}

// ASCII upper case, for the case-insensitive names of Windows.
std::string UpperAscii(std::string text);

}  // namespace platform

#endif  // PLATFORM_TEXTFILE_H

// A file that a fuzz target rewrites with each input, for parsers that only read files.
#ifndef FUZZ_SCRATCHFILE_H
#define FUZZ_SCRATCHFILE_H

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace fuzzing {

// Creates an empty file under TMPDIR (or /tmp), names it in the environment variable `variable`
// and removes it on destruction. Aborts when the file cannot be created: the target would test
// nothing.
class ScratchFile {
 public:
  explicit ScratchFile(const char* variable) {
    const char* base = std::getenv("TMPDIR");
    path_ = std::string(base != nullptr && *base ? base : "/tmp") + "/diagfuzzXXXXXX";
    int fd = ::mkstemp(&path_[0]);
    if (fd < 0) std::abort();
    ::close(fd);
    ::setenv(variable, path_.c_str(), 1);
  }
  ~ScratchFile() { ::unlink(path_.c_str()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Replaces the file's content with the `size` bytes at `data`. Aborts on a failed write.
  void Write(const uint8_t* data, std::size_t size) const {
    int fd = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) std::abort();
    while (size > 0) {
      ssize_t written = ::write(fd, data, size);
      if (written <= 0) std::abort();
      data += written;
      size -= static_cast<std::size_t>(written);
    }
    ::close(fd);
  }

 private:
  std::string path_;
};

}  // namespace fuzzing

#endif  // FUZZ_SCRATCHFILE_H

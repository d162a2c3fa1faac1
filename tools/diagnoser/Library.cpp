/*
 * Finds and loads the diagnoser library the way a host does. DefaultLibraryPath tries three
 * locations relative to the running executable's directory and picks the first readable one.
 * LoadDiagnoser opens that file with dlopen and calls its exported GetDiagnoserInstance. Nothing
 * here closes the handle, so the returned instance stays usable for the rest of the process.
 */
#include "tools/diagnoser/Library.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <vector>

namespace diagnoser_tool {
namespace {

constexpr char LibraryName[] = "libDiagnoser.so";

std::string ExecutableDirectory() {
  char path[PATH_MAX];
  // readlink writes no terminator, so the text is built from the returned length. A failure or an
  // empty result falls back to the current directory.
  ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  std::string text(path, static_cast<std::size_t>(length));
  std::size_t slash = text.rfind('/');
  // An executable at "/diagnoser" has its slash at index 0, so the directory becomes "/" rather
  // than the empty text.
  return slash == std::string::npos ? "." : text.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

std::string DefaultLibraryPath() {
  std::string dir = ExecutableDirectory();
  const std::vector<std::string> candidates = {
      dir + "/" + LibraryName, dir + "/" + DIAGNOSER_INSTALLED_LIBRARY_DIR + "/" + LibraryName,
      dir + "/../../diagnoser/" + LibraryName,  // the build tree: tools/diagnoser beside diagnoser
  };
  for (const std::string& candidate : candidates) {
    if (::access(candidate.c_str(), R_OK) == 0) return candidate;
  }
  // When no candidate is readable, the build-tree path is returned, so the later load error names
  // a concrete file.
  return candidates.back();
}

Diagnoser* LoadDiagnoser(const std::string& path, std::string& error) {
  // RTLD_NOW makes unresolved symbols fail here, with dlerror's text, rather than at a later call.
  void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* text = ::dlerror();
    error = text != nullptr ? text : "cannot load " + path;
    return nullptr;
  }
  auto getInstance =
      reinterpret_cast<GetDiagnoserInstanceFunction>(::dlsym(library, "GetDiagnoserInstance"));
  if (getInstance == nullptr) {
    error = path + " does not export GetDiagnoserInstance";
    return nullptr;
  }
  Diagnoser* instance = getInstance();
  if (instance == nullptr) error = "GetDiagnoserInstance returned no instance";
  return instance;
}

}  // namespace diagnoser_tool

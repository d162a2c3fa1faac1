// Loading libDiagnoser.so the way a host does.
#ifndef TOOLS_DIAGNOSER_LIBRARY_H
#define TOOLS_DIAGNOSER_LIBRARY_H

#include <string>

#include "diagnoser/Diagnoser.h"

namespace diagnoser_tool {

// Returns the library beside this executable: in its own directory, in the installed library
// directory, or in the build tree; the last candidate when none exists.
std::string DefaultLibraryPath();

// Loads the library at path and returns its instance from GetDiagnoserInstance. The library
// stays loaded for the life of the process. Returns null with error set when it cannot.
Diagnoser* LoadDiagnoser(const std::string& path, std::string& error);

}  // namespace diagnoser_tool

#endif  // TOOLS_DIAGNOSER_LIBRARY_H

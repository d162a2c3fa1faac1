#pragma once

#include <string>

namespace commonj::sdo {

// The data model's owned text: 8-bit characters, passed through unchanged (UTF-8 on the wire).
typedef std::string SDOString;

}  // namespace commonj::sdo

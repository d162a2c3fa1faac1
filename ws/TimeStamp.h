// The UTC time stamp of the authentication headers ("x-ws-created"), in the one form that the
// client sends and the reference service reads and logs.
#ifndef WS_TIMESTAMP_H
#define WS_TIMESTAMP_H

#include <cstddef>
#include <ctime>
#include <string>

namespace tarn {
namespace ws {

// The form of a time stamp: "2024-05-01T10:20:30Z".
inline constexpr char TimeStampFormat[] = "%Y-%m-%dT%H:%M:%SZ";

// Writes `time` in UTC in TimeStampFormat, with a terminator, into the `size` bytes at `out`
// (21 suffice for years 1000 to 9999). Returns false, leaving the empty text where `size` allows
// one, when `time` has no UTC date or the text does not fit.
inline bool formatUtcTimeStamp(std::time_t time, char* out, std::size_t size) {
  std::tm utc{};
  if (gmtime_r(&time, &utc) != nullptr && std::strftime(out, size, TimeStampFormat, &utc) != 0)
    return true;
  if (size > 0) out[0] = '\0';
  return false;
}

// `time` in UTC in TimeStampFormat; the empty text when it has no UTC date.
inline std::string utcTimeStamp(std::time_t time) {
  char text[32];
  formatUtcTimeStamp(time, text, sizeof text);
  return text;
}

}  // namespace ws
}  // namespace tarn

#endif  // WS_TIMESTAMP_H

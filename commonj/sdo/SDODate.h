#pragma once

#include <cstdint>

namespace commonj::sdo {

// The model's date: one signed 32-bit time value, never interpreted (no calendar arithmetic).
class SDODate {
 public:
  explicit SDODate(int32_t time);
  // Returns the time value given at construction.
  int32_t getTime() const;

 private:
  int32_t time;
};

}  // namespace commonj::sdo

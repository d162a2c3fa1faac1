/*
 * Stores and returns the date's raw 32-bit time value, never interpreting it.
 */
#include "commonj/sdo/SDODate.h"

namespace commonj::sdo {

SDODate::SDODate(int32_t time) : time(time) {}

int32_t SDODate::getTime() const { return time; }

}  // namespace commonj::sdo

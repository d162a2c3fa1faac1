#ifndef COMMONJ_SDO_VALUEKINDS_H
#define COMMONJ_SDO_VALUEKINDS_H

#include <cstdint>
#include <type_traits>

#include "commonj/sdo/SDODate.h"
#include "commonj/sdo/SDOString.h"

namespace commonj::sdo {

// The value kinds of the model, each described once. Every operation that exists once per kind
// (the data object's getters and setters and its holders' accessors, the sequence's reads,
// writes, inserts and adds, the list's element accessors, the factory's defaults, a change
// summary's saved values) has its bodies defined by expanding these lists inside its .cpp;
// the public headers spell out each declaration.
//
// SDO_SCALAR_KINDS: X(Kind, T, sdoType, Arg, zero)
//   Kind      the name part of the kind's operations: get<Kind>/set<Kind> on a data object, a
//             list and an SDOValue, get<Kind>Value/set<Kind>Value on a sequence and a setting,
//             get<Kind>Default on a property
//   T         the C++ type of the value in those operations
//   typeName  the commonj.sdo type of the value holder that a setter creates
//   Arg       the argument type that selects the kind in overloaded operations (SDOValue
//             constructors, setDefault, list insert and append): int64_t is `long` here, which
//             would select the Integer kind
//   zero      what a data object reads for a null value of the kind
#define SDO_SCALAR_KINDS(X)                           \
  X(Boolean, bool, "Boolean", bool, false)            \
  X(Byte, char, "Byte", char, 0)                      \
  X(Character, wchar_t, "Character", wchar_t, 0)      \
  X(Short, short, "Short", short, 0)                  \
  X(Integer, long, "Integer", long, 0)                \
  X(Long, int64_t, "Long", long long, 0)              \
  X(Float, float, "Float", float, 0.0f)               \
  X(Double, long double, "Double", long double, 0.0L) \
  X(Date, SDODate, "Date", SDODate, SDODate(0))

// Narrow text: read like a scalar (as text owned by the model), written from const char* or
// SDOString. Same columns as SDO_SCALAR_KINDS.
#define SDO_TEXT_KIND(X) X(CString, const char*, "String", SDOString, nullptr)

// Every kind that is read as one value.
#define SDO_READ_KINDS(X) SDO_SCALAR_KINDS(X) SDO_TEXT_KIND(X)

// The buffer kinds: X(Kind, E, typeName). Read into an E buffer of at most max elements
// (returning the count), written from const E* and a length.
#define SDO_BUFFER_KINDS(X)    \
  X(String, wchar_t, "String") \
  X(Bytes, char, "Bytes")

// The return type of a kind's read in the sequence, list, setting and property interfaces:
// const for a class type (the date), the plain type otherwise.
template <typename T>
using ReadResult = std::conditional_t<std::is_class_v<T>, const T, T>;

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_VALUEKINDS_H

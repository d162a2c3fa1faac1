#ifndef COMMONJ_SDO_INTERFACEGENERATOR_H
#define COMMONJ_SDO_INTERFACEGENERATOR_H

#include <functional>

#include "commonj/sdo/RefCountingPointer.h"

namespace commonj::sdo {

class DataFactory;

// Writes C++ source for typed wrappers of a factory's client types (every type whose URI is
// not "commonj.sdo"): the header fileRoot + ".h" and the body fileRoot + ".cpp", each created
// or truncated. They hold one wrapper class per type, with a getter and a setter per property
// forwarding to the generic data object operations by name, and a factory class named
// factoryName + "DataFactory" with one create operation per type.
//
// Returns false and leaves no file when fileRoot or factoryName is null or empty, or when a
// file cannot be opened; true otherwise. An SDORuntimeException raised while the types are read
// stops the generation: "Exception in code Generation" and the exception's report go to the
// standard output, both files keep what was written and are closed, and the result is true.
// readTypes supplies the types (called once, inside the exception guard).
bool generateTypesafeInterface(const std::function<TypeListPtr()>& readTypes, const char* fileRoot,
                               const char* factoryName);

// The same for the types of factory (its getTypes()); the factory is only read.
bool generateTypesafeInterface(DataFactory& factory, const char* fileRoot, const char* factoryName);

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_INTERFACEGENERATOR_H

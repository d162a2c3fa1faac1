#ifndef COMMONJ_SDO_SUBSTITUTION_H
#define COMMONJ_SDO_SUBSTITUTION_H

#include <string>

namespace commonj::sdo {

class TypeImpl;

// One substitution of a property: a name under which the property may also appear and the
// type it then carries (the factory's own type, or null when the factory has none).
class Substitution {
 public:
  Substitution(const std::string& substituteName, const TypeImpl* substituteType)
      : type(substituteType), name(substituteName) {}

  const TypeImpl* type;
  std::string name;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_SUBSTITUTION_H

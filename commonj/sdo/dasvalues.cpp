/*
 * Maps names to DASValue objects that the table owns, deleting them on replacement and
 * destruction.
 */
#include "commonj/sdo/DASValues.h"

namespace commonj::sdo {

DASValue::~DASValue() = default;

DASValues::DASValues() = default;

DASValues::DASValues(const DASValues& /*other*/) {}

DASValues::~DASValues() {
  for (auto& entry : values) delete entry.second;
}

void DASValues::setDASValue(const char* name, DASValue* value) {
  if (name == nullptr) {
    delete value;
    return;
  }
  // operator[] makes a null slot for a new name; storing the pointer already there deletes
  // nothing.
  DASValue*& slot = values[name];
  if (slot != value) delete slot;
  slot = value;
}

DASValue* DASValues::getDASValue(const char* name) const {
  if (name == nullptr) return nullptr;
  auto found = values.find(name);
  return found != values.end() ? found->second : nullptr;
}

}  // namespace commonj::sdo

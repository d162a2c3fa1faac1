#ifndef COMMONJ_SDO_DASTYPE_H
#define COMMONJ_SDO_DASTYPE_H

#include "commonj/sdo/DASValues.h"
#include "commonj/sdo/Type.h"

namespace commonj::sdo {

// A type with DAS values and the mutators that the data factory and data access services use
// while the types are set up.
class DASType : public Type, public DASValues {
 public:
  ~DASType() override;

  virtual void setOpen(bool isOpen) = 0;
  virtual void setSequenced(bool isSequenced) = 0;

  // Sets the base type and takes over its data, sequenced and open flags. Throws
  // SDOIllegalArgumentException when this type would become its own ancestor.
  virtual void setBaseType(const Type* base, bool isRestriction = false) = 0;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_DASTYPE_H

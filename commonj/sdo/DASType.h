#ifndef COMMONJ_SDO_DASTYPE_H
#define COMMONJ_SDO_DASTYPE_H

#include "commonj/sdo/DASValues.h"
#include "commonj/sdo/Type.h"

namespace commonj::sdo {

// The mutators of a type that the data factory and data access services use while the types
// are set up.
#define SDO_DASTYPE_INTERFACE(TAIL)                                                  \
  virtual void setOpen(bool isOpen) TAIL;                                            \
  virtual void setSequenced(bool isSequenced) TAIL;                                  \
  /* Sets the base type and takes over its data, sequenced and open flags. Throws */ \
  /* SDOIllegalArgumentException when this type would become its own ancestor. */    \
  virtual void setBaseType(const Type* base, bool isRestriction = false) TAIL;

// A type with DAS values and the set-up mutators.
class DASType : public Type, public DASValues {
 public:
  ~DASType() override;

  SDO_DASTYPE_INTERFACE(= 0)
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_DASTYPE_H

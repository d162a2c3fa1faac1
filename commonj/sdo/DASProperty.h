#ifndef COMMONJ_SDO_DASPROPERTY_H
#define COMMONJ_SDO_DASPROPERTY_H

#include "commonj/sdo/DASValues.h"
#include "commonj/sdo/Property.h"

namespace commonj::sdo {

// A property with DAS values; adds no operations.
class DASProperty : public Property, public DASValues {
 public:
  ~DASProperty() override;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_DASPROPERTY_H

#ifndef COMMONJ_SDO_SEQUENCE_H
#define COMMONJ_SDO_SEQUENCE_H

#include "commonj/sdo/RefCountingObject.h"

namespace commonj::sdo {

// The ordered settings and text items of a sequenced data object, held through SequencePtr.
// Its operations come with the sequence unit; no type is sequenced until then, so every
// data object answers a null sequence.
class Sequence : public RefCountingObject {
 public:
  ~Sequence() override = default;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_SEQUENCE_H

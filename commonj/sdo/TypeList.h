#ifndef COMMONJ_SDO_TYPELIST_H
#define COMMONJ_SDO_TYPELIST_H

#include "commonj/sdo/RefCountingObject.h"
#include "commonj/sdo/RefCountingPointer.h"

namespace commonj::sdo {

class Type;

// A counted list of type pointers, held through TypeListPtr. The types belong to their
// factory; the list only copies the pointers.
class TypeList : public RefCountingObject {
 public:
  ~TypeList() override = default;

  // The type at position, or null outside 0 to size()-1.
  virtual const Type* operator[](int position) const = 0;
  virtual unsigned int size() const = 0;
  // Appends t.
  virtual void insert(const Type* t) = 0;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_TYPELIST_H

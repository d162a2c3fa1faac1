#ifndef COMMONJ_SDO_TYPELISTIMPL_H
#define COMMONJ_SDO_TYPELISTIMPL_H

#include <vector>

#include "commonj/sdo/RefCountingObject.h"
#include "commonj/sdo/TypeList.h"

namespace commonj::sdo {

// The one implementation of TypeList: its own copy of a vector of type pointers.
class TypeListImpl final : public RefCountingObjectImpl<TypeList> {
 public:
  TypeListImpl() = default;
  explicit TypeListImpl(const std::vector<const Type*>& types);
  ~TypeListImpl() override;

  const Type* operator[](int position) const override;
  unsigned int size() const override;
  void insert(const Type* t) override;

 private:
  std::vector<const Type*> typeVector;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_TYPELISTIMPL_H

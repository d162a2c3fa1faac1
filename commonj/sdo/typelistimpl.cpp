/*
 * Holds a list of type pointers for TypeList: the constructor copies the given vector, insert
 * appends, and indexing returns null for any position outside 0 to size-1.
 */
#include "commonj/sdo/typelistimpl.h"

namespace commonj::sdo {

TypeListImpl::TypeListImpl(const std::vector<const Type*>& types) : typeVector(types) {}

TypeListImpl::~TypeListImpl() = default;

const Type* TypeListImpl::operator[](int position) const {
  if (position < 0 || static_cast<size_t>(position) >= typeVector.size()) return nullptr;
  return typeVector[static_cast<size_t>(position)];
}

unsigned int TypeListImpl::size() const { return static_cast<unsigned int>(typeVector.size()); }

void TypeListImpl::insert(const Type* t) { typeVector.push_back(t); }

}  // namespace commonj::sdo

#pragma once

#include <exception>

namespace commonj::sdo {

// Thrown when an empty counted pointer is dereferenced; what() is "NullPointer". Not one of
// the model's SDORuntimeException family.
class NullPointer : public std::exception {
 public:
  const char* what() const noexcept override { return "NullPointer"; }
};

// Intrusive smart pointer over a counted model object (see RefCountingObject). Holds exactly
// one raw pointer, which may be null; copies raise the object's count, destruction lowers it.
template <typename T>
class RefCountingPointer {
 public:
  // Takes `p` (may be null) and counts it.
  RefCountingPointer(T* p = nullptr) : pointee(p) {
    if (pointee != nullptr) pointee->addRef();
  }
  RefCountingPointer(const RefCountingPointer& other) : pointee(other.pointee) {
    if (pointee != nullptr) pointee->addRef();
  }
  // Counts the new object before releasing the old one, so that assigning a pointer to an
  // object reachable only through the old one is safe. Same object: nothing happens.
  RefCountingPointer& operator=(const RefCountingPointer& other) {
    if (pointee != other.pointee) {
      T* old = pointee;
      pointee = other.pointee;
      if (pointee != nullptr) pointee->addRef();
      if (old != nullptr) old->releaseRef();
    }
    return *this;
  }
  ~RefCountingPointer() {
    if (pointee != nullptr) pointee->releaseRef();
  }

  // Returns the object; throws NullPointer when the pointer is empty.
  T* operator->() const {
    if (pointee == nullptr) throw NullPointer();
    return pointee;
  }
  // Returns the object; throws NullPointer when the pointer is empty.
  T& operator*() const { return *operator->(); }
  // Returns the raw object pointer (null for an empty pointer, no exception). The raw pointer
  // does not keep the object alive.
  operator T*() const { return pointee; }

 private:
  T* pointee;
};

class DataObject;
class DataFactory;
class Sequence;
class TypeList;

typedef RefCountingPointer<DataObject> DataObjectPtr;
typedef RefCountingPointer<DataFactory> DataFactoryPtr;
typedef RefCountingPointer<Sequence> SequencePtr;
typedef RefCountingPointer<TypeList> TypeListPtr;

}  // namespace commonj::sdo

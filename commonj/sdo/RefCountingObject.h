#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace commonj::sdo {

// Root of every counted class of the data object model (data factories, data objects,
// sequences, type lists). Holds no data; objects are owned through RefCountingPointer.
class RefCountingObject {
 public:
  virtual ~RefCountingObject() = default;
  // Raises the reference count by one.
  virtual void addRef() = 0;
  // Lowers the reference count by one; the object deletes itself when it reaches zero.
  virtual void releaseRef() = 0;
  // Writes a diagnostic line about the object to `os`; returns `os`.
  virtual std::ostream& printSelf(std::ostream& os) = 0;
};

// Supplies the (non-atomic) counting for the interface T. The count starts at 0 after every
// constructor, the copy constructor included; an object never taken by a pointer is never
// deleted by the counting.
template <typename T>
class RefCountingObjectImpl : public T {
 public:
  RefCountingObjectImpl() = default;
  RefCountingObjectImpl(const RefCountingObjectImpl& other) : T(other), count(0) {}
  RefCountingObjectImpl& operator=(const RefCountingObjectImpl&) = delete;

  void addRef() override { ++count; }

  // Deletes the object when the count becomes exactly 0; a count below zero deletes nothing.
  void releaseRef() override {
    if (--count == 0) {
      delete this;
    }
  }

  // Writes "RefCountingObjectImpl: reference count = <count>" (plain decimal, whatever the
  // stream's number format) and an end of line.
  std::ostream& printSelf(std::ostream& os) override {
    os << "RefCountingObjectImpl: reference count = " << std::to_string(count) << std::endl;
    return os;
  }

  // Returns the number of live pointers (for diagnostics and tests).
  int32_t getRefCount() const { return count; }

 private:
  int32_t count = 0;
};

}  // namespace commonj::sdo

#pragma once

#include <cstdint>
#include <string>

#include "runtime/Exception.h"

namespace tarn::runtime {

// The one implementation of Exception, told apart by its kind number N.
template <int32_t N>
class ExceptionImpl : public Exception {
 public:
  // Copies the title and the message (null taken as empty); no cause, kind N.
  ExceptionImpl(const char* title, const char* message, int32_t code)
      : Exception(title), detailText(message ? message : ""), errorCode(code) {}

  // Copies everything; the copy owns its own clone of the cause.
  ExceptionImpl(const ExceptionImpl& other)
      : Exception(other),
        detailText(other.detailText),
        cause(other.cause ? other.cause->clone() : nullptr),
        errorCode(other.errorCode),
        kindNumber(other.kindNumber) {}

  // Two owners of one cause would delete it twice; use assign() instead.
  ExceptionImpl& operator=(const ExceptionImpl&) = delete;

  // Deletes the cause, if any.
  ~ExceptionImpl() override { delete cause; }

  Exception& assign(const Exception& other) override {
    if (&other == this) return *this;
    // Everything is read from `other` before the held cause goes: `other` may be that cause or
    // lie within it.
    const char* text = other.message();
    detailText = text ? text : "";
    Exception* otherCause = other.nested();
    Exception* copy = otherCause ? otherCause->clone() : nullptr;
    errorCode = other.code();
    delete cause;
    cause = copy;
    return *this;
  }

  const char* message() const override { return detailText.c_str(); }
  int32_t code() const override { return errorCode; }
  int32_t kind() const override { return kindNumber; }
  Exception* nested() const override { return cause; }
  Exception* clone() const override { return new ExceptionImpl(*this); }

 private:
  std::string detailText;
  Exception* cause = nullptr;
  int32_t errorCode;
  int32_t kindNumber = N;
};

// The only kind this system raises: the TLS set-up failure of the invoker ("SSL Exception").
extern template class ExceptionImpl<1>;

}  // namespace tarn::runtime

#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace tarn::runtime {

// The web-service framework's failure: a short title (what()), a detail message, a numeric
// code, a kind number and an optional cause that the exception owns. Thrown by value, caught
// by reference (usually as std::exception&).
class Exception : public std::exception {
 public:
  // Copies the title; a null title is taken as the empty text.
  explicit Exception(const char* title);
  // Copies the title of `other`.
  Exception(const Exception& other);
  Exception& operator=(const Exception&) = delete;
  ~Exception() override;

  // Returns the title given at construction; owned by this exception.
  const char* what() const noexcept override;

  // Takes over the detail message, a clone of the cause and the code of `other`; the title and
  // the kind stay. Deletes the cause held before. Returns this object.
  virtual Exception& assign(const Exception& other) = 0;
  // Returns the detail message, never null; owned by this exception.
  virtual const char* message() const = 0;
  // Returns the numeric code chosen by the thrower.
  virtual int32_t code() const = 0;
  // Returns the kind number of the concrete class.
  virtual int32_t kind() const = 0;
  // Returns the cause or null; the exception keeps ownership.
  virtual Exception* nested() const = 0;
  // Returns a new heap copy (with its own copy of the cause), owned by the caller.
  virtual Exception* clone() const = 0;

 private:
  std::string title;
};

}  // namespace tarn::runtime

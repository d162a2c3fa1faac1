#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

// The one exception family of the data object model (global namespace). Raising sites use
// SDO_THROW; operations that want their place on record use SDO_CATCH_LOCATE.
//
//   SDO_THROW(SDOTypeNotFoundException, SDO_QUOTED("getType"), "Type not found :", uri, " ", name);
//     builds the description by appending the pieces directly (const char* - null appends
//     nothing -, std::string, string_view, char, or an integer in decimal), constructs the
//     exception, records __FILE__/__LINE__ and the function text as the origin and throws it.
//     The function text is stored as given: SDO_QUOTED("getType") stores "getType" with a
//     double quote before and after it; a bare literal ("getType") stores the bare name.
//
//   try { ... } SDO_CATCH_LOCATE(SDO_QUOTED("getSDOValue"))
//     catches SDORuntimeException&, appends a history entry (this file, line, function text)
//     and rethrows the same object.

// Abstract interface of the family: class name, severity, description, origin and history.
class SDORuntimeException : public std::exception {
 public:
  ~SDORuntimeException() override = default;
  // Returns the description.
  const char* what() const noexcept override = 0;
  // Returns the name of the concrete class, e.g. "SDOTypeNotFoundException".
  virtual const char* getClassName() const = 0;
  // Returns the severity (1 for everything the model raises).
  virtual int getSeverity() const = 0;
  // Returns the description.
  virtual const char* getMessageText() const = 0;
  // Return the origin's source file, line and function text (null, 0, null when unset).
  virtual const char* getFileName() const = 0;
  virtual int getLineNumber() const = 0;
  virtual const char* getFunctionName() const = 0;
  virtual void setSeverity(int severity) = 0;
  // Replaces the description with a copy of `messageText`.
  virtual void setMessageText(const char* messageText) = 0;
  // Sets the origin once; does nothing when an origin is already recorded.
  virtual void setExceptionLocation(const char* file, int line, const char* function) = 0;
  // Appends a history entry; at five entries (origin plus four) further calls do nothing.
  virtual void setLocation(const char* file, int line, const char* function) = 0;
  // Does nothing.
  virtual void trace(int level) = 0;
  // Writes the seven-line report (then one line per history entry); returns `os`.
  virtual std::ostream& printSelf(std::ostream& os) const = 0;
};

// Holds the data of every exception of the family and implements all its operations.
class SDORuntimeExceptionImpl : public SDORuntimeException {
 public:
  static constexpr int MaxLocations = 5;

  // Copies both texts; no origin yet.
  SDORuntimeExceptionImpl(const char* className, int severity, const char* messageText);
  // Deep copy: class name, severity, description and every location entry in use.
  SDORuntimeExceptionImpl(const SDORuntimeExceptionImpl& other);
  SDORuntimeExceptionImpl& operator=(const SDORuntimeExceptionImpl& other);
  ~SDORuntimeExceptionImpl() override;

  const char* what() const noexcept override;
  const char* getClassName() const override;
  int getSeverity() const override;
  const char* getMessageText() const override;
  const char* getFileName() const override;
  int getLineNumber() const override;
  const char* getFunctionName() const override;
  void setSeverity(int severity) override;
  void setMessageText(const char* messageText) override;
  void setExceptionLocation(const char* file, int line, const char* function) override;
  void setLocation(const char* file, int line, const char* function) override;
  void trace(int level) override;
  std::ostream& printSelf(std::ostream& os) const override;

  // Number of location entries in use (0 to 5); entry 0 is the origin.
  int getLocationCount() const;
  // Entry i's file, line and function text; null, 0, null for an entry not in use.
  const char* getLocationFile(int i) const;
  int getLocationLine(int i) const;
  const char* getLocationFunction(int i) const;

 private:
  struct Location {
    std::unique_ptr<char[]> file;
    int32_t line = 0;
    std::unique_ptr<char[]> function;
  };

  std::unique_ptr<char[]> className;
  int32_t severity;
  std::unique_ptr<char[]> messageText;
  Location locations[MaxLocations];
  int32_t locationCount = 0;
};

// The seven concrete classes: each passes its own name and severity 1 with the description.

// Arguments the model refuses (empty names, properties on data types, impossible bases).
class SDOIllegalArgumentException : public SDORuntimeExceptionImpl {
 public:
  explicit SDOIllegalArgumentException(const char* messageText);
};

// Operations not allowed now or not provided.
class SDOUnsupportedOperationException : public SDORuntimeExceptionImpl {
 public:
  explicit SDOUnsupportedOperationException(const char* messageText);
};

// A type named by URI and name that the factory does not hold.
class SDOTypeNotFoundException : public SDORuntimeExceptionImpl {
 public:
  explicit SDOTypeNotFoundException(const char* messageText);
};

// A property name or index that a type does not have.
class SDOPropertyNotFoundException : public SDORuntimeExceptionImpl {
 public:
  explicit SDOPropertyNotFoundException(const char* messageText);
};

// A value that cannot be read or written as the requested kind.
class SDOInvalidConversionException : public SDORuntimeExceptionImpl {
 public:
  explicit SDOInvalidConversionException(const char* messageText);
};

// A path that does not lead to a property or object.
class SDOPathNotFoundException : public SDORuntimeExceptionImpl {
 public:
  explicit SDOPathNotFoundException(const char* messageText);
};

// An index outside a list, a sequence or a type's properties.
class SDOIndexOutOfRangeException : public SDORuntimeExceptionImpl {
 public:
  explicit SDOIndexOutOfRangeException(const char* messageText);
};

namespace commonj::sdo::detail {

inline void appendPiece(std::string& text, const char* piece) {
  if (piece != nullptr) text += piece;
}
inline void appendPiece(std::string& text, const std::string& piece) { text += piece; }
inline void appendPiece(std::string& text, std::string_view piece) { text += piece; }
inline void appendPiece(std::string& text, char piece) { text += piece; }
template <typename T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
void appendPiece(std::string& text, T piece) {
  text += std::to_string(piece);
}

// Builds the description from `pieces`, records the origin and throws an E (by value).
template <typename E, typename... Pieces>
[[noreturn]] void raise(const char* file, int line, const char* function, const Pieces&... pieces) {
  static_assert(std::is_base_of_v<SDORuntimeExceptionImpl, E>, "not a model exception");
  std::string description;
  (appendPiece(description, pieces), ...);
  E exception(description.c_str());
  exception.setExceptionLocation(file, line, function);
  throw exception;
}

}  // namespace commonj::sdo::detail

// A function text between double-quote characters, from a string literal.
#define SDO_QUOTED(name) "\"" name "\""

// Raises ExceptionClass with the description made of the pieces; see the top of this file.
#define SDO_THROW(ExceptionClass, function, ...) \
  ::commonj::sdo::detail::raise<ExceptionClass>(__FILE__, __LINE__, function, __VA_ARGS__)

// Catch clause that adds this place to the exception's history and rethrows it.
#define SDO_CATCH_LOCATE(function)                                 \
  catch (SDORuntimeException & sdoPassingException) {              \
    sdoPassingException.setLocation(__FILE__, __LINE__, function); \
    throw;                                                         \
  }

#pragma once

#include <cstdint>
#include <string>

#include "commonj/sdo/SDODate.h"

namespace commonj::sdo {

// One primitive value of the model, tagged with its kind: a boolean, a number, a date, a
// narrow text, a byte string or a wide text (16-bit code units). Every typed read converts
// the stored kind with fixed rules and raises SDOInvalidConversionException where a
// conversion is refused (always for unset and null values, display name "No Such Type").
//
// Widths: Integer values are 32-bit (held and converted as int32_t, `long` in signatures),
// Character values and wide-text elements are 16-bit code units (`wchar_t` in signatures,
// low 16 bits kept), Double values are 64-bit doubles (`long double` in signatures).
// NOTE: on this platform int64_t is `long`, so SDOValue(int64_t) builds an Integer value;
// build a Long value from `long long` (e.g. SDOValue(static_cast<long long>(v))).
class SDOValue {
 public:
  enum ValueKind : int32_t {
    UnsetKind = -2,
    NullKind = -1,
    BooleanKind = 0,
    ByteKind = 1,
    CharacterKind = 2,
    ShortKind = 3,
    IntegerKind = 4,
    LongKind = 5,
    FloatKind = 6,
    DoubleKind = 7,
    DateKind = 8,
    CStringKind = 9,
    ByteArrayKind = 10,
    StringKind = 11
  };

  // The stored value; texts, bytes and wide texts are owned by the SDOValue (the pointers
  // point into the value itself and stay valid until it changes or goes).
  union Data {
    bool boolValue;
    signed char byteValue;
    uint16_t charValue;
    int16_t shortValue;
    int32_t integerValue;
    int64_t longValue;
    float floatValue;
    double doubleValue;
    int32_t dateValue;
    std::string* textValue;     // CStringKind and ByteArrayKind
    std::u16string* wideValue;  // StringKind (code units; c_str() is 0-terminated)
  };

  // Shared constants of kind NullKind and UnsetKind.
  static const SDOValue nullValue;
  static const SDOValue unsetValue;

  // An unset value.
  SDOValue();
  // An empty value of `kind` (zero number, empty text).
  explicit SDOValue(ValueKind kind);
  SDOValue(bool value);
  SDOValue(char value);
  // Keeps the low 16 bits.
  SDOValue(wchar_t value);
  SDOValue(short value);
  // Integer kind: keeps the low 32 bits.
  SDOValue(long value);
  // Long kind (64-bit).
  SDOValue(long long value);
  SDOValue(float value);
  // Double kind, stored as a 64-bit double.
  SDOValue(long double value);
  SDOValue(const SDODate& value);
  // Narrow text (CStringKind), copied.
  SDOValue(const std::string& value);
  // Narrow text (CStringKind), copied; null gives the empty text.
  SDOValue(const char* value);
  // Byte string (ByteArrayKind): copies exactly `length` bytes (none when `bytes` is null).
  SDOValue(const char* bytes, unsigned int length);
  // Wide text (StringKind): copies the low 16 bits of `length` characters (none when null).
  SDOValue(const wchar_t* text, unsigned int length);
  // Deep copy; the copy's text cache starts empty.
  SDOValue(const SDOValue& other);
  // Replaces the value with a deep copy of `other` (self-assignment does nothing).
  SDOValue& operator=(const SDOValue& other);
  virtual ~SDOValue();

  ValueKind getKind() const { return kind; }
  // True unless the value is unset.
  bool isSet() const { return kind != UnsetKind; }
  // True for a null value.
  bool isNull() const { return kind == NullKind; }
  // Display name of the kind ("Boolean" ... "String"; "No Such Type" outside 0 to 11).
  const char* getKindName() const { return kindName(kind); }
  static const char* kindName(int kind);
  // Raw stored value (for the converter).
  const Data& getData() const { return value; }

  // Typed reads; each raises SDOInvalidConversionException when the kind cannot be read so.
  bool getBoolean() const;
  char getByte() const;
  // Returns a 16-bit code unit.
  wchar_t getCharacter() const;
  short getShort() const;
  // Returns a value in the 32-bit range.
  long getInteger() const;
  int64_t getLong() const;
  float getFloat() const;
  // Returns a 64-bit double's value.
  long double getDouble() const;
  SDODate getDate() const;
  // Write at most `max` elements, no terminating zero, and return the number written; for
  // texts and bytes, max 0 (or a null buffer) writes nothing and returns the full length.
  unsigned int getString(wchar_t* buffer, unsigned int max) const;
  unsigned int getBytes(char* buffer, unsigned int max) const;
  // Returns the value as narrow text, owned by this value and valid until the next
  // getCString() on it or its destruction.
  const char* getCString() const;

 private:
  // The text, bytes or wide text of kinds 9 to 11 live here rather than in a separate
  // allocation: one allocation less per value, and a reader reaches the characters (short
  // texts sit in the string itself) without another dependent fetch. Which member is alive
  // follows `kind`; constructors, copyFrom and release manage it.
  union TextStorage {
    TextStorage() {}
    ~TextStorage() {}
    std::string text;
    std::u16string wide;
  };

  // Starts the narrow text or byte string of kinds 9 and 10 (kind unset before).
  template <typename... Args>
  void emplaceText(Args&&... args);
  // Starts the wide text of kind 11 (kind unset before).
  template <typename... Args>
  void emplaceWide(Args&&... args);
  void copyFrom(const SDOValue& other);
  void release();

  Data value;
  ValueKind kind;
  mutable std::string* textCache = nullptr;
  TextStorage storage;
};

}  // namespace commonj::sdo

#ifndef COMMONJ_SDO_PROPERTY_H
#define COMMONJ_SDO_PROPERTY_H

#include <cstdint>
#include <string>

#include "commonj/sdo/SDODate.h"
#include "commonj/sdo/Type.h"

namespace commonj::sdo {

// The interface of a property, in vtable order after the destructor. TAIL is `= 0` for the
// interface and `override` for its implementation.
//
// Defaults: every setDefault converts the value into the representation of the property's
// type and throws SDOInvalidConversionException when that type refuses the value kind. The
// 64-bit integer form takes `long long` because `int64_t` and `long` are one type on LP64
// platforms; `long` is the 32-bit Integer form.
#define SDO_PROPERTY_INTERFACE(TAIL)                                                        \
  /* The property's name; owned by the property. */                                         \
  virtual const char* getName() const TAIL;                                                 \
  /* Alias number index; the name itself at or beyond the alias count. */                   \
  virtual const char* getAlias(unsigned int index = 0) const TAIL;                          \
  virtual unsigned int getAliasCount() const TAIL;                                          \
  virtual const Type& getType() const TAIL;                                                 \
  virtual Type::Types getTypeEnum() const TAIL;                                             \
  /* True for many-valued properties and for every property whose type is a list type. */   \
  virtual bool isMany() const TAIL;                                                         \
  virtual bool isContainment() const TAIL;                                                  \
  virtual bool isReference() const TAIL;                                                    \
  virtual const Type& getContainingType() const TAIL;                                       \
  virtual bool isReadOnly() const TAIL;                                                     \
  /* The opposite property, or null. */                                                     \
  virtual const Property* getOpposite() const TAIL;                                         \
  virtual bool isDefaulted() const TAIL;                                                    \
  virtual void setDefault(const std::string& bytes, unsigned int length) TAIL;              \
  virtual void setDefault(const char* bytes, unsigned int length) TAIL;                     \
  virtual void setDefault(const wchar_t* text, unsigned int length) TAIL;                   \
  virtual void setDefault(const SDODate date) TAIL;                                         \
  virtual void setDefault(long double value) TAIL;                                          \
  virtual void setDefault(float value) TAIL;                                                \
  virtual void setDefault(long long value) TAIL;                                            \
  virtual void setDefault(long value) TAIL;                                                 \
  virtual void setDefault(short value) TAIL;                                                \
  virtual void setDefault(const std::string& text) TAIL;                                    \
  virtual void setDefault(const char* text) TAIL;                                           \
  virtual void setDefault(wchar_t value) TAIL;                                              \
  virtual void setDefault(char value) TAIL;                                                 \
  virtual void setDefault(bool value) TAIL;                                                 \
  /* Copy the default into buffer (at most max elements, no terminator) and return the */   \
  /* count; with a null buffer, max 0 or no default: none written, the default's length. */ \
  virtual unsigned int getStringDefault(wchar_t* buffer, unsigned int max) const TAIL;      \
  virtual unsigned int getBytesDefault(std::string& buffer, unsigned int max) const TAIL;   \
  virtual unsigned int getBytesDefault(char* buffer, unsigned int max) const TAIL;          \
  /* The default read as each kind; the zero value of the kind when no default is set. */   \
  virtual bool getBooleanDefault() const TAIL;                                              \
  virtual char getByteDefault() const TAIL;                                                 \
  virtual wchar_t getCharacterDefault() const TAIL;                                         \
  virtual short getShortDefault() const TAIL;                                               \
  virtual long getIntegerDefault() const TAIL;                                              \
  virtual int64_t getLongDefault() const TAIL;                                              \
  virtual float getFloatDefault() const TAIL;                                               \
  virtual long double getDoubleDefault() const TAIL;                                        \
  virtual const SDODate getDateDefault() const TAIL;                                        \
  /* The default as text, owned by the property; valid until the next call. */              \
  virtual const char* getCStringDefault() const TAIL;                                       \
  /* The length reported when the default was stored. */                                    \
  virtual unsigned int getDefaultLength() const TAIL;

// A property of a type: name, type, containing type, flags, aliases and a default value.
// Properties belong to the type that defines them.
class Property {
 public:
  virtual ~Property();

  SDO_PROPERTY_INTERFACE(= 0)
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_PROPERTY_H

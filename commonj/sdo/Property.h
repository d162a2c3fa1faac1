#ifndef COMMONJ_SDO_PROPERTY_H
#define COMMONJ_SDO_PROPERTY_H

#include <cstdint>
#include <string>

#include "commonj/sdo/SDODate.h"
#include "commonj/sdo/Type.h"

namespace commonj::sdo {

// A property of a type: name, type, containing type, flags, aliases and a default value.
// Properties belong to the type that defines them. The order of the operations is the vtable
// layout: keep it.
//
// Defaults: every setDefault converts the value into the representation of the property's
// type and throws SDOInvalidConversionException when that type refuses the value kind. The
// 64-bit integer form takes `long long` because `int64_t` and `long` are one type on LP64
// platforms; `long` is the 32-bit Integer form.
class Property {
 public:
  virtual ~Property();

  // The property's name; owned by the property.
  virtual const char* getName() const = 0;

  // Alias number index; the name itself at or beyond the alias count.
  virtual const char* getAlias(unsigned int index = 0) const = 0;
  virtual unsigned int getAliasCount() const = 0;
  virtual const Type& getType() const = 0;
  virtual Type::Types getTypeEnum() const = 0;

  // True for many-valued properties and for every property whose type is a list type.
  virtual bool isMany() const = 0;
  virtual bool isContainment() const = 0;
  virtual bool isReference() const = 0;
  virtual const Type& getContainingType() const = 0;
  virtual bool isReadOnly() const = 0;

  // The opposite property, or null.
  virtual const Property* getOpposite() const = 0;
  virtual bool isDefaulted() const = 0;
  virtual void setDefault(const std::string& bytes, unsigned int length) = 0;
  virtual void setDefault(const char* bytes, unsigned int length) = 0;
  virtual void setDefault(const wchar_t* text, unsigned int length) = 0;
  virtual void setDefault(const SDODate date) = 0;
  virtual void setDefault(long double value) = 0;
  virtual void setDefault(float value) = 0;
  virtual void setDefault(long long value) = 0;
  virtual void setDefault(long value) = 0;
  virtual void setDefault(short value) = 0;
  virtual void setDefault(const std::string& text) = 0;
  virtual void setDefault(const char* text) = 0;
  virtual void setDefault(wchar_t value) = 0;
  virtual void setDefault(char value) = 0;
  virtual void setDefault(bool value) = 0;

  // Copy the default into buffer (at most max elements, no terminator) and return the
  // count; with a null buffer, max 0 or no default: none written, the default's length.
  virtual unsigned int getStringDefault(wchar_t* buffer, unsigned int max) const = 0;
  virtual unsigned int getBytesDefault(std::string& buffer, unsigned int max) const = 0;
  virtual unsigned int getBytesDefault(char* buffer, unsigned int max) const = 0;

  // The default read as each kind; the zero value of the kind when no default is set.
  virtual bool getBooleanDefault() const = 0;
  virtual char getByteDefault() const = 0;
  virtual wchar_t getCharacterDefault() const = 0;
  virtual short getShortDefault() const = 0;
  virtual long getIntegerDefault() const = 0;
  virtual int64_t getLongDefault() const = 0;
  virtual float getFloatDefault() const = 0;
  virtual long double getDoubleDefault() const = 0;
  virtual const SDODate getDateDefault() const = 0;

  // The default as text, owned by the property; valid until the next call.
  virtual const char* getCStringDefault() const = 0;

  // The length reported when the default was stored.
  virtual unsigned int getDefaultLength() const = 0;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_PROPERTY_H

#ifndef COMMONJ_SDO_PROPERTYIMPL_H
#define COMMONJ_SDO_PROPERTYIMPL_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "commonj/sdo/DASProperty.h"
#include "commonj/sdo/RefCountingPointer.h"
#include "commonj/sdo/SDOString.h"
#include "commonj/sdo/Substitution.h"

namespace commonj::sdo {

class DataFactoryImpl;
class TypeImpl;

// The one implementation of Property. A property owns its name, aliases, substitutions and
// default value (a value buffer in the representation of its type, see TypeImpl); it does
// not own its types.
class PropertyImpl final : public DASProperty {
 public:
  // reference = not containment and the type is a data object type; no default, no opposite.
  PropertyImpl(const TypeImpl& containingType, const char* name, const TypeImpl& type, bool isMany,
               bool isReadOnly, bool isContainment);
  // Copies name, types and flags; defaults, aliases, substitutions and DAS values are not
  // copied.
  PropertyImpl(const PropertyImpl& other);
  PropertyImpl& operator=(const PropertyImpl&) = delete;
  ~PropertyImpl() override;

  const char* getName() const override;

  const char* getAlias(unsigned int index = 0) const override;
  unsigned int getAliasCount() const override;
  const Type& getType() const override;
  Type::Types getTypeEnum() const override;

  bool isMany() const override;
  bool isContainment() const override;
  bool isReference() const override;
  const Type& getContainingType() const override;
  bool isReadOnly() const override;

  const Property* getOpposite() const override;
  bool isDefaulted() const override;
  void setDefault(const std::string& bytes, unsigned int length) override;
  void setDefault(const char* bytes, unsigned int length) override;
  void setDefault(const wchar_t* text, unsigned int length) override;
  void setDefault(const SDODate date) override;
  void setDefault(long double value) override;
  void setDefault(float value) override;
  void setDefault(long long value) override;
  void setDefault(long value) override;
  void setDefault(short value) override;
  void setDefault(const std::string& text) override;
  void setDefault(const char* text) override;
  void setDefault(wchar_t value) override;
  void setDefault(char value) override;
  void setDefault(bool value) override;

  unsigned int getStringDefault(wchar_t* buffer, unsigned int max) const override;
  unsigned int getBytesDefault(std::string& buffer, unsigned int max) const override;
  unsigned int getBytesDefault(char* buffer, unsigned int max) const override;

  bool getBooleanDefault() const override;
  char getByteDefault() const override;
  wchar_t getCharacterDefault() const override;
  short getShortDefault() const override;
  long getIntegerDefault() const override;
  int64_t getLongDefault() const override;
  float getFloatDefault() const override;
  long double getDoubleDefault() const override;
  const SDODate getDateDefault() const override;

  const char* getCStringDefault() const override;

  unsigned int getDefaultLength() const override;

  // Turning containment on is ignored when the property's type is a data type; otherwise the
  // flag is stored and isReference() recomputed.
  virtual void setContainment(bool isContainment);
  virtual void setAlias(const std::string& alias);
  virtual void setAlias(const char* alias);
  // The type of substitution number index (null at or beyond the count) or of the first
  // substitution named name (null when none).
  virtual const Type* getSubstitutionType(unsigned int index) const;
  virtual const Type* getSubstitutionType(const char* name) const;
  virtual unsigned int getSubstitutionCount() const;
  // Throws SDOIndexOutOfRangeException at or beyond the count.
  virtual const char* getSubstitutionName(unsigned int index) const;
  // Appends a substitution whose type is factory's own type of type's URI and name (null
  // when the factory has none).
  virtual void setSubstitution(DataFactoryPtr factory, const char* name, const Type& type);
  virtual const TypeImpl& getTypeImpl() const;
  virtual void setOpposite(const Property* opposite);

  // setSubstitution for a factory that is not (or not yet) held by a counted pointer.
  void setSubstitution(const DataFactoryImpl& factory, const char* name, const Type& type);
  // True when name equals the property's name, one of its substitution names or aliases.
  bool answersTo(std::string_view name) const;

 private:
  // Stores a default converted by setter (a TypeImpl value-buffer setter call).
  template <typename Setter>
  void storeDefault(Setter setter);

  bool readOnly;
  bool containment;
  bool reference;
  bool many;
  bool defaulted = false;
  const TypeImpl* type;
  const TypeImpl* containingType;
  const Property* opposite = nullptr;
  std::string name;
  mutable char* defaultText = nullptr;
  void* defaultValue = nullptr;
  uint32_t defaultLength = 0;
  std::vector<std::string> aliases;
  std::vector<Substitution> substitutions;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_PROPERTYIMPL_H

#ifndef COMMONJ_SDO_TYPE_H
#define COMMONJ_SDO_TYPE_H

#include <string>
#include <vector>

#include "commonj/sdo/PropertyList.h"

namespace commonj::sdo {

class Property;
class PropertyImpl;

// The properties of a type in index order: inherited ones first, then the type's own.
using PropertyImplList = std::vector<PropertyImpl*>;

// A type of the data object model: URI, name, flags, optional base type, aliases and an
// ordered property list. Types are created and owned by their DataFactory. The order of the
// operations is the vtable layout: keep it.
class Type {
 public:
  // The type enumeration; 1 to 14 are the primitive types.
  enum Types {
    OtherTypes = 0,
    BigDecimalType,
    BigIntegerType,
    BooleanType,
    ByteType,
    BytesType,
    CharacterType,
    DateType,
    DoubleType,
    FloatType,
    IntegerType,
    LongType,
    ShortType,
    StringType,
    UriType,
    DataObjectType,
    ChangeSummaryType,
    TextType,
    OpenDataObjectType
  };

  virtual ~Type();

  // The type's name; owned by the type.
  virtual const char* getName() const = 0;

  // Alias number index; the name itself when index is at or beyond the alias count.
  virtual const char* getAlias(unsigned int index = 0) const = 0;
  virtual unsigned int getAliasCount() const = 0;

  // The base type, or null.
  virtual const Type* getBaseType() const = 0;

  // The namespace URI; an empty text when the type was created without one.
  virtual const char* getURI() const = 0;

  // A new list holding a copy of the property pointers, in index order.
  virtual PropertyList getProperties() const = 0;

  // The type's own property list, by reference.
  virtual const PropertyImplList& getPropertyListReference() const = 0;

  // Property by index. Throws SDOPropertyNotFoundException past the end.
  virtual const Property& getProperty(unsigned int index) const = 0;

  // Property by name, alias, substitution name or "a/b" path. Throws
  // SDOPropertyNotFoundException when nothing matches.
  virtual const Property& getProperty(const std::string& name) const = 0;
  virtual const Property& getProperty(const char* name) const = 0;

  // Index of the first property whose plain name equals name (no aliases). Throws
  // SDOPropertyNotFoundException when there is none.
  virtual unsigned int getPropertyIndex(const std::string& name) const = 0;
  virtual unsigned int getPropertyIndex(const char* name) const = 0;
  virtual bool isDataObjectType() const = 0;
  virtual bool isSequencedType() const = 0;
  virtual bool isOpenType() const = 0;
  virtual bool isAbstractType() const = 0;
  virtual bool isDataType() const = 0;
  virtual bool isChangeSummaryType() const = 0;
  virtual Types getTypeEnum() const = 0;

  // True when both URI and name texts are equal.
  virtual bool equals(const Type& other) const = 0;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_TYPE_H

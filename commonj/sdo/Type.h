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

// The read interface of a type, in vtable order after the destructor. TAIL is `= 0` for the
// interface and `override` for its implementation.
#define SDO_TYPE_INTERFACE(TAIL)                                                        \
  /* The type's name; owned by the type. */                                             \
  virtual const char* getName() const TAIL;                                             \
  /* Alias number index; the name itself when index is at or beyond the alias count. */ \
  virtual const char* getAlias(unsigned int index = 0) const TAIL;                      \
  virtual unsigned int getAliasCount() const TAIL;                                      \
  /* The base type, or null. */                                                         \
  virtual const Type* getBaseType() const TAIL;                                         \
  /* The namespace URI; an empty text when the type was created without one. */         \
  virtual const char* getURI() const TAIL;                                              \
  /* A new list holding a copy of the property pointers, in index order. */             \
  virtual PropertyList getProperties() const TAIL;                                      \
  /* The type's own property list, by reference. */                                     \
  virtual const PropertyImplList& getPropertyListReference() const TAIL;                \
  /* Property by index. Throws SDOPropertyNotFoundException past the end. */            \
  virtual const Property& getProperty(unsigned int index) const TAIL;                   \
  /* Property by name, alias, substitution name or "a/b" path. Throws */                \
  /* SDOPropertyNotFoundException when nothing matches. */                              \
  virtual const Property& getProperty(const std::string& name) const TAIL;              \
  virtual const Property& getProperty(const char* name) const TAIL;                     \
  /* Index of the first property whose plain name equals name (no aliases). Throws */   \
  /* SDOPropertyNotFoundException when there is none. */                                \
  virtual unsigned int getPropertyIndex(const std::string& name) const TAIL;            \
  virtual unsigned int getPropertyIndex(const char* name) const TAIL;                   \
  virtual bool isDataObjectType() const TAIL;                                           \
  virtual bool isSequencedType() const TAIL;                                            \
  virtual bool isOpenType() const TAIL;                                                 \
  virtual bool isAbstractType() const TAIL;                                             \
  virtual bool isDataType() const TAIL;                                                 \
  virtual bool isChangeSummaryType() const TAIL;                                        \
  virtual Types getTypeEnum() const TAIL;                                               \
  /* True when both URI and name texts are equal. */                                    \
  virtual bool equals(const Type& other) const TAIL;

// A type of the data object model: URI, name, flags, optional base type, aliases and an
// ordered property list. Types are created and owned by their DataFactory.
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

  SDO_TYPE_INTERFACE(= 0)
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_TYPE_H

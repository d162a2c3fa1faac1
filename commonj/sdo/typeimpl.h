#ifndef COMMONJ_SDO_TYPEIMPL_H
#define COMMONJ_SDO_TYPEIMPL_H

#include <cstdint>
#include <string>
#include <vector>

#include "commonj/sdo/DASType.h"
#include "commonj/sdo/SDODate.h"
#include "commonj/sdo/SDOString.h"
#include "commonj/sdo/SDOValue.h"

namespace commonj::sdo {

class PropertyImpl;

// The one implementation of Type. Besides the metadata it fixes how values of each kind are
// kept in the representation of the type (value buffers) and read back:
//
//   text types (BigDecimal, BigInteger, String, URI): 16-bit characters plus a 0 character,
//     length = number of characters;
//   Bytes: the bytes plus a 0 byte, length = number of bytes;
//   Boolean, Byte, Character, Date, Integer, Short: one int32_t, length 4;
//   Long: int64_t, length 8; Float: float, length 4; Double: double, length 8.
//
// A buffer is a heap block owned by whoever holds it (a property default, a change-summary
// record); setters replace *buffer (freeing the old block) and return the new length, and a
// refused setter leaves *buffer unchanged. Free a buffer with releaseBuffer. Refusals throw
// SDOInvalidConversionException whose description ends with this type's name.
//
// Ownership: the factory owns every TypeImpl; a TypeImpl owns its own properties (the last
// getOwnPropertyCount() entries of its list), never the inherited ones.
class TypeImpl final : public DASType {
 public:
  // Copies both texts (a null URI becomes ""). In URI "commonj.sdo" a name of the type
  // enumeration gives that enumerator, and the primitive names make a data type whatever
  // isDataType says; every other type is a DataObjectType.
  TypeImpl(const char* uri, const char* name, bool isSequenced = false, bool isOpen = false,
           bool isAbstract = false, bool isDataType = false, bool isFromList = false);
  TypeImpl(const TypeImpl&) = delete;
  TypeImpl& operator=(const TypeImpl&) = delete;
  // Deletes the type's own properties.
  ~TypeImpl() override;

  const char* getName() const override;

  const char* getAlias(unsigned int index = 0) const override;
  unsigned int getAliasCount() const override;

  const Type* getBaseType() const override;

  const char* getURI() const override;

  PropertyList getProperties() const override;

  const PropertyImplList& getPropertyListReference() const override;

  const Property& getProperty(unsigned int index) const override;

  const Property& getProperty(const std::string& name) const override;
  const Property& getProperty(const char* name) const override;

  unsigned int getPropertyIndex(const std::string& name) const override;
  unsigned int getPropertyIndex(const char* name) const override;
  bool isDataObjectType() const override;
  bool isSequencedType() const override;
  bool isOpenType() const override;
  bool isAbstractType() const override;
  bool isDataType() const override;
  bool isChangeSummaryType() const override;
  Types getTypeEnum() const override;

  bool equals(const Type& other) const override;

  void setOpen(bool isOpen) override;
  void setSequenced(bool isSequenced) override;

  void setBaseType(const Type* base, bool isRestriction = false) override;
  // Appends a copy of alias.
  virtual void setAlias(const char* alias);
  // True for list types: every property of a list type reports many-valued.
  virtual bool isFromList() const;

  // Appends a new property unless one of that exact name exists (then nothing changes).
  void addProperty(const char* name, const TypeImpl& type, bool isMany, bool isReadOnly,
                   bool isContainment);
  // Property by name, substitution name or alias; "a/b" names property b of a's type and a
  // trailing ".x" or "[x]" on a step is ignored. Null when nothing matches.
  PropertyImpl* getPropertyImpl(const SDOString& name) const;
  // Property by index, or null at or beyond the count.
  PropertyImpl* getPropertyImpl(unsigned int index) const;
  // The property whose name equals name exactly (no aliases, no paths), or null.
  PropertyImpl* findPropertyByName(const char* name) const;
  // Number of properties (inherited ones included).
  unsigned int getPropertyCount() const { return static_cast<unsigned int>(properties.size()); }
  // Number of properties defined on this type itself.
  unsigned int getOwnPropertyCount() const { return static_cast<unsigned int>(ownPropertyCount); }

  void setChangeSummaryType();
  // True once the property list is complete; no property may be added then.
  bool isInitialised() const { return initialised; }
  bool isRestriction() const { return restriction; }

  // Completion steps run by the factory. initCompoundProperties merges the base type's
  // properties (throws SDOUnsupportedOperationException on a circular base chain or a data
  // type with properties); validateChangeSummary checks that a change-summary type reaches
  // no other change-summary type (throws SDOUnsupportedOperationException); resolve does
  // that walk, visiting each type once.
  void initCompoundProperties();
  void validateChangeSummary();
  void resolve() const;

  // Frees a value buffer and sets it to null.
  static void releaseBuffer(void** buffer);

  // Value-buffer setters: convert the value for this type, replace *buffer, return the length.
  unsigned int setBoolean(void** buffer, bool value) const;
  unsigned int setByte(void** buffer, char value) const;
  unsigned int setCharacter(void** buffer, wchar_t value) const;
  unsigned int setShort(void** buffer, short value) const;
  unsigned int setInteger(void** buffer, long value) const;
  unsigned int setLongLong(void** buffer, int64_t value) const;
  unsigned int setFloat(void** buffer, float value) const;
  unsigned int setLongDouble(void** buffer, long double value) const;
  unsigned int setDate(void** buffer, const SDODate value) const;
  // Narrow text; a null text counts as empty.
  unsigned int setString(void** buffer, const char* value) const;
  unsigned int setString(void** buffer, const SDOString& value) const;
  // Wide text of n characters (16-bit code units).
  unsigned int setString(void** buffer, const wchar_t* value, unsigned int n) const;
  // n bytes (the string form takes at most the string's size).
  unsigned int setBytes(void** buffer, const char* value, unsigned int n) const;
  unsigned int setBytes(void** buffer, const SDOString& value, unsigned int n) const;

  // Value-buffer getters: read a buffer of this type's representation (length as reported by
  // its setter). A null buffer gives false, 0, 0.0 or date 0.
  bool getBoolean(const void* value, unsigned int length) const;
  char getByte(const void* value, unsigned int length) const;
  wchar_t getCharacter(const void* value, unsigned int length) const;
  short getShort(const void* value, unsigned int length) const;
  long getInteger(const void* value, unsigned int length) const;
  int64_t getLongLong(const void* value, unsigned int length) const;
  float getFloat(const void* value, unsigned int length) const;
  long double getLongDouble(const void* value, unsigned int length) const;
  const SDODate getDate(const void* value, unsigned int length) const;
  // Write at most max elements (no terminator) and return the number written; a null buffer
  // writes nothing and returns 0.
  unsigned int getString(const void* value, unsigned int length, wchar_t* out,
                         unsigned int max) const;
  unsigned int getBytes(const void* value, unsigned int length, char* out, unsigned int max) const;
  // Replaces out's content.
  unsigned int getBytes(const void* value, unsigned int length, std::string& out,
                        unsigned int max) const;
  // Allocates a new zero-terminated text (new[]; the caller delete[]s it), stores it in *out
  // and returns it.
  const char* getCString(const void* value, unsigned int length, char** out) const;

  // Readers of a holder's SDOValue for primitive types (getDate: Boolean to String); other
  // types throw SDOInvalidConversionException, as do refused conversions of the value.
  bool getBoolean(const SDOValue& value) const;
  char getByte(const SDOValue& value) const;
  wchar_t getCharacter(const SDOValue& value) const;
  short getShort(const SDOValue& value) const;
  long getInteger(const SDOValue& value) const;
  int64_t getLong(const SDOValue& value) const;
  float getFloat(const SDOValue& value) const;
  long double getDouble(const SDOValue& value) const;
  const SDODate getDate(const SDOValue& value) const;
  unsigned int getString(const SDOValue& value, wchar_t* out, unsigned int max) const;
  unsigned int getBytes(const SDOValue& value, char* out, unsigned int max) const;
  // Text owned by value (valid until its next getCString).
  const char* getCString(const SDOValue& value) const;

 private:
  bool isPrimitive() const;
  bool hasAncestor(const TypeImpl* candidate) const;

  bool changeSummaryType = false;
  bool fromList;
  std::string name;
  std::string uri;
  bool dataType;
  bool sequenced;
  bool open;
  bool abstractType;
  bool initialised = false;
  bool resolving = false;
  int32_t typeEnum;
  std::vector<std::string> aliases;
  PropertyImplList properties;
  TypeImpl* baseType = nullptr;
  bool restriction = false;
  int32_t ownPropertyCount = 0;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_TYPEIMPL_H

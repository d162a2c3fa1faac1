/*
 * Declares the base of a sequence that turns the index and name overloads of every insert and add
 * family into calls on the Property overload. Each overload finds its property through the two
 * pure virtual look-ups, ownerProperty and namedProperty, and then calls the Property form. The
 * derived sequence supplies both look-ups and the Property forms. Name look-ups carry a Definer,
 * so an open owner can gain a property shaped by the value before the forwarding call runs. The
 * using-declarations keep the interface's own overloads visible, since same-named declarations
 * here would otherwise hide them.
 */
#ifndef COMMONJ_SDO_SEQUENCEFORMS_H
#define COMMONJ_SDO_SEQUENCEFORMS_H

#include <cstdint>
#include <functional>

#include "commonj/sdo/RefCountingObject.h"
#include "commonj/sdo/SDOString.h"
#include "commonj/sdo/SDOValue.h"
#include "commonj/sdo/Sequence.h"

namespace commonj::sdo {

// The type is used only by reference in Definer, so a forward declaration is enough.
class DataObjectImpl;

// The insert and add forms of the sequence that only find the property and forward to the
// Property form: by the owner's property index, and by name (defining an open property for the
// value on an open owner). The sequence implements the Property forms and the two look-ups.
class SequenceForms : public RefCountingObjectImpl<Sequence> {
 public:
  // Defines an open property of that name on the owner for the value at hand; null when the
  // value defines none.
  using Definer = std::function<const Property*(DataObjectImpl& owner, const SDOString& name)>;

  // The owner's property at propertyIndex; without an owner, SDOUnsupportedOperationException
  // with the function text given.
  virtual const Property& ownerProperty(unsigned int propertyIndex, const char* function) = 0;
  // The owner's property of that name; on an open owner an undefined name is defined by
  // define. Otherwise (and without an owner) it throws, with the function text given.
  virtual const Property& namedProperty(const char* name, const char* function,
                                        const Definer& define) = 0;

  // An index form reports a missing owner with the Insert or add function text. A name form
  // reports a missing or undefinable name with the getProperty text.
  void insertCString(unsigned int index, unsigned int propertyIndex, const char* value) override;
  void insertCString(unsigned int index, const char* propertyName, const char* value) override;
  void addCString(unsigned int propertyIndex, const char* value) override;
  void addCString(const char* propertyName, const char* value) override;

  // Boolean settings are forwarded unchanged. On an open owner, a new name is first defined
  // through the owner's defineBoolean.
  void insertBoolean(unsigned int index, unsigned int propertyIndex, bool value) override;
  void insertBoolean(unsigned int index, const char* propertyName, bool value) override;
  void addBoolean(unsigned int propertyIndex, bool value) override;
  void addBoolean(const char* propertyName, bool value) override;

  // An unknown name on an open owner gets its property from defineByte before the byte is
  // forwarded.
  void insertByte(unsigned int index, unsigned int propertyIndex, char value) override;
  void insertByte(unsigned int index, const char* propertyName, char value) override;
  void addByte(unsigned int propertyIndex, char value) override;
  void addByte(const char* propertyName, char value) override;

  // The character travels as wchar_t. An undefined name on an open owner is defined with
  // defineCharacter.
  void insertCharacter(unsigned int index, unsigned int propertyIndex, wchar_t value) override;
  void insertCharacter(unsigned int index, const char* propertyName, wchar_t value) override;
  void addCharacter(unsigned int propertyIndex, wchar_t value) override;
  void addCharacter(const char* propertyName, wchar_t value) override;

  // The wide buffer and its length are forwarded as a pair. A new open property comes from
  // defineString.
  void insertString(unsigned int index, unsigned int propertyIndex, const wchar_t* value,
                    unsigned int length) override;
  void insertString(unsigned int index, const char* propertyName, const wchar_t* value,
                    unsigned int length) override;
  void addString(unsigned int propertyIndex, const wchar_t* value, unsigned int length) override;
  void addString(const char* propertyName, const wchar_t* value, unsigned int length) override;

  // Bytes forward exactly like strings, with defineBytes for an undefined name on an open owner.
  void insertBytes(unsigned int index, unsigned int propertyIndex, const char* value,
                   unsigned int length) override;
  void insertBytes(unsigned int index, const char* propertyName, const char* value,
                   unsigned int length) override;
  void addBytes(unsigned int propertyIndex, const char* value, unsigned int length) override;
  void addBytes(const char* propertyName, const char* value, unsigned int length) override;

  // Short settings follow the same path, with defineShort for a new open property.
  void insertShort(unsigned int index, unsigned int propertyIndex, short value) override;
  void insertShort(unsigned int index, const char* propertyName, short value) override;
  void addShort(unsigned int propertyIndex, short value) override;
  void addShort(const char* propertyName, short value) override;

  // Integer values are taken as long and handed on unchanged. defineInteger supplies a new open
  // property.
  void insertInteger(unsigned int index, unsigned int propertyIndex, long value) override;
  void insertInteger(unsigned int index, const char* propertyName, long value) override;
  void addInteger(unsigned int propertyIndex, long value) override;
  void addInteger(const char* propertyName, long value) override;

  // 64-bit values forward through the same look-ups, with defineLong for a new name on an open
  // owner.
  void insertLong(unsigned int index, unsigned int propertyIndex, int64_t value) override;
  void insertLong(unsigned int index, const char* propertyName, int64_t value) override;
  void addLong(unsigned int propertyIndex, int64_t value) override;
  void addLong(const char* propertyName, int64_t value) override;

  // Float values forward unchanged. defineFloat defines a missing open property.
  void insertFloat(unsigned int index, unsigned int propertyIndex, float value) override;
  void insertFloat(unsigned int index, const char* propertyName, float value) override;
  void addFloat(unsigned int propertyIndex, float value) override;
  void addFloat(const char* propertyName, float value) override;

  // Double values arrive as long double and forward as such, with defineDouble for a new open
  // property.
  void insertDouble(unsigned int index, unsigned int propertyIndex, long double value) override;
  void insertDouble(unsigned int index, const char* propertyName, long double value) override;
  void addDouble(unsigned int propertyIndex, long double value) override;
  void addDouble(const char* propertyName, long double value) override;

  // The date is taken by const value. An undefined name on an open owner is defined through
  // defineDate.
  void insertDate(unsigned int index, unsigned int propertyIndex, const SDODate value) override;
  void insertDate(unsigned int index, const char* propertyName, const SDODate value) override;
  void addDate(unsigned int propertyIndex, const SDODate value) override;
  void addDate(const char* propertyName, const SDODate value) override;

  // A non-null object defines an open property of its own type. A null object defines none, so in
  // SequenceImpl::namedProperty an unknown name throws SDOPropertyNotFoundException even on an
  // open owner.
  void insertDataObject(unsigned int index, unsigned int propertyIndex,
                        DataObjectPtr value) override;
  void insertDataObject(unsigned int index, const char* propertyName, DataObjectPtr value) override;
  void addDataObject(unsigned int propertyIndex, DataObjectPtr value) override;
  void addDataObject(const char* propertyName, DataObjectPtr value) override;

  // The name forms, insert included, use SequenceImpl::addSDOValue as their function text. They
  // define an open property through addOpenPropertyForValue, typed after the value's kind.
  void insertSDOValue(unsigned int index, unsigned int propertyIndex,
                      const SDOValue& value) override;
  void insertSDOValue(unsigned int index, const char* propertyName, const SDOValue& value) override;
  void addSDOValue(unsigned int propertyIndex, const SDOValue& value) override;
  void addSDOValue(const char* propertyName, const SDOValue& value) override;

  // The main forms, declared by the interface, stay visible beside the forms above.
  using Sequence::addBoolean;
  using Sequence::addByte;
  using Sequence::addBytes;
  using Sequence::addCharacter;
  using Sequence::addCString;
  using Sequence::addDataObject;
  using Sequence::addDate;
  using Sequence::addDouble;
  using Sequence::addFloat;
  using Sequence::addInteger;
  using Sequence::addLong;
  using Sequence::addSDOValue;
  using Sequence::addShort;
  using Sequence::addString;
  using Sequence::insertBoolean;
  using Sequence::insertByte;
  using Sequence::insertBytes;
  using Sequence::insertCharacter;
  using Sequence::insertCString;
  using Sequence::insertDataObject;
  using Sequence::insertDate;
  using Sequence::insertDouble;
  using Sequence::insertFloat;
  using Sequence::insertInteger;
  using Sequence::insertLong;
  using Sequence::insertSDOValue;
  using Sequence::insertShort;
  using Sequence::insertString;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_SEQUENCEFORMS_H

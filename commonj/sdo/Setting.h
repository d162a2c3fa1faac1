#ifndef COMMONJ_SDO_SETTING_H
#define COMMONJ_SDO_SETTING_H

#include <cstdint>
#include <memory>

#include "commonj/sdo/RefCountingPointer.h"
#include "commonj/sdo/SDODate.h"
#include "commonj/sdo/SDOValue.h"
#include "commonj/sdo/Type.h"

namespace commonj::sdo {

class DataObject;
class Property;

// The old value of one property (or of one element of a many-valued property) as a change
// summary recorded it before the first change: unset, null, a copy of a primitive value of
// exactly the kind it had (texts, bytes, dates and wide texts byte for byte), or an object.
class Setting {
 public:
  // An unset (isSet false) or null (isNull true) old value.
  Setting(const Property& property, unsigned int listIndex, bool isSet, bool isNull);
  // A primitive old value, copied.
  Setting(const Property& property, unsigned int listIndex, const SDOValue& value);
  // An object old value. `hold` is the counted pointer that keeps it readable; it may be
  // null when something else guarantees the object's life (the summary's own object).
  Setting(const Property& property, unsigned int listIndex, DataObject* object, DataObjectPtr hold);
  Setting(const Setting&) = delete;
  Setting& operator=(const Setting&) = delete;
  virtual ~Setting();

  // Keeps a copy of the property for settings whose property may go away before the setting
  // (open properties of an instance); getProperty() then returns the copy.
  void keepProperty(std::shared_ptr<const Property> copy);

  const Property& getProperty() const;
  Type::Types getTypeEnum() const;
  // Position within the property's list (0 for a single-valued property).
  unsigned int getIndex() const;
  bool isSet() const;
  bool isNull() const;

  // The old value as each kind: converted from the copied value (SDOInvalidConversionException
  // when the kind refuses); the zero value when it was unset or null. Texts are owned by the
  // setting.
  bool getBooleanValue() const;
  char getByteValue() const;
  wchar_t getCharacterValue() const;
  unsigned int getStringValue(wchar_t* buf, unsigned int max) const;
  unsigned int getBytesValue(char* buf, unsigned int max) const;
  short getShortValue() const;
  long getIntegerValue() const;
  int64_t getLongValue() const;
  float getFloatValue() const;
  long double getDoubleValue() const;
  const SDODate getDateValue() const;
  const char* getCStringValue() const;
  // The old object (null for a primitive, unset or null value).
  DataObjectPtr getDataObjectValue() const;
  // Length of a text or byte value; 0 otherwise.
  unsigned int getLength() const;
  // The copied value itself (unset for objects, unset and null values).
  const SDOValue& getValue() const;

 private:
  bool hasValue() const { return isSetFlag && !isNullFlag; }

  bool isSetFlag;
  bool isNullFlag;
  SDOValue valueData;
  DataObject* objectValue = nullptr;
  DataObjectPtr objectHold;
  uint32_t valueLength = 0;
  const Property* property;
  std::shared_ptr<const Property> propertyCopy;
  uint32_t listIndex;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_SETTING_H

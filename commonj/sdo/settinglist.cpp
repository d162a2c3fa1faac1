/*
 * Setting holds one value of a property: the property, a list index, set and null flags, and
 * either a copied SDOValue with its length or an object pointer beside a DataObjectPtr hold. Its
 * readers return zeros or empty results when hasValue() is false. SettingList owns raw Setting
 * pointers in a vector: callers build a Setting with new and hand it over through append or
 * insert. The list then deletes it on remove, clear or its own destruction.
 */
#include "commonj/sdo/SettingList.h"

#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/Property.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/Setting.h"
#include "commonj/sdo/sequenceimpl.h"
#include "commonj/sdo/valuekinds.h"

namespace commonj::sdo {

// ---------------------------------------------------------------------------------------------
// Setting

Setting::Setting(const Property& property, unsigned int listIndex, bool isSet, bool isNull)
    : isSetFlag(isSet), isNullFlag(isNull), property(&property), listIndex(listIndex) {}

// A value setting is set and not null. valueLength records the character or byte count of text,
// byte and wide-text kinds; other kinds keep valueLength's initial value.
Setting::Setting(const Property& property, unsigned int listIndex, const SDOValue& value)
    : isSetFlag(true),
      isNullFlag(false),
      valueData(value),
      property(&property),
      listIndex(listIndex) {
  switch (value.getKind()) {
    case SDOValue::CStringKind:
    case SDOValue::ByteArrayKind:
      valueLength = static_cast<uint32_t>(value.getData().textValue->size());
      break;
    case SDOValue::StringKind:
      valueLength = static_cast<uint32_t>(value.getData().wideValue->size());
      break;
    default:
      break;
  }
}

Setting::Setting(const Property& property, unsigned int listIndex, DataObject* object,
                 DataObjectPtr hold)
    : isSetFlag(true),
      isNullFlag(false),
      objectValue(object),
      objectHold(hold),
      property(&property),
      listIndex(listIndex) {}

Setting::~Setting() = default;

// A null copy leaves the current property pointer in place. Otherwise the setting keeps the shared
// copy alive and reads its property from it from then on.
void Setting::keepProperty(std::shared_ptr<const Property> copy) {
  if (copy == nullptr) return;
  propertyCopy = std::move(copy);
  property = propertyCopy.get();
}

const Property& Setting::getProperty() const { return *property; }
Type::Types Setting::getTypeEnum() const { return property->getTypeEnum(); }
unsigned int Setting::getIndex() const { return listIndex; }
bool Setting::isSet() const { return isSetFlag; }
bool Setting::isNull() const { return isNullFlag; }
const SDOValue& Setting::getValue() const { return valueData; }
unsigned int Setting::getLength() const { return valueLength; }

// Without a value an empty pointer is returned, not one wrapping objectValue.
DataObjectPtr Setting::getDataObjectValue() const {
  return hasValue() ? DataObjectPtr(objectValue) : DataObjectPtr();
}

// An object value has no primitive copy: its reads convert the unset value and refuse.
#define SDO_SETTING_READ(Kind, T, sdoType, Arg, zero) \
  ReadResult<T> Setting::get##Kind##Value() const {   \
    if (!hasValue()) return zero;                     \
    return valueData.get##Kind();                     \
  }
SDO_READ_KINDS(SDO_SETTING_READ)
#undef SDO_SETTING_READ

unsigned int Setting::getStringValue(wchar_t* buf, unsigned int max) const {
  // Without a value nothing is written into buf and 0 is returned.
  return hasValue() ? valueData.getString(buf, max) : 0;
}
unsigned int Setting::getBytesValue(char* buf, unsigned int max) const {
  return hasValue() ? valueData.getBytes(buf, max) : 0;
}

// ---------------------------------------------------------------------------------------------
// SettingList

SettingList::SettingList() = default;

SettingList::~SettingList() { clear(); }

void SettingList::checkIndex(unsigned int index, const char* function) const {
  if (index >= settings.size()) {
    SDO_THROW(SDOIndexOutOfRangeException, function, "Invalid index :", index);
  }
}

Setting& SettingList::operator[](unsigned int index) const {
  checkIndex(index, SDO_QUOTED("SettingList::operator[]"));
  return *settings[index];
}

unsigned int SettingList::size() const { return static_cast<unsigned int>(settings.size()); }

void SettingList::append(Setting* setting) { settings.push_back(setting); }

// An index at or past the end appends: with 3 settings, index 5 inserts at position 3.
void SettingList::insert(unsigned int index, Setting* setting) {
  settings.insert(index < settings.size() ? settings.begin() + index : settings.end(), setting);
}

void SettingList::remove(unsigned int index) {
  checkIndex(index, SDO_QUOTED("SettingList::remove"));
  // The Setting is deleted before its pointer is erased, since the list owns it.
  delete settings[index];
  settings.erase(settings.begin() + index);
}

void SettingList::clear() {
  // Swapping first leaves the list empty while the old settings are deleted, so nothing deleted
  // can still be reached through it.
  std::vector<Setting*> old;
  old.swap(settings);
  for (Setting* setting : old) delete setting;
}

}  // namespace commonj::sdo

#ifndef COMMONJ_SDO_SETTINGLIST_H
#define COMMONJ_SDO_SETTINGLIST_H

#include <vector>

#include "commonj/sdo/Setting.h"

namespace commonj::sdo {

// The old values of one object, in recording order. Owns its settings. Indexes at or beyond
// size() throw SDOIndexOutOfRangeException "Invalid index :<index>".
class SettingList {
 public:
  SettingList();
  SettingList(const SettingList&) = delete;
  SettingList& operator=(const SettingList&) = delete;
  virtual ~SettingList();

  virtual Setting& operator[](unsigned int index) const;
  virtual unsigned int size() const;
  // Take ownership of setting.
  virtual void append(Setting* setting);
  virtual void insert(unsigned int index, Setting* setting);
  // Delete the settings they take out.
  virtual void remove(unsigned int index);
  virtual void clear();

 private:
  void checkIndex(unsigned int index, const char* function) const;

  std::vector<Setting*> settings;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_SETTINGLIST_H

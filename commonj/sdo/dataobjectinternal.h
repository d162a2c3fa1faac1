#ifndef COMMONJ_SDO_DATAOBJECTINTERNAL_H
#define COMMONJ_SDO_DATAOBJECTINTERNAL_H

#include <cstring>

#include "commonj/sdo/Property.h"
#include "commonj/sdo/SDOString.h"
#include "commonj/sdo/dataobjectimpl.h"
#include "commonj/sdo/typeimpl.h"

// The small helpers that the units of the data object implementation share.
namespace commonj::sdo::internal {

// The URI of the built-in types.
inline constexpr const char* SdoUri = "commonj.sdo";

inline const TypeImpl& implOf(const Type& type) { return static_cast<const TypeImpl&>(type); }
inline DataObjectImpl* implOf(DataObject* object) { return static_cast<DataObjectImpl*>(object); }

// Many-valued, or of a list type (whose properties all hold lists).
inline bool holdsList(const Property& property) {
  return property.isMany() || implOf(property.getType()).isFromList();
}

inline bool sameName(const Property& a, const char* name) {
  return std::strcmp(a.getName(), name) == 0;
}

// A const char* path as text; a null path addresses the object itself.
inline SDOString pathText(const char* path) {
  return path == nullptr ? SDOString() : SDOString(path);
}

}  // namespace commonj::sdo::internal

#endif  // COMMONJ_SDO_DATAOBJECTINTERNAL_H

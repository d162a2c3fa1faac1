/*
 * Wraps a vector of PropertyImpl pointers as a read-only list of Property. Copies share the same
 * pointed-to properties, and indexing outside [0, size) throws SDOIndexOutOfRangeException.
 */
#include "commonj/sdo/PropertyList.h"

#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/propertyimpl.h"

namespace commonj::sdo {

PropertyList::PropertyList(const std::vector<PropertyImpl*>& properties) : plist(properties) {}

PropertyList::PropertyList(const PropertyList& other) = default;

PropertyList& PropertyList::operator=(const PropertyList& other) = default;

PropertyList::~PropertyList() = default;

const Property& PropertyList::operator[](int position) const {
  // The negative test comes first so that the cast to size_t cannot turn -1 into a huge index that
  // looks valid.
  if (position < 0 || static_cast<size_t>(position) >= plist.size()) {
    SDO_THROW(SDOIndexOutOfRangeException, SDO_QUOTED("PropertyList::operator[]"),
              "index out of range");
  }
  return *plist[static_cast<size_t>(position)];
}

unsigned int PropertyList::size() const { return static_cast<unsigned int>(plist.size()); }

}  // namespace commonj::sdo

#ifndef COMMONJ_SDO_PROPERTYLIST_H
#define COMMONJ_SDO_PROPERTYLIST_H

#include <vector>

namespace commonj::sdo {

class Property;
class PropertyImpl;

// A snapshot of property pointers, in index order. Each list holds its own copy of the
// pointers; the properties themselves belong to their types.
class PropertyList {
 public:
  // Copies the pointers of a type's property list.
  explicit PropertyList(const std::vector<PropertyImpl*>& properties);
  PropertyList(const PropertyList& other);
  PropertyList& operator=(const PropertyList& other);
  virtual ~PropertyList();

  // The property at position. Throws SDOIndexOutOfRangeException outside 0 to size()-1.
  const Property& operator[](int position) const;
  unsigned int size() const;

 private:
  std::vector<PropertyImpl*> plist;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_PROPERTYLIST_H

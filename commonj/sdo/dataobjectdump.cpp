// The diagnostic dump of a data object and its contents.
#include "commonj/sdo/dataobjectimpl.h"

#include <ostream>

#include "commonj/sdo/DataObjectList.h"
#include "commonj/sdo/dataobjectinternal.h"

namespace commonj::sdo {

using namespace internal;

namespace {

// Two spaces per level.
void indent(std::ostream& os, int level) {
  for (int i = 0; i < level; ++i) os << "  ";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The diagnostic dump

std::ostream& DataObjectImpl::printSelf(std::ostream& os) {
  dump(os, this, 0);
  return os;
}

void DataObjectImpl::dump(std::ostream& os, DataObjectImpl* object, int level) {
  // The start marker is written even for a null object, which then gets no end marker.
  os << ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> start of DO" << std::endl;
  if (object == nullptr) return;
  const Type& type = object->getType();
  indent(os, level);
  os << "DataObject type: " << type.getURI() << "#" << type.getName() << std::endl;
  // Properties print one level deeper than the type line; list values and nested objects go deeper
  // again, and level is restored after each.
  ++level;
  const PropertyList properties = object->getInstanceProperties();
  for (unsigned int k = 0; k < properties.size(); ++k) {
    const Property& property = properties[static_cast<int>(k)];
    const Type& propertyType = property.getType();
    indent(os, level);
    os << "Property: " << property.getName() << std::endl;
    indent(os, level);
    os << "Property Type: " << propertyType.getURI() << "#" << propertyType.getName() << std::endl;
    // Cases are tried in order: unset, many-valued, data type, then a single data object.
    if (!object->isSet(property)) {
      indent(os, level);
      os << "Property Value: not set" << std::endl;
    } else if (property.isMany()) {
      ++level;
      DataObjectList& list = object->getList(property);
      for (int j = 0; j < list.size(); ++j) {
        indent(os, level);
        os << "Value " << j << std::endl;
        ++level;
        // Each element goes through dumpValue, so a list of references prints paths rather than
        // contents.
        dumpValue(os, property, implOf(list[static_cast<unsigned int>(j)]), level);
        --level;
        os << std::endl;
      }
      --level;
    } else if (propertyType.isDataType()) {
      const char* text = object->getCString(property);
      indent(os, level);
      // A null text prints as empty.
      os << "Property Value: " << (text == nullptr ? "" : text) << std::endl;
    } else {
      ++level;
      dumpValue(os, property, implOf(object->getDataObject(property)), level);
      --level;
    }
  }
  os << "<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<< end of do" << std::endl;
}

void DataObjectImpl::dumpValue(std::ostream& os, const Property& property, DataObjectImpl* value,
                               int level) {
  // A contained value is dumped in full at this level; a reference prints only the path from the
  // root of its target, or nothing when the target is null.
  if (!property.isReference()) return dump(os, value, level);
  indent(os, level);
  os << "Reference Value: " << (value == nullptr ? "" : value->pathFromRoot()) << std::endl;
}

}  // namespace commonj::sdo

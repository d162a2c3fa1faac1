#ifndef COMMONJ_SDO_DATAOBJECTPATH_H
#define COMMONJ_SDO_DATAOBJECTPATH_H

#include <utility>

#include "commonj/sdo/SDOString.h"

// Path texts of the data object operations, resolved relative to the object they are called
// on. A path is steps separated by "/", or "#" / "#/..." starting at the root. A step is ".."
// (the container), a property name, or a name with one selector: "[n]" (counted from 1),
// ".n" (counted from 0) or "[key=value]" (the first list element whose property `key` holds
// `value`; the value may be quoted).
//
// Every function here throws what the object's own lookups throw: SDOPropertyNotFoundException
// "Cannot find property:<name>" for an undefined name, SDOUnsupportedOperationException
// "Get list not available on single valued property:<name>" for a selector on a single-valued
// property. A step that selects nothing ends the walk with no object.

namespace commonj::sdo {

class DataObject;
class DataObjectImpl;
class Property;

// Returns path without the characters outside the path alphabet (blank, "/", ASCII letters and
// digits, "=", "[", "]", ".", "_", "#"). The filtered operations (value getters and setters,
// getList, setNull, isNull, user data, getLength) apply it before walking.
SDOString cleanPath(const SDOString& path);

// True when the step has a selector ("[" or ".").
bool hasSelector(const SDOString& step);

// Where a walk ends: the object reached (null when none) and the text of the last step, which
// is empty when the path addresses the object itself.
using PathTarget = std::pair<DataObjectImpl*, SDOString>;

// Walks every step of path but the last, starting from object (not null).
PathTarget walkPath(DataObjectImpl* object, const SDOString& path);

// Returns the object one step selects from object, or null when its selector selects nothing.
// A step without selector returns the object held by that single-valued property (null when
// unset). A selector on a many-valued property with no list yet creates the empty list. When
// index is given it receives the 0-based position of the element selected by an index or key
// selector, -1 when none.
DataObjectImpl* resolveStep(DataObjectImpl* object, const SDOString& step, int* index = nullptr);

// True when element's value of keyProperty equals the selector's value text, compared as the
// property's type dictates (numbers as numbers, texts byte for byte, a quoted text by what
// stands between the quotes). A data-object-typed key property never matches.
bool keyMatches(DataObject& element, const Property& keyProperty, const SDOString& value);

// getDataObject(path)'s core (unfiltered): the object the path addresses, null when its last
// step names an unset single-valued property. Throws SDOPathNotFoundException
// "Invalid path:<path>" when the walk reaches no object and SDOIndexOutOfRangeException
// "Get DataObject - index out of range:<path>" when the last step's selector selects nothing.
DataObjectImpl* objectAtPath(DataObjectImpl* object, const SDOString& path);

// The path operations of a data object: each one filters or not, and reports a walk that
// reaches no object (and, for some, an empty last step) in its own way.
enum class PathOperation {
  GetValue,       // typed getters: "Object not found" ("DataObjectImpl::getSDOValue")
  SetValue,       // typed setters: no object, nothing happens
  GetList,        // "Invalid path:<path>" ("getList")
  IsSet,          // "Invalid path:<path>" ("isSet"), also for an empty last step
  HasValue,       // as IsSet
  Unset,          // "Invalid path:<path>" ("unset"), also for an empty last step
  SetNull,        // no object, nothing happens
  IsNull,         // "Invalid path:<path>" ("isNull")
  SetDataObject,  // unfiltered; "Path not valid:<path>" ("setDataObject"), also for an empty step
  GetUserData,    // "Invalid path:<path>" ("getUserData")
  SetUserData,    // "Invalid path:<path>" ("setUserData")
  GetLength,      // "Invalid path:<path>" ("getLength")
};

// Filters path when the operation does, walks it from object and returns where it ends. Throws
// the operation's SDOPathNotFoundException (listed above) instead of returning no object, or
// an empty last step where the operation refuses one; SetValue and SetNull get a null object.
PathTarget locatePath(DataObjectImpl* object, const SDOString& path, PathOperation operation);

// Returns the element a value getter's last step selects on object. Throws
// SDOIndexOutOfRangeException "DataObjectImpl::getSDOValue - index out of range<path>"
// (function text "getter") when it selects nothing.
DataObjectImpl* selectValueElement(DataObjectImpl* object, const SDOString& step,
                                   const SDOString& path);

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_DATAOBJECTPATH_H

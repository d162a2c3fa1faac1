#ifndef COMMONJ_SDO_DATAOBJECTLIST_H
#define COMMONJ_SDO_DATAOBJECTLIST_H

#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/RefCountingPointer.h"
#include "commonj/sdo/SDODate.h"
#include "commonj/sdo/SDOString.h"
#include "commonj/sdo/Type.h"

namespace commonj::sdo {

class SDOValue;

// The value of a many-valued property: an ordered list of data objects (value holders for a
// data type). The list belongs to its data object; callers receive it by reference and never
// own or delete it. Failures are SDORuntimeException subclasses.
//
// Indexes are 0-based; every operation that takes an index, apart from the inserts, throws
// SDOIndexOutOfRangeException "Index out of range:<index>" when it is not below size(). The
// typed inserts and appends take the element kind from the overload: `long` is the 32-bit
// Integer kind and `long long` the 64-bit Long kind (int64_t is `long` on this platform, so
// pass a `long long` to get a Long element). The order of the operations is the vtable layout:
// keep it.
class DataObjectList {
 public:
  virtual ~DataObjectList() = default;

  // Element index; the list keeps counting it.
  virtual const DataObjectPtr operator[](unsigned int index) const = 0;
  virtual DataObjectPtr operator[](unsigned int index) = 0;

  // Number of elements.
  virtual int size() const = 0;

  // Value of element index read through the element's own holder getter; conversion
  // failures throw SDOInvalidConversionException.
  virtual bool getBoolean(unsigned int index) const = 0;
  virtual char getByte(unsigned int index) const = 0;
  virtual wchar_t getCharacter(unsigned int index) const = 0;

  // Buffer reads copy at most max elements and return the count copied (the full length
  // with a null buffer).
  virtual unsigned int getString(unsigned int index, wchar_t* buf, unsigned int max) const = 0;
  virtual unsigned int getBytes(unsigned int index, char* buf, unsigned int max) const = 0;
  virtual short getShort(unsigned int index) const = 0;
  virtual long getInteger(unsigned int index) const = 0;
  virtual int64_t getLong(unsigned int index) const = 0;
  virtual float getFloat(unsigned int index) const = 0;
  virtual long double getDouble(unsigned int index) const = 0;
  virtual const SDODate getDate(unsigned int index) const = 0;

  // Text owned by the element; valid until its next read.
  virtual const char* getCString(unsigned int index) const = 0;
  virtual DataObjectPtr getDataObject(unsigned int index) const = 0;

  // Replace the value held by element index (the owner records the change); an element
  // type that does not take the kind throws SDOInvalidConversionException.
  virtual void setBoolean(unsigned int index, bool value) = 0;
  virtual void setByte(unsigned int index, char value) = 0;
  virtual void setCharacter(unsigned int index, wchar_t value) = 0;
  virtual void setString(unsigned int index, const wchar_t* value, unsigned int len) = 0;
  virtual void setBytes(unsigned int index, const char* value, unsigned int len) = 0;
  virtual void setShort(unsigned int index, short value) = 0;
  virtual void setInteger(unsigned int index, long value) = 0;
  virtual void setLong(unsigned int index, int64_t value) = 0;
  virtual void setFloat(unsigned int index, float value) = 0;
  virtual void setDouble(unsigned int index, long double value) = 0;
  virtual void setDate(unsigned int index, const SDODate value) = 0;
  virtual void setCString(unsigned int index, const char* value) = 0;
  virtual void setCString(unsigned int index, const SDOString& value) = 0;

  // Replaces element index by value with the checks of insert; on failure the list is
  // unchanged.
  virtual void setDataObject(unsigned int index, DataObjectPtr value) = 0;

  // getLength() of element index.
  virtual unsigned int getLength(unsigned int index) const = 0;

  // Insert a new primitive element of the list's type before index (index == size()
  // appends; index is not validated). A list built without a type name does nothing.
  virtual void insert(unsigned int index, long double value) = 0;
  virtual void insert(unsigned int index, float value) = 0;
  virtual void insert(unsigned int index, long long value) = 0;
  virtual void insert(unsigned int index, long value) = 0;
  virtual void insert(unsigned int index, const SDODate value) = 0;
  virtual void insert(unsigned int index, short value) = 0;
  virtual void insert(unsigned int index, const char* value) = 0;
  virtual void insert(unsigned int index, const SDOString& value) = 0;
  virtual void insert(unsigned int index, const char* value, unsigned int len) = 0;
  virtual void insert(unsigned int index, const wchar_t* value, unsigned int len) = 0;
  virtual void insert(unsigned int index, wchar_t value) = 0;
  virtual void insert(unsigned int index, char value) = 0;
  virtual void insert(unsigned int index, bool value) = 0;

  // Inserts an object of exactly the list's type before index; throws
  // SDOUnsupportedOperationException (already an element, read-only property, an ancestor
  // of the owner), SDOInvalidConversionException (wrong type, other factory, contained
  // elsewhere) or SDOIndexOutOfRangeException (index past size()) and then leaves the list
  // unchanged.
  virtual void insert(unsigned int index, DataObjectPtr value) = 0;

  // Append a new primitive element of the list's type; the SDOValue form stores the value
  // unchanged. A list built without a type name does nothing.
  virtual void append(long double value) = 0;
  virtual void append(float value) = 0;
  virtual void append(long long value) = 0;
  virtual void append(long value) = 0;
  virtual void append(const SDODate value) = 0;
  virtual void append(short value) = 0;
  virtual void append(const SDOValue& value) = 0;
  virtual void append(const char* value) = 0;
  virtual void append(const SDOString& value) = 0;
  virtual void append(const char* value, unsigned int len) = 0;
  virtual void append(const wchar_t* value, unsigned int len) = 0;
  virtual void append(wchar_t value) = 0;
  virtual void append(char value) = 0;
  virtual void append(bool value) = 0;

  // Appends an object of the list's type or a subtype, with the failures of insert but the
  // index one. A containment list makes its owner the object's container.
  virtual void append(DataObjectPtr value) = 0;

  // Removes element index and returns it; an element of a containment list loses its
  // container, one of a reference list keeps it.
  virtual DataObjectPtr remove(unsigned int index) = 0;

  // The element type, owned by the factory. Throws SDOTypeNotFoundException while the
  // element type of an open list is not determined yet.
  virtual const Type& getType() const = 0;

  // The element type's enum; OpenDataObjectType while undetermined.
  virtual Type::Types getTypeEnum() const = 0;

  // A raw object pointer would otherwise convert to bool and append a Boolean element.
  void insert(unsigned int index, DataObject* value) { insert(index, DataObjectPtr(value)); }
  void append(DataObject* value) { append(DataObjectPtr(value)); }
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_DATAOBJECTLIST_H

#ifndef COMMONJ_SDO_DASVALUES_H
#define COMMONJ_SDO_DASVALUES_H

#include <map>
#include <string>

namespace commonj::sdo {

// A value that a data access service attaches to a type or property. Callers derive from it;
// once stored, the value belongs to the DASValues that holds it.
class DASValue {
 public:
  virtual ~DASValue();
};

// A map from name to owned DASValue. Copies start empty (values are never shared).
class DASValues {
 public:
  DASValues();
  DASValues(const DASValues& other);
  DASValues& operator=(const DASValues& other) = delete;

  // Destroys every stored value.
  virtual ~DASValues();

  // Stores value under name, taking ownership; a different value stored under the same name
  // is destroyed. A null name is ignored (the value is then destroyed, as nothing owns it).
  virtual void setDASValue(const char* name, DASValue* value);

  // The value stored under name, or null. Ownership stays with this map.
  virtual DASValue* getDASValue(const char* name) const;

 private:
  std::map<std::string, DASValue*> values;
};

}  // namespace commonj::sdo

#endif  // COMMONJ_SDO_DASVALUES_H

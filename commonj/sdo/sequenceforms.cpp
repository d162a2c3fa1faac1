#include "commonj/sdo/sequenceforms.h"

#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/dataobjectimpl.h"
#include "commonj/sdo/valuekinds.h"

namespace commonj::sdo {

namespace {

// The function texts of the look-ups: the index forms name the operation, a name that is not
// found names getProperty (addSDOValue for the SDOValue forms).
constexpr const char* InsertFunction = SDO_QUOTED("Insert");
constexpr const char* AddFunction = SDO_QUOTED("add");
constexpr const char* MissingFunction = SDO_QUOTED("getProperty");

}  // namespace

// The four forwarding forms of one kind, given its value parameters, their arguments and the
// definer of an open property for the value.
#define SDO_SEQUENCE_FORMS(Kind, PARAMS, ARGS, DEFINE, missing)                              \
  void SequenceForms::insert##Kind(unsigned int index, unsigned int propertyIndex, PARAMS) { \
    insert##Kind(index, ownerProperty(propertyIndex, InsertFunction), ARGS);                 \
  }                                                                                          \
  void SequenceForms::insert##Kind(unsigned int index, const char* propertyName, PARAMS) {   \
    insert##Kind(index, namedProperty(propertyName, missing, DEFINE), ARGS);                 \
  }                                                                                          \
  void SequenceForms::add##Kind(unsigned int propertyIndex, PARAMS) {                        \
    add##Kind(ownerProperty(propertyIndex, AddFunction), ARGS);                              \
  }                                                                                          \
  void SequenceForms::add##Kind(const char* propertyName, PARAMS) {                          \
    add##Kind(namedProperty(propertyName, missing, DEFINE), ARGS);                           \
  }
#define SDO_KIND_DEFINER(Kind) \
  [](DataObjectImpl& owner, const SDOString& name) { return &owner.define##Kind(name); }
#define SDO_SEQUENCE_VALUE_FORMS(Kind, T, sdoType, Arg, zero) \
  SDO_SEQUENCE_FORMS(Kind, T value, value, SDO_KIND_DEFINER(Kind), MissingFunction)
SDO_READ_KINDS(SDO_SEQUENCE_VALUE_FORMS)
#define SDO_SEQUENCE_BUFFER_FORMS(Kind, E, typeName)                                             \
  SDO_SEQUENCE_FORMS(Kind, const E* value SDO_COMMA unsigned int length, value SDO_COMMA length, \
                     SDO_KIND_DEFINER(Kind), MissingFunction)
#define SDO_COMMA ,
SDO_BUFFER_KINDS(SDO_SEQUENCE_BUFFER_FORMS)
// An object value defines a property of its own type; a null one defines none.
SDO_SEQUENCE_FORMS(
    DataObject, DataObjectPtr value, value,
    [&value](DataObjectImpl& owner, const SDOString& name) -> const Property* {
      return value == nullptr ? nullptr : &owner.defineDataObject(name, value->getType());
    },
    MissingFunction)
// A primitive value defines a property of the commonj.sdo type named after its kind.
SDO_SEQUENCE_FORMS(
    SDOValue, const SDOValue& value, value,
    [&value](DataObjectImpl& owner, const SDOString& name) -> const Property* {
      return &owner.addOpenPropertyForValue(name, value);
    },
    SDO_QUOTED("SequenceImpl::addSDOValue"))
#undef SDO_COMMA
#undef SDO_SEQUENCE_BUFFER_FORMS
#undef SDO_SEQUENCE_VALUE_FORMS
#undef SDO_KIND_DEFINER
#undef SDO_SEQUENCE_FORMS

}  // namespace commonj::sdo

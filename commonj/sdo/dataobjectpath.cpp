#include "commonj/sdo/dataobjectpath.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/DataObjectList.h"
#include "commonj/sdo/Property.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/SDOValue.h"
#include "commonj/sdo/dataobjectimpl.h"
#include "commonj/sdo/dataobjectlistimpl.h"
#include "commonj/sdo/typeimpl.h"

namespace commonj::sdo {

namespace {

constexpr std::string_view PathAlphabet =
    " /abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890=[]._#";

std::array<bool, 256> pathAlphabetTable() {
  std::array<bool, 256> table{};
  for (char c : PathAlphabet) table[static_cast<unsigned char>(c)] = true;
  return table;
}

DataObjectImpl* rootOf(DataObjectImpl* object) {
  while (object->getContainerImpl() != nullptr) object = object->getContainerImpl();
  return object;
}

DataObjectImpl* implOf(DataObject* object) { return static_cast<DataObjectImpl*>(object); }

// The number a selector or key value starts with, read like the C library's integer
// conversions (leading blanks, a sign, digits; 0 when there are none).
long long leadingNumber(const SDOString& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// A key text equals the element's text byte for byte, or, when the key text holds a quote,
// the part between its first quote and the next quote of the same kind equals it.
bool textMatches(const SDOString& value, const char* text) {
  if (text == nullptr) return false;
  if (value == text) return true;
  const size_t open = value.find_first_of("\"'");
  if (open == SDOString::npos) return false;
  const size_t close = value.find(value[open], open + 1);
  const size_t length = close == SDOString::npos ? SDOString::npos : close - open - 1;
  return value.compare(open + 1, length, text) == 0;
}

struct PathRule {
  PathOperation operation;
  bool filtered;
  // True when an empty last step is refused like a walk that reaches nothing.
  bool needsStep;
  // Null when a walk that reaches nothing is not an error.
  const char* message;
  bool messageTakesPath;
  const char* function;
};

// How each path operation treats its path.
constexpr PathRule PathRules[] = {
    {PathOperation::GetValue, true, false, "Object not found", false,
     SDO_QUOTED("DataObjectImpl::getSDOValue")},
    {PathOperation::SetValue, true, false, nullptr, false, nullptr},
    {PathOperation::GetList, true, false, "Invalid path:", true, SDO_QUOTED("getList")},
    {PathOperation::IsSet, false, true, "Invalid path:", true, SDO_QUOTED("isSet")},
    {PathOperation::HasValue, false, true, "Invalid path:", true, SDO_QUOTED("isSet")},
    {PathOperation::Unset, false, true, "Invalid path:", true, SDO_QUOTED("unset")},
    {PathOperation::SetNull, true, false, nullptr, false, nullptr},
    {PathOperation::IsNull, true, false, "Invalid path:", true, SDO_QUOTED("isNull")},
    {PathOperation::SetDataObject, false, true, "Path not valid:", true,
     SDO_QUOTED("setDataObject")},
    {PathOperation::GetUserData, true, false, "Invalid path:", true, SDO_QUOTED("getUserData")},
    {PathOperation::SetUserData, true, false, "Invalid path:", true, SDO_QUOTED("setUserData")},
    {PathOperation::GetLength, true, false, "Invalid path:", true, SDO_QUOTED("getLength")},
};

const PathRule& ruleFor(PathOperation operation) {
  for (const PathRule& rule : PathRules) {
    if (rule.operation == operation) return rule;
  }
  return PathRules[0];
}

// A long list outgrows the caches, and reading an element's key takes three dependent
// fetches: the element, its first value entry, and that entry's holder (the key's text sits
// in the holder). A scan keeps all three in flight: while comparing element i it asks for
// element i + 3d, for the entry of element i + 2d (fetched one stage before) and for the
// holder of element i + d (whose entry was fetched one stage before that).
constexpr int PrefetchDistance = 4;

// The prefetch helpers are always inlined: a function whose only effect is a prefetch counts
// as free of side effects for the compiler, which would then drop its calls altogether.

[[gnu::always_inline]] inline void prefetchObject(const DataObjectImpl* object) {
  const char* bytes = reinterpret_cast<const char*>(object);
  for (size_t offset = 0; offset < sizeof(DataObjectImpl); offset += 64) {
    __builtin_prefetch(bytes + offset);
  }
}

[[gnu::always_inline]] inline void prefetchAhead(const DataObjectListImpl& elements, int position,
                                                 int count) {
  const int object = position + 3 * PrefetchDistance;
  const int entry = position + 2 * PrefetchDistance;
  const int holder = position + PrefetchDistance;
  if (object < count) prefetchObject(elements.elementAt(static_cast<unsigned int>(object)));
  if (entry < count) {
    const DataObjectImpl* element = elements.elementAt(static_cast<unsigned int>(entry));
    const rdo* first = element != nullptr ? element->firstEntry() : nullptr;
    if (first != nullptr) {
      // The entry's index and holder may sit on either side of a cache line boundary.
      __builtin_prefetch(&first->propertyIndex);
      __builtin_prefetch(&first->holder);
    }
  }
  if (holder < count) {
    const DataObjectImpl* element = elements.elementAt(static_cast<unsigned int>(holder));
    const rdo* first = element != nullptr ? element->firstEntry() : nullptr;
    const DataObjectImpl* held =
        first != nullptr ? static_cast<DataObjectImpl*>(first->holder) : nullptr;
    if (held != nullptr) prefetchObject(held);
  }
}

}  // namespace

SDOString cleanPath(const SDOString& path) {
  static const std::array<bool, 256> allowed = pathAlphabetTable();
  SDOString clean;
  clean.reserve(path.size());
  for (char c : path) {
    if (allowed[static_cast<unsigned char>(c)]) clean += c;
  }
  return clean;
}

bool hasSelector(const SDOString& step) { return step.find_first_of("[.") != SDOString::npos; }

PathTarget walkPath(DataObjectImpl* object, const SDOString& path) {
  // One step per turn: `remaining` is the part of path not walked yet.
  std::string_view remaining(path);
  for (;;) {
    if (!remaining.empty() && remaining.size() <= 2 && remaining[0] == '#') {
      return {rootOf(object), SDOString()};
    }
    if (remaining.substr(0, 2) == "#/") {
      object = rootOf(object);
      remaining.remove_prefix(2);
      continue;
    }
    const size_t slash = remaining.find('/');
    const std::string_view head =
        slash == std::string_view::npos ? std::string_view() : remaining.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? remaining : remaining.substr(slash + 1);
    if (head.empty()) {
      if (rest == "..") return {object->getContainerImpl(), SDOString()};
      return {object, SDOString(rest)};
    }
    if (head == "..") {
      object = object->getContainerImpl();
    } else {
      object = resolveStep(object, SDOString(head));
    }
    if (object == nullptr) return {nullptr, SDOString()};
    remaining = rest;
  }
}

DataObjectImpl* resolveStep(DataObjectImpl* object, const SDOString& step, int* index) {
  if (index != nullptr) *index = -1;
  const size_t bracket = step.find('[');
  const size_t start = std::min(bracket, step.find('.'));
  if (start == SDOString::npos) return object->findHolder(object->getProperty(step));

  const Property& property = object->getProperty(step.substr(0, start));
  const size_t close = step.find(']', start + 1);
  const SDOString selector =
      step.substr(start + 1, close == SDOString::npos ? SDOString::npos : close - start - 1);
  DataObjectList& list = object->getList(property);

  const size_t equals = selector.find('=');
  if (equals == SDOString::npos) {
    long long position = leadingNumber(selector);
    // "[n]" counts from 1: n below 1 selects nothing (and the lowest number has no predecessor).
    if (bracket != SDOString::npos) {
      if (position < 1) return nullptr;
      --position;
    }
    if (position < 0 || position >= list.size()) return nullptr;
    if (index != nullptr) *index = static_cast<int>(position);
    return implOf(list[static_cast<unsigned int>(position)]);
  }

  const SDOString key = selector.substr(0, equals);
  const SDOString value = selector.substr(equals + 1);
  // The list is its holder's DataObjectListImpl; its elements stay counted by it while we
  // look. A type's own property of that name is what each of its instances finds first, so
  // it is looked up once per element type.
  const DataObjectListImpl& elements = static_cast<const DataObjectListImpl&>(list);
  const int count = elements.size();
  const Type* lastType = nullptr;
  const Property* typeProperty = nullptr;
  for (int position = 0; position < count; ++position) {
    prefetchAhead(elements, position, count);
    DataObjectImpl* element = elements.elementAt(static_cast<unsigned int>(position));
    const TypeImpl& type = element->getTypeImpl();
    if (&type != lastType) {
      lastType = &type;
      typeProperty = type.getPropertyImpl(key);
    }
    const Property& keyProperty =
        typeProperty != nullptr ? *typeProperty : element->getProperty(key);
    if (keyMatches(*element, keyProperty, value)) {
      if (index != nullptr) *index = position;
      return element;
    }
  }
  return nullptr;
}

bool keyMatches(DataObject& element, const Property& keyProperty, const SDOString& value) {
  switch (keyProperty.getTypeEnum()) {
    case Type::BooleanType: {
      const char* text = element.getCString(keyProperty);
      return text != nullptr && value == text;
    }
    case Type::ByteType:
      return value.c_str()[0] == element.getByte(keyProperty);
    case Type::CharacterType: {
      // The first two bytes as one little-endian 16-bit code unit.
      const unsigned int low = static_cast<unsigned char>(value.c_str()[0]);
      const unsigned int high = value.size() > 1 ? static_cast<unsigned char>(value[1]) : 0;
      return static_cast<uint16_t>(low | (high << 8)) ==
             static_cast<uint16_t>(element.getCharacter(keyProperty));
    }
    case Type::DateType:
      return leadingNumber(value) == element.getDate(keyProperty).getTime();
    case Type::DoubleType:
      return std::strtod(value.c_str(), nullptr) ==
             static_cast<double>(element.getDouble(keyProperty));
    case Type::FloatType:
      return static_cast<float>(std::strtod(value.c_str(), nullptr)) ==
             element.getFloat(keyProperty);
    case Type::IntegerType:
      return leadingNumber(value) == element.getInteger(keyProperty);
    case Type::LongType:
      return leadingNumber(value) == element.getLong(keyProperty);
    case Type::ShortType:
      return static_cast<int16_t>(leadingNumber(value)) == element.getShort(keyProperty);
    case Type::BigDecimalType:
    case Type::BigIntegerType:
    case Type::BytesType:
    case Type::StringType:
    case Type::UriType: {
      // A narrow text compares as it is stored, without a converted copy.
      PropertyImpl* forDefault = nullptr;
      const SDOValue& held =
          static_cast<DataObjectImpl&>(element).getSDOValue(keyProperty, &forDefault);
      if (held.getKind() == SDOValue::CStringKind) {
        return textMatches(value, held.getData().textValue->c_str());
      }
      return textMatches(value, element.getCString(keyProperty));
    }
    default:
      return false;
  }
}

DataObjectImpl* objectAtPath(DataObjectImpl* object, const SDOString& path) {
  const PathTarget target = walkPath(object, path);
  if (target.first == nullptr) {
    SDO_THROW(SDOPathNotFoundException, SDO_QUOTED("getDataObject"), "Invalid path:", path);
  }
  if (target.second.empty()) return target.first;
  DataObjectImpl* found = resolveStep(target.first, target.second);
  if (found == nullptr && hasSelector(target.second)) {
    SDO_THROW(SDOIndexOutOfRangeException, SDO_QUOTED("getDataObject"),
              "Get DataObject - index out of range:", path);
  }
  return found;
}

PathTarget locatePath(DataObjectImpl* object, const SDOString& path, PathOperation operation) {
  const PathRule& rule = ruleFor(operation);
  PathTarget target = walkPath(object, rule.filtered ? cleanPath(path) : path);
  if (target.first != nullptr && !(rule.needsStep && target.second.empty())) return target;
  if (rule.message == nullptr) return {nullptr, target.second};
  if (rule.messageTakesPath) {
    SDO_THROW(SDOPathNotFoundException, rule.function, rule.message, path);
  }
  SDO_THROW(SDOPathNotFoundException, rule.function, rule.message);
}

DataObjectImpl* selectValueElement(DataObjectImpl* object, const SDOString& step,
                                   const SDOString& path) {
  DataObjectImpl* element = resolveStep(object, step);
  if (element == nullptr) {
    SDO_THROW(SDOIndexOutOfRangeException, SDO_QUOTED("getter"),
              "DataObjectImpl::getSDOValue - index out of range", path);
  }
  return element;
}

}  // namespace commonj::sdo

// The conversions of the data object model's values. The input is read as narrow text, as bytes
// and as wide text (pairs of bytes) and converted to every kind; its first bytes also make a
// value of each numeric kind, converted back to text. Refusals are SDOInvalidConversionException.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/SDOValue.h"
#include "commonj/sdo/sdodataconverter.h"

namespace {

using commonj::sdo::SDODataConverter;
using commonj::sdo::SDOValue;

// Every conversion of one value, with buffers smaller than, equal to and larger than the text.
void ConvertAll(const SDOValue& value) {
  const SDOValue::Data& data = value.getData();
  const SDOValue::ValueKind kind = value.getKind();
  auto attempt = [](auto convert) {
    try {
      convert();
    } catch (const SDORuntimeException&) {
    }
  };
  attempt([&] { SDODataConverter::convertToBoolean(data, kind); });
  attempt([&] { SDODataConverter::convertToByte(data, kind); });
  attempt([&] { SDODataConverter::convertToCharacter(data, kind); });
  attempt([&] { SDODataConverter::convertToShort(data, kind); });
  attempt([&] { SDODataConverter::convertToInteger(data, kind); });
  attempt([&] { SDODataConverter::convertToLong(data, kind); });
  attempt([&] { SDODataConverter::convertToFloat(data, kind); });
  attempt([&] { SDODataConverter::convertToDouble(data, kind); });
  attempt([&] { SDODataConverter::convertToDate(data, kind); });
  attempt([&] { SDODataConverter::convertToSDOString(data, kind); });
  attempt([&] { value.getCString(); });
  for (unsigned int max : {0u, 1u, 4u, 5u, 12u, 64u}) {
    char bytes[64];
    wchar_t wide[64];
    attempt([&] { SDODataConverter::convertToBytes(data, kind, bytes, max); });
    attempt([&] { SDODataConverter::convertToString(data, kind, wide, max); });
  }
  attempt([&] { SDODataConverter::convertToBytes(data, kind, nullptr, 0); });
  attempt([&] { SDODataConverter::convertToString(data, kind, nullptr, 0); });
}

template <typename T>
T Leading(const uint8_t* data, size_t size) {
  T value{};
  std::memcpy(&value, data, size < sizeof value ? size : sizeof value);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* chars = reinterpret_cast<const char*>(data);
  ConvertAll(SDOValue(std::string(chars, size)));
  ConvertAll(SDOValue(chars, static_cast<unsigned int>(size)));
  std::wstring wide;
  for (size_t i = 0; i + 1 < size; i += 2) {
    wide += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
  }
  ConvertAll(SDOValue(wide.c_str(), static_cast<unsigned int>(wide.size())));

  ConvertAll(SDOValue(size > 0 && (data[0] & 1) != 0));
  ConvertAll(SDOValue(Leading<char>(data, size)));
  ConvertAll(SDOValue(static_cast<wchar_t>(Leading<uint16_t>(data, size))));
  ConvertAll(SDOValue(Leading<short>(data, size)));
  ConvertAll(SDOValue(static_cast<long>(Leading<int32_t>(data, size))));
  ConvertAll(SDOValue(Leading<long long>(data, size)));
  ConvertAll(SDOValue(Leading<float>(data, size)));
  ConvertAll(SDOValue(static_cast<long double>(Leading<double>(data, size))));
  ConvertAll(SDOValue(commonj::sdo::SDODate(Leading<int32_t>(data, size))));
  return 0;
}

/*
 * Implements the model's exception family: each exception owns copies of its class name,
 * description and up to five location entries. Entry 0 is the origin, set once by
 * setExceptionLocation when SDO_THROW raises it, and later entries are appended by setLocation at
 * each catch site the exception passes. Copying is deep, and assignment builds a full copy first
 * and then swaps it in. printSelf reports the origin and then the history from entry 1. The seven
 * concrete classes pass their own class name and severity 1.
 */
#include "commonj/sdo/SDORuntimeException.h"

#include <cstring>
#include <utility>

namespace {

// Owned copy of a zero-terminated text (length plus one); null stays null.
std::unique_ptr<char[]> copyText(const char* text) {
  if (text == nullptr) return nullptr;
  // The size includes the terminator: "ab" gives a three-byte buffer.
  size_t size = std::strlen(text) + 1;
  std::unique_ptr<char[]> copy(new char[size]);
  std::memcpy(copy.get(), text, size);
  return copy;
}

// Streams a possibly null text (nothing for null).
const char* orEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

// Null texts are stored as empty copies, so what() and getMessageText return a valid text for a
// constructed exception.
SDORuntimeExceptionImpl::SDORuntimeExceptionImpl(const char* className, int severity,
                                                 const char* messageText)
    : className(copyText(orEmpty(className))),
      severity(severity),
      messageText(copyText(orEmpty(messageText))) {}

SDORuntimeExceptionImpl::SDORuntimeExceptionImpl(const SDORuntimeExceptionImpl& other)
    : SDORuntimeException(other),
      className(copyText(other.getClassName())),
      severity(other.getSeverity()),
      messageText(copyText(other.getMessageText())),
      locationCount(other.locationCount) {
  for (int i = 0; i < locationCount; ++i) {
    locations[i].file = copyText(other.locations[i].file.get());
    locations[i].line = other.locations[i].line;
    locations[i].function = copyText(other.locations[i].function.get());
  }
}

SDORuntimeExceptionImpl& SDORuntimeExceptionImpl::operator=(const SDORuntimeExceptionImpl& other) {
  if (this != &other) {
    // Building the copy before touching any member means an allocation failure while copying
    // leaves this object unchanged.
    SDORuntimeExceptionImpl copy(other);
    std::swap(className, copy.className);
    std::swap(severity, copy.severity);
    std::swap(messageText, copy.messageText);
    // All MaxLocations slots are swapped, not only those in use, so entries beyond the new count
    // are released along with the copy.
    for (int i = 0; i < MaxLocations; ++i) {
      std::swap(locations[i].file, copy.locations[i].file);
      std::swap(locations[i].line, copy.locations[i].line);
      std::swap(locations[i].function, copy.locations[i].function);
    }
    std::swap(locationCount, copy.locationCount);
  }
  return *this;
}

SDORuntimeExceptionImpl::~SDORuntimeExceptionImpl() = default;

const char* SDORuntimeExceptionImpl::what() const noexcept { return messageText.get(); }

const char* SDORuntimeExceptionImpl::getClassName() const { return className.get(); }

int SDORuntimeExceptionImpl::getSeverity() const { return severity; }

const char* SDORuntimeExceptionImpl::getMessageText() const { return messageText.get(); }

// With no origin recorded, entry 0 is still empty and this returns null.
const char* SDORuntimeExceptionImpl::getFileName() const { return locations[0].file.get(); }

int SDORuntimeExceptionImpl::getLineNumber() const { return locations[0].line; }

const char* SDORuntimeExceptionImpl::getFunctionName() const { return locations[0].function.get(); }

void SDORuntimeExceptionImpl::setSeverity(int newSeverity) { severity = newSeverity; }

void SDORuntimeExceptionImpl::setMessageText(const char* newMessageText) {
  messageText = copyText(orEmpty(newMessageText));
}

void SDORuntimeExceptionImpl::setExceptionLocation(const char* file, int line,
                                                   const char* function) {
  // Only the first call records anything; a rethrown exception keeps its origin, and catch sites
  // add history through setLocation instead.
  if (locationCount == 0) setLocation(file, line, function);
}

void SDORuntimeExceptionImpl::setLocation(const char* file, int line, const char* function) {
  // Once five entries are held, further history is dropped.
  if (locationCount >= MaxLocations) return;
  Location& entry = locations[locationCount];
  // Null file or function texts stay null here, and printSelf prints them as empty text.
  entry.file = copyText(file);
  entry.line = line;
  entry.function = copyText(function);
  ++locationCount;
}

void SDORuntimeExceptionImpl::trace(int) {}

std::ostream& SDORuntimeExceptionImpl::printSelf(std::ostream& os) const {
  os << "Exception object :" << std::endl;
  os << " class:           " << orEmpty(getClassName()) << std::endl;
  os << " file name:       " << orEmpty(getFileName()) << std::endl;
  // "%d" whatever the stream's number format.
  os << " line number:     " << std::to_string(getLineNumber()) << std::endl;
  os << " function:        " << orEmpty(getFunctionName()) << std::endl;
  os << " description:     " << orEmpty(getMessageText()) << std::endl;
  os << " location history:" << std::endl;
  // Starts at 1 because entry 0 is already printed as the file, line and function above it; an
  // origin plus two catch sites prints entries 1 and 2.
  for (int i = 1; i < locationCount; ++i) {
    os << "  " << std::to_string(i) << ": " << orEmpty(locations[i].file.get()) << " line "
       << std::to_string(locations[i].line) << " function " << orEmpty(locations[i].function.get())
       << std::endl;
  }
  return os;
}

#define SDO_EXCEPTION_CONSTRUCTOR(Name) \
  Name::Name(const char* messageText) : SDORuntimeExceptionImpl(#Name, 1, messageText) {}
SDO_EXCEPTION_CONSTRUCTOR(SDOIllegalArgumentException)
SDO_EXCEPTION_CONSTRUCTOR(SDOUnsupportedOperationException)
SDO_EXCEPTION_CONSTRUCTOR(SDOTypeNotFoundException)
SDO_EXCEPTION_CONSTRUCTOR(SDOPropertyNotFoundException)
SDO_EXCEPTION_CONSTRUCTOR(SDOInvalidConversionException)
SDO_EXCEPTION_CONSTRUCTOR(SDOPathNotFoundException)
SDO_EXCEPTION_CONSTRUCTOR(SDOIndexOutOfRangeException)
#undef SDO_EXCEPTION_CONSTRUCTOR

int SDORuntimeExceptionImpl::getLocationCount() const { return locationCount; }

const char* SDORuntimeExceptionImpl::getLocationFile(int i) const {
  // A negative index or one not below locationCount yields null (0 for the line) rather than
  // reading an unused slot.
  return i >= 0 && i < locationCount ? locations[i].file.get() : nullptr;
}

int SDORuntimeExceptionImpl::getLocationLine(int i) const {
  return i >= 0 && i < locationCount ? locations[i].line : 0;
}

const char* SDORuntimeExceptionImpl::getLocationFunction(int i) const {
  return i >= 0 && i < locationCount ? locations[i].function.get() : nullptr;
}

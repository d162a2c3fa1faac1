#include "ws/InputGuard.h"

#include <new>

#include <stdsoap2.h>

namespace {

// Where the scan stands between two received chunks.
enum class ScanState {
  Text,
  Slash,
  Open,
  OpenBang,
  TagName,          // the name of a start tag
  TagSpace,         // between the attributes of a start tag
  AttributeName,    // counted when it starts
  AttributeEquals,  // between an attribute's name and its quoted value
  AttributeValue,   // up to the closing quote
};

struct InputGuardData {
  int (*savedPrepareInitRecv)(struct soap*);
  int (*savedPrepareRecv)(struct soap*, const char*, std::size_t);
  ScanState state;
  int depth;
  int attributes;      // of the start tag being read
  int namespaces;      // declarations read so far
  int nameLength;      // characters of the attribute name read so far
  bool namespaceName;  // that name so far reads "xmlns" or "xmlns:..."
  char quote;          // closing quote of the attribute value being read
};

InputGuardData* lookupGuard(struct soap* soap) {
  return static_cast<InputGuardData*>(soap_lookup_plugin(soap, InputGuardId));
}

int guardPrepareInitRecv(struct soap* soap) {
  InputGuardData* data = lookupGuard(soap);
  if (data == nullptr) return SOAP_PLUGIN_ERROR;
  data->state = ScanState::Text;
  data->depth = 0;
  data->namespaces = 0;
  return data->savedPrepareInitRecv ? data->savedPrepareInitRecv(soap) : SOAP_OK;
}

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads one character of a start tag after its first; returns 0 or the error code.
int scanTag(InputGuardData& data, char c) {
  constexpr char NamespacePrefix[] = "xmlns:";
  switch (data.state) {
    case ScanState::AttributeName:
      if (c != '=' && !isXmlSpace(c)) {
        if (data.nameLength < 6) data.namespaceName &= c == NamespacePrefix[data.nameLength];
        ++data.nameLength;
        return SOAP_OK;
      }
      data.state = ScanState::AttributeEquals;
      if (data.namespaceName && data.nameLength >= 5 &&
          ++data.namespaces > InputGuardMaxNamespaces) {
        return SOAP_SYNTAX_ERROR;
      }
      return SOAP_OK;
    case ScanState::AttributeEquals:
      if (c == '"' || c == '\'') {
        data.state = ScanState::AttributeValue;
        data.quote = c;
        return SOAP_OK;
      }
      if (c == '=' || isXmlSpace(c)) return SOAP_OK;
      break;  // not well-formed; read on as the tag's text
    case ScanState::AttributeValue:
      if (c == data.quote) data.state = ScanState::TagSpace;
      return SOAP_OK;
    default:
      break;
  }
  if (c == '>') {
    data.state = ScanState::Text;
  } else if (c == '/') {
    data.state = ScanState::Slash;
  } else if (isXmlSpace(c)) {
    data.state = ScanState::TagSpace;
  } else if (data.state != ScanState::TagName) {
    if (++data.attributes > InputGuardMaxAttributes) return SOAP_SYNTAX_ERROR;
    data.state = ScanState::AttributeName;
    data.nameLength = 1;
    data.namespaceName = c == NamespacePrefix[0];
  }
  return SOAP_OK;
}

// Follows element nesting approximately: "<name" opens, "</" and "/>" close.
// Stray "/>" in text can only lower the count, so nothing valid is refused.
// Attributes are counted from the space after a start tag's name to its end.
int scan(InputGuardData& data, const char* bytes, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    char c = bytes[i];
    switch (data.state) {
      case ScanState::Open:
        data.state = ScanState::Text;
        if (c == '/') {
          if (data.depth > 0) --data.depth;
        } else if (c == '!') {
          data.state = ScanState::OpenBang;
        } else if (c != '?') {
          if (++data.depth > InputGuardMaxDepth) return SOAP_LEVEL;
          data.state = ScanState::TagName;
          data.attributes = 0;
        }
        continue;
      case ScanState::OpenBang:
        data.state = ScanState::Text;
        if (c == 'D' || c == 'd') return SOAP_SYNTAX_ERROR;
        continue;
      case ScanState::Slash:
        data.state = ScanState::Text;
        if (c == '>' && data.depth > 0) --data.depth;
        break;
      case ScanState::Text:
        break;
      default:
        if (int rc = scanTag(data, c)) return rc;
        continue;
    }
    if (c == '<') data.state = ScanState::Open;
    if (c == '/') data.state = ScanState::Slash;
  }
  return SOAP_OK;
}

int guardPrepareRecv(struct soap* soap, const char* bytes, std::size_t length) {
  InputGuardData* data = lookupGuard(soap);
  if (data == nullptr) return SOAP_PLUGIN_ERROR;
  int rc = scan(*data, bytes, length);
  if (rc != SOAP_OK) return rc;
  return data->savedPrepareRecv ? data->savedPrepareRecv(soap, bytes, length) : SOAP_OK;
}

int guardCopy(struct soap* /*soap*/, struct soap_plugin* dst, struct soap_plugin* src) {
  dst->data = new (std::nothrow) InputGuardData(*static_cast<InputGuardData*>(src->data));
  return dst->data != nullptr ? SOAP_OK : SOAP_EOM;
}

void guardDelete(struct soap* /*soap*/, struct soap_plugin* plugin) {
  delete static_cast<InputGuardData*>(plugin->data);
  plugin->data = nullptr;
}

}  // namespace

int registerInputGuard(struct soap* soap, struct soap_plugin* plugin, void* /*arg*/) {
  plugin->id = InputGuardId;
  plugin->fcopy = guardCopy;
  plugin->fdelete = guardDelete;
  auto* data = new (std::nothrow) InputGuardData{};
  if (data == nullptr) return SOAP_EOM;
  data->savedPrepareInitRecv = soap->fprepareinitrecv;
  data->savedPrepareRecv = soap->fpreparerecv;
  soap->fprepareinitrecv = guardPrepareInitRecv;
  soap->fpreparerecv = guardPrepareRecv;
  plugin->data = data;
  return SOAP_OK;
}

#include "ws/InputGuard.h"

#include <new>

#include <stdsoap2.h>

namespace {

// Where the scan stands between two received chunks.
enum class ScanState { Text, Slash, Open, OpenBang };

struct InputGuardData {
  int (*savedPrepareInitRecv)(struct soap*);
  int (*savedPrepareRecv)(struct soap*, const char*, std::size_t);
  ScanState state;
  int depth;
};

InputGuardData* lookupGuard(struct soap* soap) {
  return static_cast<InputGuardData*>(soap_lookup_plugin(soap, InputGuardId));
}

int guardPrepareInitRecv(struct soap* soap) {
  InputGuardData* data = lookupGuard(soap);
  if (data == nullptr) return SOAP_PLUGIN_ERROR;
  data->state = ScanState::Text;
  data->depth = 0;
  return data->savedPrepareInitRecv ? data->savedPrepareInitRecv(soap) : SOAP_OK;
}

// Follows element nesting approximately: "<name" opens, "</" and "/>" close.
// Stray "/>" in text can only lower the count, so nothing valid is refused.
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

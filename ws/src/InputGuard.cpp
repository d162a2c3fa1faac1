#include "ws/InputGuard.h"

#include <cstring>
#include <new>

#include <stdsoap2.h>

namespace {

// Where the scan stands between two received chunks.
enum class ScanState {
  Text,
  Open,             // after "<"
  OpenBang,         // after "<!"
  CommentOpen,      // after "<!-"
  Comment,          // inside "<!--" ... "-->"
  CdataOpen,        // inside the "[CDATA[" of "<![CDATA["
  Cdata,            // inside "<![CDATA[" ... "]]>"
  Instruction,      // inside "<?" ... "?>"
  TagName,          // the name of a start tag
  TagSpace,         // between the attributes of a start tag
  TagSlash,         // after a "/" in a start tag
  AttributeName,    // counted when it starts
  AttributeEquals,  // between an attribute's name and its quoted value
  AttributeValue,   // up to the closing quote
};

// Which bytes of an answer are the document. The runtime shows the guard the first buffer it
// reads before it knows whether an HTTP header starts it, then the header's buffers, then the
// body again from its first byte; an answer without HTTP header is shown once.
enum class BodyState {
  First,      // nothing seen yet
  Undecided,  // the first buffer was scanned, no header has been parsed
  Header,     // the runtime is parsing the HTTP header
  Body,       // the document, from its first byte
};

struct InputGuardData {
  int (*savedPrepareInitRecv)(struct soap*);
  int (*savedPrepareRecv)(struct soap*, const char*, std::size_t);
  int (*savedPrepareFinalRecv)(struct soap*);
  int (*savedParse)(struct soap*);
  BodyState body;
  int firstResult;  // the verdict on the first buffer while it may still be a header
  ScanState state;
  int depth;
  int attributes;      // of the start tag being read
  int namespaces;      // declarations read so far
  int nameLength;      // characters of the attribute name read so far
  bool namespaceName;  // that name so far reads "xmlns" or "xmlns:..."
  char quote;          // closing quote of the attribute value being read
  int run;             // "-" ending a comment, "]" ending a CDATA section, "[CDATA[" matched
  bool question;       // the instruction has had a "?"
  bool afterQuestion;  // the previous character of the instruction was "?"
};

InputGuardData* lookupGuard(struct soap* soap) {
  return static_cast<InputGuardData*>(soap_lookup_plugin(soap, InputGuardId));
}

// A fresh document: no markup read yet.
void restart(InputGuardData& data) {
  data.state = ScanState::Text;
  data.depth = 0;
  data.namespaces = 0;
}

int guardPrepareInitRecv(struct soap* soap) {
  InputGuardData* data = lookupGuard(soap);
  if (data == nullptr) return SOAP_PLUGIN_ERROR;
  restart(*data);
  data->body = BodyState::First;
  data->firstResult = SOAP_OK;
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
    case ScanState::TagSlash:
      if (c == '>') {
        if (data.depth > 0) --data.depth;
        data.state = ScanState::Text;
        return SOAP_OK;
      }
      data.state = ScanState::TagSpace;
      break;
    default:
      break;
  }
  if (c == '>') {
    data.state = ScanState::Text;
  } else if (c == '/') {
    data.state = ScanState::TagSlash;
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

// Reads the character after "<". The runtime skips blanks there and reads "<%" like a
// declaration; neither is XML, and both would let the runtime's reading part from this one.
int scanOpen(InputGuardData& data, char c) {
  if (c == '/') {
    if (data.depth > 0) --data.depth;
    data.state = ScanState::Text;
  } else if (c == '!') {
    data.state = ScanState::OpenBang;
  } else if (c == '?') {
    data.state = ScanState::Instruction;
    data.question = false;
    data.afterQuestion = false;
  } else if (static_cast<unsigned char>(c) <= ' ' || c == '%') {
    return SOAP_SYNTAX_ERROR;
  } else {
    if (++data.depth > InputGuardMaxDepth) return SOAP_LEVEL;
    data.state = ScanState::TagName;
    data.attributes = 0;
  }
  return SOAP_OK;
}

// Reads one character of a comment, a CDATA section or a processing instruction, or of their
// openings; returns 0 or the error code. Only "<!--" and "<![CDATA[" may follow "<!" (a document
// type declaration is refused). Each ends exactly where XML ends it; where the runtime would end
// it elsewhere ("--" inside a comment, "<" or ">" after the first "?" of an instruction) the
// answer is refused, so that no markup the runtime reads is skipped here.
int scanSpecial(InputGuardData& data, char c) {
  constexpr char CdataOpening[] = "[CDATA[";
  switch (data.state) {
    case ScanState::OpenBang:
      if (c == '-') {
        data.state = ScanState::CommentOpen;
      } else if (c == '[') {
        data.state = ScanState::CdataOpen;
        data.run = 1;
      } else {
        return SOAP_SYNTAX_ERROR;
      }
      return SOAP_OK;
    case ScanState::CommentOpen:
      if (c != '-') return SOAP_SYNTAX_ERROR;
      data.state = ScanState::Comment;
      data.run = 0;
      return SOAP_OK;
    case ScanState::Comment:
      if (data.run == 2) {
        if (c != '>') return SOAP_SYNTAX_ERROR;
        data.state = ScanState::Text;
        return SOAP_OK;
      }
      data.run = c == '-' ? data.run + 1 : 0;
      return SOAP_OK;
    case ScanState::CdataOpen:
      if (c != CdataOpening[data.run]) return SOAP_SYNTAX_ERROR;
      if (++data.run == sizeof CdataOpening - 1) {
        data.state = ScanState::Cdata;
        data.run = 0;
      }
      return SOAP_OK;
    case ScanState::Cdata:
      if (c == '>' && data.run >= 2) {
        data.state = ScanState::Text;
      } else {
        data.run = c != ']' ? 0 : data.run < 2 ? data.run + 1 : 2;
      }
      return SOAP_OK;
    default:  // ScanState::Instruction
      if (data.afterQuestion && c == '>') {
        data.state = ScanState::Text;
        return SOAP_OK;
      }
      if (data.question && (c == '<' || c == '>')) return SOAP_SYNTAX_ERROR;
      data.afterQuestion = c == '?';
      data.question |= data.afterQuestion;
      return SOAP_OK;
  }
}

// Follows element nesting: "<name" opens, "</" and a start tag's "/>" close. Attributes are
// counted from the space after a start tag's name to its end; comments, CDATA sections and
// processing instructions are skipped. Text and attribute values, most of an answer, end
// only at one character each: the scan skips to it.
int scan(InputGuardData& data, const char* bytes, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    char c = bytes[i];
    int rc = SOAP_OK;
    switch (data.state) {
      case ScanState::Text:
      case ScanState::AttributeValue: {
        const bool text = data.state == ScanState::Text;
        const void* end = std::memchr(bytes + i, text ? '<' : data.quote, length - i);
        if (end == nullptr) return SOAP_OK;
        i = static_cast<std::size_t>(static_cast<const char*>(end) - bytes);
        data.state = text ? ScanState::Open : ScanState::TagSpace;
        break;
      }
      case ScanState::Open:
        rc = scanOpen(data, c);
        break;
      case ScanState::OpenBang:
      case ScanState::CommentOpen:
      case ScanState::Comment:
      case ScanState::CdataOpen:
      case ScanState::Cdata:
      case ScanState::Instruction:
        rc = scanSpecial(data, c);
        break;
      default:
        rc = scanTag(data, c);
        break;
    }
    if (rc != SOAP_OK) return rc;
  }
  return SOAP_OK;
}

int guardPrepareRecv(struct soap* soap, const char* bytes, std::size_t length) {
  InputGuardData* data = lookupGuard(soap);
  if (data == nullptr) return SOAP_PLUGIN_ERROR;
  int rc = SOAP_OK;
  switch (data->body) {
    case BodyState::First:
      // A header is not XML: its verdict waits until no header turns out to follow.
      data->firstResult = scan(*data, bytes, length);
      data->body = BodyState::Undecided;
      break;
    case BodyState::Undecided:
      data->body = BodyState::Body;
      rc = data->firstResult != SOAP_OK ? data->firstResult : scan(*data, bytes, length);
      break;
    case BodyState::Header:
      break;
    case BodyState::Body:
      rc = scan(*data, bytes, length);
      break;
  }
  if (rc != SOAP_OK) return rc;
  return data->savedPrepareRecv ? data->savedPrepareRecv(soap, bytes, length) : SOAP_OK;
}

int guardParse(struct soap* soap) {
  InputGuardData* data = lookupGuard(soap);
  if (data == nullptr) return SOAP_PLUGIN_ERROR;
  data->body = BodyState::Header;
  int rc = data->savedParse != nullptr ? data->savedParse(soap) : SOAP_OK;
  // The runtime shows the body again from its first byte.
  restart(*data);
  data->body = BodyState::Body;
  return rc;
}

// An answer without header that fitted in the first buffer is judged at its end. An answer the
// runtime cut at its length limit ends as the runtime ends one cut elsewhere: the runtime would
// read what it got as the whole answer when the cut falls inside a comment.
int guardPrepareFinalRecv(struct soap* soap) {
  InputGuardData* data = lookupGuard(soap);
  if (data == nullptr) return SOAP_PLUGIN_ERROR;
  if (data->body == BodyState::Undecided && data->firstResult != SOAP_OK) return data->firstResult;
  if (soap->recv_maxlength != 0 && soap->count > soap->recv_maxlength) return SOAP_EOF;
  return data->savedPrepareFinalRecv ? data->savedPrepareFinalRecv(soap) : SOAP_OK;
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
  data->savedPrepareFinalRecv = soap->fpreparefinalrecv;
  data->savedParse = soap->fparse;
  soap->fprepareinitrecv = guardPrepareInitRecv;
  soap->fpreparerecv = guardPrepareRecv;
  soap->fpreparefinalrecv = guardPrepareFinalRecv;
  soap->fparse = guardParse;
  plugin->data = data;
  return SOAP_OK;
}

// A guard on the bytes of every answer a binding reads: it refuses a document
// type declaration (SOAP messages carry none, and entity definitions are the
// classic expansion attack), nesting deeper than InputGuardMaxDepth, more than
// InputGuardMaxAttributes attributes on one element and more than
// InputGuardMaxNamespaces namespace declarations in one answer (the runtime's
// work grows with the square of both). The runtime skips unknown elements
// without limit; the guard bounds the work.
//
// Only the document is scanned, once: not the HTTP header. Comments, CDATA
// sections and processing instructions are skipped as XML delimits them, so
// what looks like markup inside them counts for nothing. Where the runtime's
// reading would part from XML's (a "--" inside a comment, a "<" or ">" after
// the first "?" of an instruction, a blank or "%" after "<", "<!" opening
// anything but a comment or a CDATA section), the answer is refused: no markup
// the runtime reads escapes the guard. An answer longer than the context's
// recv_maxlength ends the call, wherever the runtime cut it.
#ifndef WS_INPUTGUARD_H
#define WS_INPUTGUARD_H

struct soap;
struct soap_plugin;

// Identifier of the guard's plugin entry on a runtime context.
inline constexpr char InputGuardId[] = "LARK_GUARD-0.1";

// Deepest element nesting accepted in an answer.
inline constexpr int InputGuardMaxDepth = 1000;

// Most attributes (namespace declarations included) accepted on one element.
inline constexpr int InputGuardMaxAttributes = 64;

// Most namespace declarations ("xmlns", "xmlns:prefix") accepted in one answer.
inline constexpr int InputGuardMaxNamespaces = 1024;

// Largest message a guarded context reads, HTTP header included (its
// recv_maxlength): messages of this system are small.
inline constexpr unsigned int InputGuardMaxLength = 4u << 20;

// Creation function for soap_register_plugin_arg: installs the guard's
// fprepareinitrecv, fpreparerecv, fpreparefinalrecv and fparse hooks,
// chaining the ones found. Returns 0, or 20 (out of memory). Received bytes
// that break the rules end the call with 5 (syntax error) for a declaration,
// too many attributes or namespace declarations or markup the runtime would
// read otherwise than XML, 50 (nesting level), or -1 (end of file) for an
// answer cut at the length limit.
int registerInputGuard(struct soap* soap, struct soap_plugin* plugin, void* arg);

#endif  // WS_INPUTGUARD_H

// Part of libDiagnoser.so only. The gSOAP runtime is linked in from its static archive, whose
// code addresses the std::nothrow tag PC-relative; such a reference can only be resolved inside
// the library. This definition gives the library its own copy of the (empty) tag; the version
// script keeps it local, so the program's own std::nothrow is untouched.
#include <new>

namespace std {
const nothrow_t nothrow{};
}  // namespace std

/*
 * Out-of-line members of Exception, whose title (a null one read as empty) what() returns, and the
 * explicit instantiation of ExceptionImpl<1>.
 */
#include "runtime/Exception.h"

#include "runtime/ExceptionImpl.h"

namespace tarn::runtime {

Exception::Exception(const char* title) : title(title ? title : "") {}

Exception::Exception(const Exception& other) : std::exception(other), title(other.title) {}

Exception::~Exception() = default;

const char* Exception::what() const noexcept { return title.c_str(); }

template class ExceptionImpl<1>;

}  // namespace tarn::runtime

/*
 * Keeps the wide message and passes its UTF-8 form to std::runtime_error; text that cannot be
 * encoded throws std::range_error.
 */
#include "libutils/runtimeerror.h"

#include "libutils/textconversion.h"

namespace Korvan::LibUtils {

RuntimeError::RuntimeError(std::wstring message)
    : std::runtime_error(toUtf8(message))
    , m_message(std::move(message))
{
}

RuntimeError::~RuntimeError() = default;

} // namespace Korvan::LibUtils

#pragma once

#include <stdexcept>
#include <string>

namespace Korvan::LibUtils {

// The exception that carries a message meant for the user. The wide text is kept exactly as
// given; what() returns its UTF-8 form for code that only knows std::exception.
class RuntimeError : public std::runtime_error
{
public:
    explicit RuntimeError(std::wstring message);
    ~RuntimeError() override;

    const std::wstring& message() const noexcept { return m_message; }

private:
    std::wstring m_message;
};

} // namespace Korvan::LibUtils

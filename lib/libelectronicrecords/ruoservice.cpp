#include "libelectronicrecords/ruoservice.h"

namespace Korvan::LibElectronicRecords {

namespace {

template <typename T>
Task<T> refused(const wchar_t* operation)
{
    return readyTask<T>(makeError(ErrorCodes::Unknown, std::wstring(L"RuoService::") + operation + L" should not be called"));
}

} // namespace

Task<std::wstring> RuoService::new_uid()
{
    return refused<std::wstring>(L"new_uid");
}

Task<void> RuoService::updateChecksum(const std::wstring&, const std::wstring&)
{
    return refused<void>(L"updateChecksum");
}

Task<void> RuoService::checkThatChecksumIsValid(const std::wstring&, const std::wstring&)
{
    return refused<void>(L"checkThatChecksumIsValid");
}

Task<User> RuoService::login(const std::wstring&, const std::wstring&)
{
    return refused<User>(L"login");
}

bool RuoService::isRegulated()
{
    return false;
}

void RuoService::onLoginRequired(std::function<void()>)
{
    // Nobody ever needs to log in here; the callback is dropped.
}

Task<void> RuoService::setup()
{
    return readyTask<void>({});
}

std::string RuoService::serverAddress()
{
    return {};
}

} // namespace Korvan::LibElectronicRecords

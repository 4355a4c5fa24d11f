#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace Korvan::LibUtils {

// Base of classes that hand their own member functions to code expecting plain callables
// (continuations, loops over points). It holds no data.
//
//   class Saver : MemberFunctionBinder<Saver> {
//       void cancel(const std::wstring& error);
//       auto step() { return bindToInstance(this, &Saver::cancel); }   // callable(const std::wstring&)
//   };
//
// The callable keeps a plain pointer: the instance must outlive every call.
template <typename Derived>
class MemberFunctionBinder
{
protected:
    MemberFunctionBinder() = default;
    ~MemberFunctionBinder() = default;

    template <typename Instance, typename Member>
        requires std::is_member_function_pointer_v<Member> && std::is_base_of_v<Derived, std::remove_const_t<Instance>>
    static auto bindToInstance(Instance* instance, Member member)
    {
        return [instance, member](auto&&... args) -> decltype(auto) {
            return std::invoke(member, instance, std::forward<decltype(args)>(args)...);
        };
    }
};

} // namespace Korvan::LibUtils

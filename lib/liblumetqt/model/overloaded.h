#pragma once

namespace Korvan::LibLumetQt {

// One visitor made of several lambdas, for std::visit over the data model's variants.
template <typename... Fs>
struct Overloaded : Fs...
{
    using Fs::operator()...;
};
template <typename... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

} // namespace Korvan::LibLumetQt

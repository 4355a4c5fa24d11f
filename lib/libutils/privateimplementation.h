#pragma once

#include <memory>
#include <utility>

namespace Korvan::LibUtils {

// The owning base of a class that keeps everything in a private implementation object. The
// implementation type may stay incomplete in the public header; the derived class defines its
// constructors and destructor where the type is complete.
template <typename Implementation>
class PrivateImplementation
{
protected:
    explicit PrivateImplementation(std::unique_ptr<Implementation> implementation)
        : m_implementation(std::move(implementation))
    {
    }
    ~PrivateImplementation() = default;
    PrivateImplementation(const PrivateImplementation&) = delete;
    PrivateImplementation& operator=(const PrivateImplementation&) = delete;

    Implementation& impl() { return *m_implementation; }
    const Implementation& impl() const { return *m_implementation; }

private:
    std::unique_ptr<Implementation> m_implementation;
};

} // namespace Korvan::LibUtils

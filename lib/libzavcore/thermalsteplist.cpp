/*
 * Defines equality for programs and their elements, recursing through nested loops.
 */
#include "libzavcore/thermalsteplist.h"

namespace Korvan::LibZavCore {

bool ThermalStepList::operator==(const ThermalStepList& other) const
{
    return elements == other.elements && iterations == other.iterations;
}

bool ProtocolElement::operator==(const ProtocolElement& other) const
{
    // The alternatives are compared first, so the accessors below never see the wrong one.
    if (index() != other.index())
        return false;
    return isLoop() ? loop() == other.loop() : step() == other.step();
}

} // namespace Korvan::LibZavCore

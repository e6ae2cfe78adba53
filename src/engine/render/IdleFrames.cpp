#include "engine/render/IdleFrames.h"

namespace hk {

bool IdleFrames::ShouldDraw(double now, bool nudged) const
{
    return nudged || !Idle() || now - lastDrawn >= SecondsBetweenLooks;
}

bool IdleFrames::Drawn(double now, uint64_t signature)
{
    const bool same = signature != 0 && signature == last;
    stillFrames = same ? stillFrames + 1 : 0;
    last = signature;
    lastDrawn = now;
    return same;
}

} // namespace hk

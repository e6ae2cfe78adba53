#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace hk {

Component::~Component()
{
    if (alive) *alive = false;
}

Transform& Component::transform() const { return owner->transform; }

void Component::SetEnabled(bool on)
{
    if (enabledSelf == on) return;
    enabledSelf = on;
    if (destroyed || !owner || !owner->scene().IsLoaded() || !World::Exists()) return;
    if (on) {
        World::Get().Activate(*this);
    } else {
        World::Get().Deactivate(*this);
    }
}

void Component::StopListening(ContactCallback callback)
{
    listening &= static_cast<uint8_t>(~callback);
    GameObject::StructureChanged(); // receivers gathered with it listening go stale
}

void Component::StopCalling(FrameCallback callback)
{
    frameCalls &= static_cast<uint8_t>(~callback);
    if (World::Exists()) World::Get().callersDirty = true;
}

const std::shared_ptr<bool>& Component::TaskOwnerToken() const
{
    if (!alive) alive = std::make_shared<bool>(!destroyed);
    return alive;
}

} // namespace hk

#include "engine/ui/CanvasGroup.h"

namespace hk {

void CanvasGroup::Reflect(Fields<CanvasGroup>& f)
{
    f.Field("alpha", &CanvasGroup::alpha);
    f.Field("interactable", &CanvasGroup::interactable);
    f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    f.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    f.Method("BlockPointerInput", &CanvasGroup::BlockPointerInput);
    f.Method("UnblockPointerInput", &CanvasGroup::UnblockPointerInput);
}

namespace {
// Groups met from an object up: an inactive or disabled one does not count, the first that refuses
// decides, and one that ignores its parents ends the walk.
template <class Test>
bool GroupsAllow(const CanvasGroup* g, bool& done, Test test)
{
    if (!g || !g->IsActiveAndEnabled()) return true;
    if (!test(*g)) {
        done = true;
        return false;
    }
    if (g->ignoreParentGroups) done = true;
    return true;
}

template <class Test>
bool WalkGroups(const GameObject& object, Test test)
{
    bool done = false;
    for (const Transform* t = &object.transform; t && !done; t = t->Parent())
        if (!GroupsAllow(t->gameObject.GetComponent<CanvasGroup>(), done, test)) return false;
    return true;
}

template <class Test>
bool WalkGroups(std::span<const CanvasGroup* const> groups, Test test)
{
    bool done = false;
    for (size_t i = 0; i < groups.size() && !done; ++i)
        if (!GroupsAllow(groups[i], done, test)) return false;
    return true;
}

bool GroupInteractable(const CanvasGroup& g) { return g.interactable; }
bool GroupBlocksRaycasts(const CanvasGroup& g) { return g.blocksRaycasts; }
} // namespace

bool CanvasGroup::AllowsInteraction(const GameObject& object) { return WalkGroups(object, GroupInteractable); }
bool CanvasGroup::AllowsRaycasts(const GameObject& object) { return WalkGroups(object, GroupBlocksRaycasts); }
bool CanvasGroup::AllowsInteraction(std::span<const CanvasGroup* const> groups) { return WalkGroups(groups, GroupInteractable); }
bool CanvasGroup::AllowsRaycasts(std::span<const CanvasGroup* const> groups) { return WalkGroups(groups, GroupBlocksRaycasts); }

} // namespace hk

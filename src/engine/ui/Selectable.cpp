#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/View.h"

#include <cmath>

namespace hk {

namespace {

std::vector<Selectable*>& EnabledSelectables()
{
    static std::vector<Selectable*> all;
    return all;
}

Vec2 Centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

// Where a ray from the centre towards `dir` leaves the rectangle (navigation starts at the edge).
Vec2 EdgePoint(const Rect& r, Vec2 dir)
{
    Vec2 c = Centre(r);
    float sx = std::abs(dir.x) > 1e-6f ? r.width * 0.5f / std::abs(dir.x) : 1e9f;
    float sy = std::abs(dir.y) > 1e-6f ? r.height * 0.5f / std::abs(dir.y) : 1e9f;
    return c + dir * std::min(sx, sy);
}

} // namespace

const std::vector<Selectable*>& Selectable::All() { return EnabledSelectables(); }

void Selectable::Awake()
{
    RectTransform::Ensure(gameObject());
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    if (navigation != "automatic" && navigation != "horizontal" && navigation != "vertical" && navigation != "none") {
        Log::Error("Object '" + gameObject().name + "': unknown navigation '" + navigation + "' (automatic, horizontal, vertical, none)");
        navigation = "automatic";
    }
}

void Selectable::OnEnable() { EnabledSelectables().push_back(this); }

void Selectable::OnDisable()
{
    std::erase(EnabledSelectables(), this);
    hovered = pointerDown = false;
    if (EventSystem::current && EventSystem::current->Selected() == this) EventSystem::current->SetSelected(nullptr);
}

const Selectable::Above& Selectable::AboveNow() const
{
    if (above.stamp == GameObject::StructureStamp()) return above;
    above.stamp = GameObject::StructureStamp();
    above.groups.clear();
    above.views.clear();
    above.rect = GetComponent<RectTransform>();
    for (const Transform* t = &gameObject().transform; t; t = t->Parent()) {
        if (const CanvasGroup* g = t->gameObject.GetComponent<CanvasGroup>()) above.groups.push_back(g);
        if (const View* v = t->gameObject.GetComponent<View>()) above.views.push_back(v);
    }
    return above;
}

bool Selectable::IsInteractable() const
{
    if (!interactable || !IsActiveAndEnabled()) return false;
    // As CanvasGroup::AllowsInteraction and View::HiddenAbove, from the gathered lists.
    const Above& a = AboveNow();
    if (!CanvasGroup::AllowsInteraction(a.groups)) return false;
    for (const View* v : a.views)
        if (v->IsHidden()) return false;
    return true;
}

bool Selectable::IsNavigable() const { return NavigableIfSeen() && !ClippedAway(); }

bool Selectable::NavigableIfSeen() const
{
    const RectTransform* rt = GetComponent<RectTransform>();
    return navigation != "none" && IsInteractable() && rt && rt->LaidOut() && CanvasGroup::AllowsRaycasts(AboveNow().groups);
}

bool Selectable::ClippedAway() const
{
    if (!targetGraphic || !targetGraphic->HasClip()) return false;
    const Rect& clip = targetGraphic->ClipRect();
    const Rect& r = GetComponent<RectTransform>()->ScreenRect();
    return !(r.x < clip.x + clip.width && clip.x < r.x + r.width && r.y < clip.y + clip.height && clip.y < r.y + r.height);
}

void Selectable::OnPointerDown(const PointerEventData&)
{
    if (!IsInteractable()) return;
    pointerDown = true;
    if (EventSystem* es = EventSystem::current) {
        es->SetNavigationHighlight(false);
        if (navigation != "none") es->SetSelected(this);
    }
}

void Selectable::OnMove(const AxisEventData& e)
{
    Vec2 dir;
    switch (e.moveDir) {
    case MoveDirection::Left: dir = {-1, 0}; break;
    case MoveDirection::Right: dir = {1, 0}; break;
    case MoveDirection::Up: dir = {0, -1}; break;
    case MoveDirection::Down: dir = {0, 1}; break;
    case MoveDirection::None: return;
    }
    if (navigation == "horizontal" && dir.x == 0) return;
    if (navigation == "vertical" && dir.y == 0) return;
    if (Selectable* next = FindSelectable(dir); next && EventSystem::current) EventSystem::current->SetSelected(next);
}

// The best candidate lies far along the direction and close by: score = along / distance squared.
Selectable* Selectable::FindSelectable(Vec2 direction) const
{
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return nullptr;
    Vec2 dir = direction.Normalized();
    Vec2 from = EdgePoint(rt->ScreenRect(), dir);
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    // A control scrolled out of sight is reachable from its neighbours in the same scroll view,
    // which then scrolls it into view; from anywhere else it is not there.
    const ScrollRect* scroll = gameObject().GetComponentInParent<ScrollRect>();
    for (Selectable* s : EnabledSelectables()) {
        if (s == this || !s->NavigableIfSeen()) continue;
        if (s->ClippedAway() && (!scroll || s->gameObject().GetComponentInParent<ScrollRect>() != scroll)) continue;
        Vec2 to = Centre(s->GetComponent<RectTransform>()->ScreenRect()) - from;
        float along = Dot(dir, to);
        if (along <= 0.0f) continue;
        float score = along / std::max(to.LengthSquared(), 1e-3f);
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

Color Selectable::StateColor() const
{
    if (!IsInteractable()) return disabledColor;
    if (pointerDown) return pressedColor;
    bool highlight = EventSystem::current && EventSystem::current->NavigationHighlight();
    if (selected && highlight) return selectedColor;
    if (hovered) return highlightedColor;
    return normalColor;
}

void Selectable::Update()
{
    Color target = StateColor();
    float step = fadeDuration > 0 ? std::min(1.0f, Time::unscaledDeltaTime / fadeDuration) : 1.0f;
    tint = Lerp(tint, target, step);
    // Settle exactly: a colour that creeps on forever would make new baked textures forever.
    constexpr float Settled = 1.0f / 512.0f;
    if (std::abs(tint.r - target.r) < Settled && std::abs(tint.g - target.g) < Settled && std::abs(tint.b - target.b) < Settled &&
        std::abs(tint.a - target.a) < Settled) {
        tint = target;
    }
    if (targetGraphic && !targetGraphic->IsDestroyed()) targetGraphic->tint = tint;
}

} // namespace hk

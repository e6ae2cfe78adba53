#include "engine/ui/Canvas.h"

#include "engine/core/Log.h"
#include "engine/data/Content.h"
#include "engine/data/SceneLoader.h"
#include "engine/loc/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/View.h"

#include <algorithm>
#include <cmath>

namespace hk {

namespace {

std::vector<Canvas*>& Enabled()
{
    static std::vector<Canvas*> canvases;
    return canvases;
}

Rect Intersect(const Rect& a, const Rect& b)
{
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Overlaps(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

} // namespace

void Canvas::Reflect(Fields<Canvas>& f)
{
    f.Field("referenceResolution", &Canvas::referenceResolution);
    f.Field("screenMatchMode", &Canvas::screenMatchMode);
    f.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    f.Field("sortingOrder", &Canvas::sortingOrder);
    f.Field("views", &Canvas::views);
}

void Canvas::Awake()
{
    RectTransform::Ensure(gameObject());
    if (screenMatchMode != "matchWidthOrHeight" && screenMatchMode != "expand" && screenMatchMode != "shrink") {
        Log::Error("Object '" + gameObject().name + "': Canvas: unknown screenMatchMode '" + screenMatchMode +
                   "' (matchWidthOrHeight, expand, shrink)");
        screenMatchMode = "matchWidthOrHeight";
    }
    for (const std::string& name : views) {
        std::string file = "content/ui/" + name + ".json";
        try {
            nlohmann::json j = Content::LoadJson("ui/" + name + ".json");
            std::string error;
            if (!SceneLoader::InstantiateJson(gameObject().scene(), j, &transform(), &error)) Log::Error(file + ": " + error);
        } catch (const std::exception& e) {
            Log::Error(e.what());
        }
    }
}

void Canvas::OnEnable() { Enabled().push_back(this); }
void Canvas::OnDisable() { std::erase(Enabled(), this); }

const std::vector<Canvas*>& Canvas::Sorted()
{
    // Layout runs every frame: the list is kept, and sorted by insertion (a scene has a handful of
    // canvases, and std::stable_sort takes a heap buffer each call). Stable: equal orders keep
    // the order they were enabled in.
    static std::vector<Canvas*> sorted;
    const std::vector<Canvas*>& enabled = Enabled();
    sorted.assign(enabled.begin(), enabled.end());
    for (size_t i = 1; i < sorted.size(); ++i) {
        for (size_t j = i; j > 0 && sorted[j]->sortingOrder < sorted[j - 1]->sortingOrder; --j) std::swap(sorted[j], sorted[j - 1]);
    }
    return sorted;
}

float Canvas::ScaleFactorFor(Vec2 screen) const
{
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    float sx = screen.x / referenceResolution.x, sy = screen.y / referenceResolution.y;
    if (screenMatchMode == "expand") return std::min(sx, sy);
    if (screenMatchMode == "shrink") return std::max(sx, sy);
    // Averaged in log space, so that a screen twice as wide and half as high keeps the scale.
    return std::exp2(Lerp(std::log2(sx), std::log2(sy), std::clamp(matchWidthOrHeight, 0.0f, 1.0f)));
}

int Canvas::AddContext(std::vector<RayContext>& contexts, Inherited& inherited, const GameObject& object)
{
    const CanvasGroup* group = object.GetComponent<CanvasGroup>();
    const View* view = object.GetComponent<View>();
    if (group || view) {
        contexts.push_back({inherited.context, group, view});
        inherited.context = static_cast<int>(contexts.size()) - 1;
    }
    return inherited.context;
}

bool Canvas::RaysReach(int context) const
{
    bool groupsCount = true;
    for (int i = context; i >= 0 && i < static_cast<int>(contexts.size()); i = contexts[static_cast<size_t>(i)].parent) {
        const RayContext& c = contexts[static_cast<size_t>(i)];
        if (c.view && c.view->IsHidden()) return false;
        if (groupsCount && c.group && c.group->IsActiveAndEnabled()) {
            if (!c.group->blocksRaycasts) return false;
            if (c.group->ignoreParentGroups) groupsCount = false;
        }
    }
    return true;
}

void Canvas::Layout(Vec2 screen)
{
    ++pass;
    graphics.clear();
    contexts.clear();
    order = 0;
    scaleFactor = ScaleFactorFor(screen);
    size = screen / scaleFactor;
    RectTransform& root = RectTransform::Ensure(gameObject());
    root.rect = {0, 0, size.x, size.y};
    root.laidOutPosition = root.anchoredPosition;
    root.screenRect = {0, 0, screen.x, screen.y};
    root.pixelScale = root.basePixelScale = scaleFactor;
    root.canvas = this;
    root.pass = pass;
    root.drawOrder = order++;
    Frame frame{{0, 0}, scaleFactor, scaleFactor};
    Inherited inherited;
    if (CanvasGroup* g = GetComponent<CanvasGroup>(); g && g->IsActiveAndEnabled()) inherited.alpha = g->alpha;
    AddContext(contexts, inherited, gameObject());
    if (Graphic* g = GetComponent<Graphic>(); g && g->IsActiveAndEnabled()) {
        g->rayContext = inherited.context;
        g->rectTransform = &root;
        g->screenRect = root.screenRect;
        g->drawAlpha = inherited.alpha;
        g->clipped = false;
        graphics.push_back(g);
    }
    LayoutGroup* group = GetComponent<LayoutGroup>();
    std::vector<RectTransform*> placed;
    std::vector<Rect> slots;
    if (group && group->IsActiveAndEnabled()) {
        placed = group->LayoutChildren();
        slots = group->Arrange(root.rect, placed);
    }
    for (Transform* child : transform().Children()) {
        RectTransform* rt = child->gameObject.GetComponent<RectTransform>();
        auto it = std::find(placed.begin(), placed.end(), rt);
        const Rect* driven = it == placed.end() ? nullptr : &slots[static_cast<size_t>(it - placed.begin())];
        LayoutNode(child->gameObject, root.rect, frame, inherited, driven);
    }
}

void Canvas::LayoutNode(GameObject& object, const Rect& parentRect, const Frame& parentFrame, const Inherited& parentInherited,
                        const Rect* driven)
{
    if (!object.activeSelf() || object.IsDestroyed()) return;
    View* view = object.GetComponent<View>();
    if (view && view->IsHidden()) return;
    RectTransform& rt = RectTransform::Ensure(object);
    const bool mirrored = !driven && rt.mirrorInRightToLeft && Loc::IsRightToLeft();
    const Vec2 pivot{mirrored ? 1.0f - rt.pivot.x : rt.pivot.x, rt.pivot.y};

    Rect r;
    if (driven) {
        r = *driven;
    } else {
        Vec2 anchorMin = rt.anchorMin, anchorMax = rt.anchorMax, position = rt.anchoredPosition;
        if (mirrored) {
            anchorMin.x = 1.0f - rt.anchorMax.x;
            anchorMax.x = 1.0f - rt.anchorMin.x;
            position.x = -position.x;
        }
        Vec2 aMin{parentRect.x + parentRect.width * anchorMin.x, parentRect.y + parentRect.height * anchorMin.y};
        Vec2 aMax{parentRect.x + parentRect.width * anchorMax.x, parentRect.y + parentRect.height * anchorMax.y};
        Vec2 span = aMax - aMin;
        Vec2 delta = rt.sizeDelta;
        if (LayoutGroup* g = object.GetComponent<LayoutGroup>(); g && g->IsActiveAndEnabled() && g->fitToContent != "none") {
            Vec2 content = g->PreferredSize();
            if (g->FitsWidth()) delta.x = content.x - span.x;
            if (g->FitsHeight()) delta.y = content.y - span.y;
        }
        Vec2 sz = span + delta;
        Vec2 pivotPoint{aMin.x + span.x * pivot.x + position.x, aMin.y + span.y * pivot.y + position.y};
        r = {pivotPoint.x - sz.x * pivot.x, pivotPoint.y - sz.y * pivot.y, sz.x, sz.y};
    }
    rt.rect = r;
    rt.laidOutPosition = rt.anchoredPosition;
    rt.driven = driven != nullptr;
    rt.mirrored = mirrored;
    rt.canvas = this;
    rt.pass = pass;
    rt.drawOrder = order++;

    // Scale around the pivot: q = P + s * (p - P0), where P is the pivot moved by the animation.
    float s = object.transform.localScale.x * rt.animationScale;
    Vec2 p0{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
    Vec2 p = p0 + rt.animationOffset;
    Frame frame;
    frame.scale = parentFrame.scale * s;
    frame.offset = parentFrame.offset + (p - p0 * s) * parentFrame.scale;
    frame.baseScale = parentFrame.baseScale * object.transform.localScale.x;
    rt.screenRect = {frame.offset.x + r.x * frame.scale, frame.offset.y + r.y * frame.scale, r.width * frame.scale, r.height * frame.scale};
    rt.pixelScale = frame.scale;
    rt.basePixelScale = frame.baseScale;

    Inherited inherited = parentInherited;
    if (CanvasGroup* g = object.GetComponent<CanvasGroup>(); g && g->IsActiveAndEnabled()) {
        inherited.alpha = g->ignoreParentGroups ? g->alpha : inherited.alpha * g->alpha;
    }
    if (view) inherited.alpha *= view->AnimationAlpha();
    AddContext(contexts, inherited, object);
    if (RectMask2D* m = object.GetComponent<RectMask2D>(); m && m->IsActiveAndEnabled()) {
        inherited.clip = inherited.clipped ? Intersect(inherited.clip, rt.screenRect) : rt.screenRect;
        inherited.clipped = true;
    }

    if (Graphic* g = object.GetComponent<Graphic>(); g && g->IsActiveAndEnabled()) {
        g->rayContext = inherited.context;
        g->rectTransform = &rt;
        g->screenRect = rt.screenRect;
        g->drawAlpha = inherited.alpha;
        g->clipped = inherited.clipped;
        g->clipRect = inherited.clip;
        // Out of its mask entirely (a level button scrolled far away): neither drawn nor hit.
        if (!inherited.clipped || Overlaps(inherited.clip, rt.screenRect)) graphics.push_back(g);
    }

    LayoutGroup* group = object.GetComponent<LayoutGroup>();
    std::vector<RectTransform*> placed;
    std::vector<Rect> slots;
    if (group && group->IsActiveAndEnabled()) {
        placed = group->LayoutChildren();
        slots = group->Arrange(r, placed);
    }
    for (Transform* child : object.transform.Children()) {
        RectTransform* crt = child->gameObject.GetComponent<RectTransform>();
        auto it = placed.empty() ? placed.end() : std::find(placed.begin(), placed.end(), crt);
        const Rect* childDriven = it == placed.end() ? nullptr : &slots[static_cast<size_t>(it - placed.begin())];
        LayoutNode(child->gameObject, r, frame, inherited, childDriven);
    }
}

void Canvas::Draw(SDL_Renderer* renderer)
{
    bool clipping = false;
    Rect currentClip;
    for (Graphic* g : graphics) {
        if (g->IsDestroyed() || !g->IsActiveAndEnabled()) continue;
        if (g->HasClip() != clipping || (clipping && !(g->ClipRect() == currentClip))) {
            clipping = g->HasClip();
            currentClip = g->ClipRect();
            if (clipping) {
                SDL_Rect clip = ToSdlRect(currentClip);
                SDL_RenderSetClipRect(renderer, &clip);
            } else {
                SDL_RenderSetClipRect(renderer, nullptr);
            }
        }
        g->Draw(renderer);
    }
    if (clipping) SDL_RenderSetClipRect(renderer, nullptr);
}

} // namespace hk

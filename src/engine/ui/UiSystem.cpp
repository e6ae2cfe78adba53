#include "engine/ui/UiSystem.h"

#include "engine/data/Registry.h"
#include "engine/loc/LanguageSwitch.h"
#include "engine/platform/Platform.h"
#include "engine/render/Shape.h"
#include "engine/ui/ActionTrigger.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputModule.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LogMessage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/View.h"

#include <cmath>

namespace hk {

namespace {

constexpr Vec2 FallbackScreen{1280, 720};
constexpr Color HighlightColor = Color::Hex(0xffd84a);

template <class T>
void Add(const char* name)
{
    Registry::Registrar<T> registrar{name};
}

// The ring around the control that keys or a gamepad selected.
void DrawHighlight(SDL_Renderer* renderer)
{
    EventSystem* es = EventSystem::current;
    if (!es || !es->NavigationHighlight()) return;
    Selectable* s = es->Selected();
    // A control of a menu that is blocked under another (the main menu under the settings) is
    // not where the keys act: no ring around it.
    if (!s || !s->IsInteractable()) return;
    const RectTransform* rt = s->GetComponent<RectTransform>();
    if (!rt || !rt->LaidOut()) return;
    Rect r = rt->ScreenRect();
    ShapeDef def;
    def.kind = ShapeKind::RoundedBox;
    def.size = {std::round(r.width + 2 * UiSystem::HighlightMargin), std::round(r.height + 2 * UiSystem::HighlightMargin)};
    def.cornerRadius = UiSystem::HighlightRadius;
    // The ring follows the control's own outline: round around a round button, a capsule around a
    // capsule, the box's corners grown by the margin.
    if (const auto* image = dynamic_cast<const Image*>(s->targetGraphic); image && image->HasShape()) {
        const float radius = image->OutlineRadiusPixels();
        if (image->Kind() == ShapeKind::Circle) {
            def.kind = ShapeKind::Circle;
        } else if (radius >= 0.0f) {
            def.cornerRadius = std::round(radius + UiSystem::HighlightMargin);
        }
    }
    def.fill = {1, 1, 1, 0};
    def.outline = HighlightColor;
    def.outlineWidth = UiSystem::HighlightWidth;
    const CachedTexture& t = ShapeCache::Get(renderer, def, 1.0f);
    if (!t.texture) return;
    SDL_FRect dst{r.x + r.width * 0.5f - t.size.x * 0.5f, r.y + r.height * 0.5f - t.size.y * 0.5f, t.size.x, t.size.y};
    SDL_RenderCopyF(renderer, t.texture, nullptr, &dst);
}

} // namespace

void RegisterUiTypes()
{
    static const bool done = [] {
        Add<RectTransform>("RectTransform");
        Add<Canvas>("Canvas");
        Add<CanvasGroup>("CanvasGroup");
        Add<Image>("Image");
        Add<Text>("Text");
        Add<Button>("Button");
        Add<Toggle>("Toggle");
        Add<ScrollRect>("ScrollRect");
        Add<RectMask2D>("RectMask2D");
        Add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
        Add<VerticalLayoutGroup>("VerticalLayoutGroup");
        Add<LayoutElement>("LayoutElement");
        Add<View>("View");
        Add<EventSystem>("EventSystem");
        Add<InputModule>("InputModule");
        Add<ActionTrigger>("ActionTrigger");
        Add<LanguageSwitch>("LanguageSwitch");
        Add<LogMessage>("LogMessage");
        return true;
    }();
    (void)done;
}

UiSystem::UiSystem() { RegisterUiTypes(); }

Vec2 UiSystem::ScreenSize()
{
    Vec2 s = Platform::DrawableSize();
    return s.x > 0 && s.y > 0 ? s : FallbackScreen;
}

void UiSystem::LayoutAll(Vec2 screen)
{
    for (Canvas* c : Canvas::Sorted()) c->Layout(screen);
}

void UiSystem::DrawAll(SDL_Renderer* renderer)
{
    for (Canvas* c : Canvas::Sorted()) c->Draw(renderer);
    DrawHighlight(renderer);
}

void UiSystem::ReadInput()
{
    LayoutAll(ScreenSize());
    EventSystem* es = EventSystem::current;
    if (!es || !es->IsActiveAndEnabled()) return;
    InputModule* module = es->GetComponent<InputModule>();
    if (module && module->IsActiveAndEnabled()) module->Process(*es);
}

void UiSystem::Render(float)
{
    SDL_Renderer* renderer = Platform::Renderer();
    if (!renderer) return;
    LayoutAll(ScreenSize());
    DrawAll(renderer);
}

} // namespace hk

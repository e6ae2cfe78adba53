#include "engine/ui/Button.h"

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace hk {

void Button::Reflect(Fields<Button>& f)
{
    ReflectSelectable(f);
    f.Field("pressedScale", &Button::pressedScale);
    f.Field("onPress", &Button::onPress);
    f.Field("onRelease", &Button::onRelease);
    f.Field("onClick", &Button::onClick);
    f.Method("ExecuteClick", &Button::ExecuteClick);
}

void Button::Start()
{
    CheckCalls(gameObject(), onPress, "onPress");
    CheckCalls(gameObject(), onRelease, "onRelease");
    CheckCalls(gameObject(), onClick, "onClick");
}

void Button::Press()
{
    Pressed.Raise();
    Invoke(gameObject(), onPress, "onPress");
}

void Button::Release()
{
    Released.Raise();
    Invoke(gameObject(), onRelease, "onRelease");
}

void Button::Click()
{
    Clicked.Raise();
    Invoke(gameObject(), onClick, "onClick");
}

void Button::OnPointerDown(const PointerEventData& e)
{
    if (!IsInteractable()) return;
    Selectable::OnPointerDown(e);
    held = true;
    Press();
}

void Button::OnPointerUp(const PointerEventData& e)
{
    Selectable::OnPointerUp(e);
    if (!held) return;
    held = false;
    Release();
}

void Button::OnPointerClick(const PointerEventData&)
{
    if (!IsInteractable()) return;
    Click();
}

void Button::ExecuteClick()
{
    if (!IsInteractable()) return;
    punch = 0.0f;
    Press();
    Release();
    Click();
}

void Button::OnDisable()
{
    Selectable::OnDisable();
    held = false;
    punch = -1.0f;
    scale = 1.0f;
    if (RectTransform* rt = GetComponent<RectTransform>()) rt->animationScale = 1.0f;
}

void Button::Update()
{
    Selectable::Update();
    float dt = Time::unscaledDeltaTime;
    if (punch >= 0.0f) {
        punch += dt;
        // Down and back up again in one smooth half wave.
        float t = std::min(1.0f, punch / ClickAnimationSeconds);
        scale = 1.0f - (1.0f - pressedScale) * std::sin(t * Pi);
        if (t >= 1.0f) punch = -1.0f;
    } else {
        float target = held ? pressedScale : 1.0f;
        scale += (target - scale) * (1.0f - std::exp(-dt / PressResponseSeconds));
    }
    if (RectTransform* rt = OwnRect()) rt->animationScale = scale;
}

} // namespace hk

#include "game/settings/Accessibility.h"

#include "engine/core/Trace.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraEffect.h"
#include "game/progress/LocalProgress.h"

#include <algorithm>

namespace hk::Accessibility {

namespace {

bool ReadBool(const char* key)
{
    PrefsStore* store = LocalProgress::Store();
    return store && store->FindBool(key).value_or(false);
}

// Choices without a store (tools) last for the run only.
template <class Write>
void Store(Write write)
{
    if (PrefsStore* store = LocalProgress::Store()) {
        write(*store);
        store->Save();
    }
    Apply();
    Changed.Raise();
}

} // namespace

bool ReducedMotion() { return ReadBool(ReducedMotionKey); }
bool ColourBlindLook() { return ReadBool(ColourBlindLookKey); }

void SetReducedMotion(bool on)
{
    Store([on](PrefsStore& s) { s.SetBool(ReducedMotionKey, on); });
}

void SetColourBlindLook(bool on)
{
    Store([on](PrefsStore& s) { s.SetBool(ColourBlindLookKey, on); });
}

int32_t TextSize()
{
    PrefsStore* store = LocalProgress::Store();
    const int32_t stored = store ? store->FindInt(TextSizeKey).value_or(100) : 100;
    return std::find(TextSizes.begin(), TextSizes.end(), stored) != TextSizes.end() ? stored : 100;
}

void SetTextSize(int32_t percent)
{
    if (std::find(TextSizes.begin(), TextSizes.end(), percent) == TextSizes.end()) percent = 100;
    Store([percent](PrefsStore& s) { s.SetInt(TextSizeKey, percent); });
}

int32_t NextTextSize()
{
    auto it = std::find(TextSizes.begin(), TextSizes.end(), TextSize());
    return ++it == TextSizes.end() ? TextSizes.front() : *it;
}

void Apply()
{
    Text::SetReadingScale(static_cast<float>(TextSize()) / 100.0f);
    CameraEffect::SetCameraEffect();
    Trace::Write("accessibility", {{"reducedMotion", ReducedMotion()}, {"colourBlindLook", ColourBlindLook()}, {"textSize", TextSize()}});
}

} // namespace hk::Accessibility

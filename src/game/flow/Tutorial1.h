// The first level's tutorial: blocks touches while an animation shows what to do, then shows a
// hint until the character has swung up high enough.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/data/Registry.h"

namespace hk {

class Animation;
class Rigidbody2D;
class TextRenderer;

class Tutorial1 : public Component {
public:
    static inline Tutorial1* instance = nullptr;
    static constexpr float HintHeight = -3.43f; // world y above which the swing counts as learnt

    Ref<GameObject> hint;          // the hint's picture (scaled and faded)
    Ref<TextRenderer> hintText;    // its words: how to fire the hook, then, once stuck, to swing

    static constexpr const char* HookHintTerm = "TUTORIAL_HOOK_HINT";
    static constexpr const char* SwingHintTerm = "TUTORIAL_SWING_HINT";

    // An instance exists and is playing.
    static bool IsPlaying() { return instance && !instance->IsDestroyed() && instance->isPlaying; }

    // Called by the tutorial animation at its end.
    void OnTutorialCompleted();

    static void Reflect(Fields<Tutorial1>& f);
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Task ShowHint();
    void OnStickHit(Rigidbody2D* hitBody);

    Ref<Animation> tutorialAnimation;
    bool isPlaying = false;
    bool hintShown = false;
};

} // namespace hk

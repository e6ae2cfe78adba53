// The banner of a passed level ("PassBanner"): the winning attempt's time, and "New best" when it
// beat the level's best. The level flow shows it at the pass and hides it as the level is left.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"

namespace hk {

class GameObject;
class Text;

class PassBanner : public Component {
public:
    static inline PassBanner* instance = nullptr;

    Text* timeText = nullptr;
    GameObject* newBestObject = nullptr;

    // Fills the banner from BestTimes::LastPass and shows it.
    static void Show();
    static void Hide();

    static void Reflect(Fields<PassBanner>& f);
    void Awake() override;
    void OnDestroy() override;
};

} // namespace hk

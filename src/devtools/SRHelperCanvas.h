// Where the console's overlay is drawn. SRHelperCanvasCamera makes it follow the main camera (it
// stays inside the game's picture, off the bars of a very wide or tall screen); SRHelperCanvasLayer
// puts it in the interface's sorting layer "UI".
#pragma once

#include "engine/core/Component.h"
#include "engine/data/Registry.h"

namespace hk {

class SRHelperCanvasCamera : public Component {
public:
    static void Reflect(Fields<SRHelperCanvasCamera>&) {}
    void Awake() override;
    void OnDestroy() override;
};

class SRHelperCanvasLayer : public Component {
public:
    static constexpr const char* Layer = "UI";
    static void Reflect(Fields<SRHelperCanvasLayer>&) {}
    void Awake() override;
};

} // namespace hk

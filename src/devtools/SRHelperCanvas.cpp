#include "devtools/SRHelperCanvas.h"

#include "engine/console/Console.h"
#include "engine/core/Log.h"
#include "engine/render/SortingLayers.h"

namespace hk {

void SRHelperCanvasCamera::Awake() { Console::SetUseMainCamera(true); }
void SRHelperCanvasCamera::OnDestroy() { Console::SetUseMainCamera(false); }

void SRHelperCanvasLayer::Awake()
{
    if (SortingLayers::Index(Layer) < 0) Log::Warn(std::string("The console's sorting layer '") + Layer + "' is not a sorting layer of the project");
    Console::SetSortingLayer(Layer);
}

HK_REGISTER_COMPONENT(SRHelperCanvasCamera);
HK_REGISTER_COMPONENT(SRHelperCanvasLayer);

} // namespace hk

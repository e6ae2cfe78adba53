#include "game/ui/PassBanner.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/progress/BestTimes.h"
#include "game/ui/Views.h"

namespace hk {

HK_REGISTER_COMPONENT(PassBanner);

void PassBanner::Reflect(Fields<PassBanner>& f)
{
    f.Field("timeText", &PassBanner::timeText);
    f.Field("newBestObject", &PassBanner::newBestObject);
}

void PassBanner::Awake() { instance = this; }

void PassBanner::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

void PassBanner::Show()
{
    const BestTimes::Pass& pass = BestTimes::LastPass();
    if (instance) {
        if (instance->timeText) instance->timeText->SetTerm("PASS_TIME", {BestTimes::Format(pass.seconds)});
        if (instance->newBestObject) instance->newBestObject->SetActive(pass.newBest);
    }
    Views::Show("PassBanner", true);
}

void PassBanner::Hide()
{
    if (Views::IsShown("PassBanner")) Views::Hide("PassBanner", true);
}

} // namespace hk

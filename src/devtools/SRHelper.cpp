#include "devtools/SRHelper.h"

#include "devtools/SROptions.h"
#include "engine/console/Console.h"
#include "engine/data/Registry.h"

namespace hk {

namespace {

struct StandardCategory {
    const char* category;
    std::vector<const char*> entries;
    bool (SROptions::*pinned)() const;
};

const std::vector<StandardCategory>& StandardCategories()
{
    static const std::vector<StandardCategory> categories{
        {"Internet", {"Status"}, &SROptions::InternetCategoryPin},
        {"Player Services", {"Status"}, &SROptions::PlayerServicesCategoryPin},
        {"Remote Settings", {"Status"}, &SROptions::RemoteSettingsCategoryPin},
        {"Analytics", {"Firebase", "Tenjin", "Event", "Marker", "Achievement", "Timer", "TotalGameTime"},
         &SROptions::AnalyticsCategoryPin},
        {"Rate App", {"Status"}, &SROptions::RateAppCategoryPin},
        {"CustomData", {"UserId", "Data"}, &SROptions::CustomDataCategoryPin},
        {"Notifications", {"Permission", "Retention notifications"}, &SROptions::NotificationsCategoryPin},
        {"Dev", {"Log"}, &SROptions::DevLogCategoryPin},
    };
    return categories;
}

// Reads an option of the options object; before it exists every option reads off.
bool OptionOn(bool (SROptions::*option)() const)
{
    const SROptions* o = SROptions::Current();
    return o && (o->*option)();
}

} // namespace

void SRHelper::Awake()
{
    instance = this;
    shownSubscription = Console::ShownChanged.Subscribe([](bool shown) { OnPanelShown(shown); }, this);
}

void SRHelper::OnDestroy()
{
    Console::ShownChanged.Unsubscribe(shownSubscription);
    if (instance == this) instance = nullptr;
}

void SRHelper::OnPanelShown(bool shown)
{
    if (!shown && OptionOn(&SROptions::PinMainWidgetsOption)) SROptions::Current()->Set("PinMainWidgetsOption", true);
}

void SRHelper::Enable()
{
    for (const StandardCategory& c : StandardCategories()) {
        for (const char* entry : c.entries) CreateOptionIfNeeded(c.category, entry);
        if (OptionOn(c.pinned)) Console::PinCategory(c.category);
    }
    if (OptionOn(&SROptions::PinMainWidgetsOption)) PinMainWidgets();
}

void SRHelper::Disable()
{
    Console::SetProfilerDocked(false);
    Console::HideDockedConsole();
    for (const StandardCategory& c : StandardCategories()) Console::UnpinCategory(c.category);
}

void SRHelper::PinMainWidgets()
{
    Console::PinOption("Analytics", "Analytics Firebase");
    Console::PinOption("Analytics", "Analytics Tenjin");
    Console::PinCategory("Remote Settings");
    Console::PinCategory("Rate App");
    Console::PinCategory("CustomData");
    Console::PinOption("Notifications", "Notifications Permission");
}

void SRHelper::UnpinMainWidgets()
{
    const std::pair<const char*, bool (SROptions::*)() const> own[] = {
        {"Analytics", &SROptions::AnalyticsCategoryPin},
        {"Remote Settings", &SROptions::RemoteSettingsCategoryPin},
        {"Rate App", &SROptions::RateAppCategoryPin},
        {"CustomData", &SROptions::CustomDataCategoryPin},
        {"Notifications", &SROptions::NotificationsCategoryPin},
    };
    for (const auto& [category, pinned] : own) {
        if (!OptionOn(pinned)) Console::UnpinCategory(category);
    }
}

HK_REGISTER_COMPONENT(SRHelper);

} // namespace hk

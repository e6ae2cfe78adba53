#include "devtools/SRHelper.h"

#include "devtools/SROptions.h"
#include "engine/console/Console.h"
#include "engine/core/Log.h"
#include "engine/data/Registry.h"

namespace hk {

std::vector<SRHelper::Option> SRHelper::options;

SRHelper::Option& SRHelper::FindOrCreate(const std::string& category, const std::string& name)
{
    std::string displayed = category + " " + name;
    for (Option& o : options) {
        if (o.category == category && o.displayedName == displayed) return o;
    }
    Option o;
    o.category = category;
    o.displayedName = displayed;
    o.text = std::make_shared<std::optional<std::string>>();
    ConsoleOption def;
    def.name = displayed;
    def.category = category;
    def.sortPriority = 0;
    def.get = [cell = o.text] { return cell->value_or(std::string()); };
    def.set = [cell = o.text](const std::string& v) { *cell = v; };
    o.definition = Console::AddOption(std::move(def));
    options.push_back(std::move(o));
    return options.back();
}

void SRHelper::DebugNotLog(const std::string& category, const std::string& name, const std::string& text)
{
    Option& o = FindOrCreate(category, name);
    Console::Option(o.definition)->set(text);
    Console::ValueChanged(o.definition);
}

void SRHelper::Debug(const std::string& category, const std::string& name, const std::string& text,
                     const std::string& logText)
{
    DebugNotLog(category, name, text);
    std::string line = category + " " + name + ": " + text;
    if (!logText.empty()) line += ", " + logText;
    Log::Info(line);
}

void SRHelper::DebugLog(const std::string& category, const std::string& name, const std::string& logText)
{
    Log::Info(category + " " + name + ": " + logText);
}

void SRHelper::CreateOptionIfNeeded(const std::string& category, const std::string& name)
{
    FindOrCreate(category, name);
}

const std::string* SRHelper::Text(const std::string& category, const std::string& name)
{
    std::string displayed = category + " " + name;
    for (const Option& o : options) {
        if (o.category == category && o.displayedName == displayed) return o.text->has_value() ? &**o.text : nullptr;
    }
    return nullptr;
}

void SRHelper::ResetForTests()
{
    options.clear();
    Console::Reset();
}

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

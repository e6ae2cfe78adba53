#include "game/ui/Views.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/ui/MethodCall.h"
#include "engine/ui/View.h"
#include "game/flow/GameManager.h"
#include "game/settings/Accessibility.h"

#include <set>

namespace hk::Views {

namespace {

// Views asked for that do not exist: their state, and whether the warning was given.
std::set<std::string>& MissingShown()
{
    static std::set<std::string> shown;
    return shown;
}

std::set<std::string>& Warned()
{
    static std::set<std::string> warned;
    return warned;
}

void Missing(const std::string& name, const char* op, bool shown)
{
    if (Warned().insert(name).second) Log::Warn("No view " + std::string(Category) + "/" + name + " exists; its " + op + " only keeps its state");
    if (shown) {
        MissingShown().insert(name);
    } else {
        MissingShown().erase(name);
    }
    Trace::Write("view", {{"name", name}, {"op", op}});
}

// Buttons of the views send level-flow events by name.
const bool functionsRegistered = [] {
    RegisterFunction("GameManager.SendEvent", [](const std::string& event) { GameManager::SendEvent(event); });
    return true;
}();

} // namespace

void Show(const std::string& name, bool animated)
{
    if (View* v = Find(Category, name)) {
        v->Show(!animated || Accessibility::ReducedMotion());
    } else {
        Missing(name, "show", true);
    }
}

void Hide(const std::string& name, bool animated)
{
    if (View* v = Find(Category, name)) {
        v->Hide(!animated || Accessibility::ReducedMotion());
    } else {
        Missing(name, "hide", false);
    }
}

bool IsShown(const std::string& name)
{
    if (View* v = Find(Category, name)) return v->IsVisible();
    return MissingShown().contains(name);
}

} // namespace hk::Views

// Status reporting: one log line and one live console entry per (category, name). Reports work from
// the first frame whether developer mode is on or off; Enable and Disable lay the standard entries
// out and pin them while developer mode is on.
#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hk {

class SRHelper : public Component {
public:
    // One console entry; its text is what the console's getter shows.
    struct Option {
        int definition = -1;       // the console option's id
        std::string category;
        std::string displayedName; // category + " " + name
        std::shared_ptr<std::optional<std::string>> text; // empty until first set; shared with the console's getter
    };

    static inline SRHelper* instance = nullptr;
    static std::vector<Option> options;

    // Sets the entry and writes "category name: text[, logText]".
    static void Debug(const std::string& category, const std::string& name, const std::string& text,
                      const std::string& logText = {});
    // Sets the entry only.
    static void DebugNotLog(const std::string& category, const std::string& name, const std::string& text);
    // Writes "category name: logText" only.
    static void DebugLog(const std::string& category, const std::string& name, const std::string& logText);
    // Lays out an entry without a value; an existing one is left as it is.
    static void CreateOptionIfNeeded(const std::string& category, const std::string& name);

    // The entry's current text, or nullptr if it has none (tests, the options panel).
    static const std::string* Text(const std::string& category, const std::string& name);
    static void ResetForTests();

    // Lays out the standard entries, pinning each category whose pin option is on, then the main
    // widgets if they are to be pinned.
    static void Enable();
    // Unpins everything; the stored pin options stay, so the next Enable restores the pins.
    static void Disable();
    static void PinMainWidgets();
    static void UnpinMainWidgets();

    void Awake() override;
    void OnDestroy() override;

private:
    // The panel's pins go when it is hidden; pinned main widgets come back at once.
    static void OnPanelShown(bool shown);
    int shownSubscription = 0;
    static Option& FindOrCreate(const std::string& category, const std::string& name);
};

} // namespace hk

// The developer tools' view of the status entries: Enable and Disable lay the standard entries out
// and pin them while developer mode is on. Reports work from the first frame whether developer mode
// is on or off.
#pragma once

#include "engine/console/StatusEntries.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace hk {

class SRHelper : public Component {
public:
    // The status entries themselves live in the engine (StatusEntries), where every layer reports.
    using Option = StatusEntries::Entry;

    static inline SRHelper* instance = nullptr;
    static inline const std::vector<Option>& options = StatusEntries::All();

    static void Debug(const std::string& category, const std::string& name, const std::string& text,
                      const std::string& logText = {})
    {
        StatusEntries::Report(category, name, text, logText);
    }
    static void DebugNotLog(const std::string& category, const std::string& name, const std::string& text)
    {
        StatusEntries::ReportNotLog(category, name, text);
    }
    static void DebugLog(const std::string& category, const std::string& name, const std::string& logText)
    {
        StatusEntries::ReportLog(category, name, logText);
    }
    static void CreateOptionIfNeeded(const std::string& category, const std::string& name)
    {
        StatusEntries::CreateIfNeeded(category, name);
    }
    static const std::string* Text(const std::string& category, const std::string& name)
    {
        return StatusEntries::Text(category, name);
    }
    static void ResetForTests() { StatusEntries::Reset(); }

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
};

} // namespace hk

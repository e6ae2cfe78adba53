// DeveloperMode: the hidden mode for testers. The stored flag "DeveloperMode" says whether it is
// on; it can change only through Switch, once the remote settings are fetched and allow it. A fetch
// that disallows it turns it off and forbids it for the rest of the run; without any fetch the
// stored state stays as it was. While on, the console's trigger shows and the standard status
// entries are laid out and pinned (SRHelper::Enable).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/data/Registry.h"

namespace hk {

class DeveloperMode : public Component {
public:
    static constexpr const char* EnabledKey = "DeveloperMode";

    // The stored flag; reading and writing touch the store only.
    static bool Enabled();
    static void SetEnabled(bool on);
    static inline bool Forbidden = false;
    // Raised after every switch with the new state.
    static inline Event<bool> Switched;

    // Inverts the mode unless forbidden or not fetched yet.
    static void Switch();

    static void Reflect(Fields<DeveloperMode>&) {}
    // Creates the options object once the first scene is loading: everything's Start can read it.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void ResetForTests();

private:
    static void OnFetched();
    int fetchedSubscription = 0;
    Event<>* fetchedEvent = nullptr;
};

} // namespace hk

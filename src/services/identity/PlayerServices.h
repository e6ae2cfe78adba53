// Starts the cloud platform's services and signs the player in anonymously, so the remote
// settings come from the right environment. Tries again whenever the connection comes back or the
// game returns to the foreground; every step shows on the developer console.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "services/core/MainThreadQueue.h"

#include <string>

namespace hk {

class PlayerServices : public Component {
public:
    static constexpr const char* ProductionEnvironment = "production";
    static constexpr const char* DevelopmentEnvironment = "development";
    static constexpr const char* DevelopmentEnvironmentOption = "PlayerServicesDevelopmentEnvironmentOption";

    static inline std::string Environment = "undefined";
    static inline PlayerServices* instance = nullptr;

    static bool Initialized();
    static bool Authorized();
    static bool InitializedAndAuthorized() { return Initialized() && Authorized(); }
    // Checks once per frame, without a time limit; completes on the main thread.
    static Task WaitForInitializedAndAuthorized();

    // Starts what is not done yet; the game's flow also calls it when the game is resumed.
    void InitializeAndAuthorize();

    void Awake() override { instance = this; }
    void Start() override;
    void Update() override { mainThread.Drain(); }
    void OnDestroy() override;

private:
    Task InitializeAndAuthorizeSequence();
    Task Initialize();
    Task Authorize();
    void RegisterHandlers();
    static void Status(const std::string& text, const std::string& log = {});

    bool initializing = false;
    bool authorizing = false;
    int switchedOnSubscription = 0;
    MainThreadQueue mainThread;
};

} // namespace hk

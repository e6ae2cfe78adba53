// The install's local identity: the first start time, one user id shared by the device store and
// the attribution service, and the custom data text, a one-line "%%"-separated summary of the
// install (format "v3") shown on the developer console and regenerated as attribution records arrive.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"

#include <optional>
#include <string>

namespace hk {

class CustomData : public Component {
public:
    static constexpr const char* Separator = "%%";
    static constexpr const char* FormatVersion = "v3";
    static constexpr int UserIdLength = 16;
    static constexpr const char* UserIdAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";

    static inline std::optional<std::string> userId;
    static inline std::optional<std::string> Data;

    static std::optional<std::string> FirstOpenDateTime();
    static std::optional<std::string> LocalUserId();
    static std::string TenjinUserId();

    // The twelve fields joined by the separator, from what is known now.
    static std::string Compose();
    // 16 characters drawn uniformly from the alphabet (a cryptographic source: ids must not collide).
    static std::string RandomUserId();
    // "yyyy-MM-dd HH:mm:ss" in UTC.
    static std::string NowUtcText();
    static void ResetForTests();

    void Start() override;

private:
    Task StartSequence();
    Task DataUpdateSequence();
    static void SettleUserId();
};

} // namespace hk

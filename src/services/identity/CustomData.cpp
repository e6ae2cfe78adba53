/*
 * Settles the install's user id and builds the custom data text, rebuilding it as attribution and
 * deeplink records arrive. Start launches one coroutine that fills in a missing first-open time,
 * waits for the attribution service if that may supply an id, settles the id and then composes the
 * text. The order matters because Compose reads the id from the static userId. The id and the text
 * are static, so readers need no instance, and both are empty until the sequence reaches them.
 */
#include "services/identity/CustomData.h"

#include "engine/console/StatusEntries.h"
#include "engine/data/Registry.h"
#include "services/attribution/TenjinManager.h"
#include "services/core/GameHooks.h"

#include <ctime>
#include <sodium.h>

namespace hk {

namespace {
void UserIdStatus(const std::string& text, const std::string& log) { StatusEntries::Report("CustomData", "UserId", text, log); }
void DataStatus(const std::string& text, const std::string& log) { StatusEntries::Report("CustomData", "Data", text, log); }
} // namespace

std::optional<std::string> CustomData::FirstOpenDateTime() { return GameHooks::Current().firstOpenTime(); }
std::optional<std::string> CustomData::LocalUserId() { return GameHooks::Current().userId(); }
std::string CustomData::TenjinUserId() { return TenjinManager::UserId(); }

void CustomData::ResetForTests()
{
    userId.reset();
    Data.reset();
}

std::string CustomData::RandomUserId()
{
    if (sodium_init() < 0) return {};
    const std::string alphabet = UserIdAlphabet;
    std::string id;
    for (int i = 0; i < UserIdLength; ++i) {
        // randombytes_uniform avoids the bias of taking a remainder, which would favour some of
        // the 36 characters. Sixteen draws give 36^16, about 8e24, possible ids.
        id += alphabet[randombytes_uniform(static_cast<uint32_t>(alphabet.size()))];
    }
    return id;
}

std::string CustomData::NowUtcText()
{
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The text takes 19 characters and a terminating zero, so 32 bytes are enough.
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &utc);
    return buf;
}

std::string CustomData::Compose()
{
    // Position alone tells what a field means, so an unknown value stays in the list as empty text
    // instead of being left out, and the eighth field is a fixed blank. Inserting or removing an
    // entry would shift all those after it.
    const std::string fields[] = {
        FormatVersion,
        GameHooks::Current().version,
        FirstOpenDateTime().value_or(""),
        userId.value_or(""),
        TenjinManager::GetAttributionValue("advertising_id"),
        TenjinManager::GetAttributionValue("campaign_id"),
        TenjinManager::GetAttributionValue("ad_network"),
        "",
        TenjinManager::GetAttributionValue("site_id"),
        TenjinManager::GetAttributionValue("creative_name"),
        TenjinManager::GetDeeplinkValue("ad_network"),
        TenjinManager::GetDeeplinkValue("referrer"),
    };
    std::string text = fields[0];
    // Starting at 1 puts separators only between fields: twelve fields give eleven of them, and an
    // empty field shows up as "%%%%".
    for (size_t i = 1; i < std::size(fields); ++i) text += Separator + fields[i];
    return text;
}

void CustomData::Start() { StartSequence(); }

Task CustomData::StartSequence()
{
    GameHooks& game = GameHooks::Current();
    std::optional<std::string> first = game.firstOpenTime();
    // A time already stored is kept, so later starts do not move the first-open time.
    if (!first || first->empty()) game.setFirstOpenTime(NowUtcText());

    // The service's own id takes precedence, so settling the id has to wait until the service can
    // say whether it has one.
    if (TenjinManager::GetUserIdAllowed() && !TenjinManager::Initialized) {
        UserIdStatus("Waiting Tenjin...", "to check if it has a CustomerUserId");
        DataStatus("Waiting UserId...", "which is a required part of CustomData");
        co_await TenjinManager::WaitForInitialized();
    }
    SettleUserId();
    co_await DataUpdateSequence();
}

// Picks the id by priority: the attribution service's, then the stored one, then a new random one.
// The service's id overwrites the stored one and is not sent back, while either of the other two
// is passed on to the service so that both sides agree.
void CustomData::SettleUserId()
{
    GameHooks& game = GameHooks::Current();
    if (TenjinManager::GetUserIdAllowed()) {
        std::string fromService = TenjinManager::UserId();
        if (!fromService.empty()) {
            userId = fromService;
            game.setUserId(fromService);
            UserIdStatus("Taken from Tenjin", fromService + " is stored in the local save");
            return;
        }
    }
    std::optional<std::string> stored = game.userId();
    if (!stored || stored->empty()) {
        userId = RandomUserId();
        game.setUserId(*userId);
        UserIdStatus("Randomly generated", *userId + " is stored in the local save and set to Tenjin");
    } else {
        userId = *stored;
        UserIdStatus("Taken from local save", *userId + " is set to Tenjin");
    }
    TenjinManager::SetUserId(*userId);
}

// Composes a provisional text from what is known, waits, and composes again after each arrival.
// Each condition is tested afresh after a wait: if the deeplink arrives first, the second block
// runs and the third is skipped; if attribution arrives first, it is the other way round; if both
// are there, the final text follows directly.
Task CustomData::DataUpdateSequence()
{
    if (!TenjinManager::HasAttributionData() && !TenjinManager::HasDeeplinkData()) {
        Data = Compose();
        DataStatus("Generated ATT=0, DEEP=0",
                   *Data + " is generated without attribution and deeplink data which are not received yet. "
                           "Will be regenerated after receive.");
        co_await TenjinManager::WaitForAttributionOrDeeplinkData();
    }
    if (!TenjinManager::HasAttributionData()) {
        Data = Compose();
        DataStatus("Generated ATT=0, DEEP=1",
                   *Data + " generated without attribution data which is not received yet. Will be regenerated after receive.");
        TenjinManager::DebugDeeplinkData();
        co_await TenjinManager::WaitForAttributionData();
    }
    if (!TenjinManager::HasDeeplinkData()) {
        Data = Compose();
        DataStatus("Generated ATT=1, DEEP=0",
                   *Data + " generated without deeplink data which is not received yet. Will be regenerated after receive.");
        TenjinManager::DebugAttributionData();
        co_await TenjinManager::WaitForDeeplinkData();
    }
    Data = Compose();
    DataStatus("Generated ATT=1, DEEP=1", *Data + " is fully generated with attribution and deeplink data.");
    TenjinManager::DebugAttributionData();
    TenjinManager::DebugDeeplinkData();
}

HK_REGISTER_COMPONENT(CustomData);

} // namespace hk

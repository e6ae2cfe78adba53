/*
 * Keeps events in a queue mirrored by a file of JSON lines: Load fills the queue, Add appends to
 * both, and Rewrite replaces the file when events leave. Pump posts the front of the queue as a
 * batch and removes it only after a good answer. While a batch is out its events must stay at the
 * front, so Add puts new ones at the back and drops only behind the batch. The worker answers
 * through the mailbox.
 */
#include "services/analytics/Outbox.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "services/core/Http.h"
#include "services/core/Workers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace hk {

namespace {
constexpr size_t MaxLineBytes = 16 * 1024; // a longer line in an old outbox is not an event of ours
}

Outbox::Outbox(OutboxDef d) : def(std::move(d))
{
    if (!def.endpoint.empty() && !IsAllowedUrl(def.endpoint, false)) {
        Log::Warn("Analytics: the " + def.service + " endpoint is not an http or https URL; events are kept only");
        def.endpoint.clear();
    }
    Load();
}

void Outbox::Load()
{
    if (def.file.empty()) return;
    std::ifstream in(def.file, std::ios::binary);
    if (!in) return;
    std::string line;
    size_t skipped = 0;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // An over-long line becomes a null value without being parsed, and parse is told not to
        // throw, so both kinds of bad line fail the test below and are counted.
        nlohmann::json j = line.size() > MaxLineBytes ? nlohmann::json() : nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("event") || !j["event"].is_string()) {
            ++skipped;
            continue;
        }
        events.push_back(std::move(j));
        // The file lists the oldest first, so dropping from the front keeps the newest maxEvents.
        if (events.size() > def.maxEvents) events.pop_front();
    }
    if (skipped > 0) {
        Log::Warn("Analytics: " + std::to_string(skipped) + " damaged lines of the " + def.service + " outbox were dropped");
        Rewrite();
    }
    if (!events.empty()) Log::Info("Analytics: " + std::to_string(events.size()) + " " + def.service + " events kept from before");
}

void Outbox::Rewrite()
{
    if (def.file.empty()) return;
    // Written beside the old file and then renamed over it, so a write that fails here leaves the
    // old outbox in place. The inner block closes the stream before the rename.
    std::string temporary = def.file + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const auto& e : events) out << e.dump() << '\n';
        if (!out) {
            Log::Warn("Analytics: the " + def.service + " outbox could not be written");
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, def.file, ec);
}

void Outbox::Append(const nlohmann::json& line)
{
    if (def.file.empty()) return;
    std::ofstream out(def.file, std::ios::binary | std::ios::app);
    out << line.dump() << '\n';
}

void Outbox::Add(const std::string& event, const nlohmann::json& params)
{
    Trace::Write("analytics", {{"service", def.service}, {"event", event}, {"params", params}});
    nlohmann::json line{{"event", event}, {"params", params}};
    events.push_back(line);
    // With the default limit of 2000 and 50 in flight, the 2001st event drops min(200, 1950) = 200
    // from index 50 on, leaving 1801. The subtracted 1 spares the event just added.
    if (events.size() > def.maxEvents && inFlight < events.size() - 1) {
        // The oldest waiting tenth goes at once, so the file is rewritten once per many events
        // rather than at each; a batch being sent stays until its answer is in.
        size_t drop = std::min(std::max<size_t>(1, def.maxEvents / 10), events.size() - 1 - inFlight);
        auto first = events.begin() + static_cast<std::ptrdiff_t>(inFlight);
        events.erase(first, first + static_cast<std::ptrdiff_t>(drop));
        if (!warnedDropping) Log::Warn("Analytics: the " + def.service + " outbox is full; the oldest events are dropped");
        warnedDropping = true;
        // The queue already holds the new event, so the rewritten file has it too, and Append
        // would write it twice.
        Rewrite();
        return;
    }
    Append(line);
}

void Outbox::Pump(double now)
{
    if (inFlight > 0) {
        std::optional<bool> ok = sent.Take();
        // No verdict yet; one batch is out at a time, so nothing else is started.
        if (!ok) return;
        if (*ok) {
            events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(std::min(inFlight, events.size())));
            Rewrite();
            retryPause = 0.0;
            // Lets the next batch go out in this same call.
            nextTry = now;
        } else {
            // With the defaults the pauses run 2, 4, 8 and so on to 256, then stay at 300.
            retryPause = retryPause <= 0.0 ? def.firstRetrySeconds : std::min(retryPause * 2.0, def.maxRetrySeconds);
            nextTry = now + retryPause;
        }
        // After a failure the events are still at the front, so the next batch begins with them
        // again.
        inFlight = 0;
    }
    if (def.endpoint.empty() || events.empty() || now < nextTry) return;

    inFlight = std::min(def.batchSize, events.size());
    nlohmann::json batch{{"service", def.service}, {"events", nlohmann::json::array()}};
    for (size_t i = 0; i < inFlight; ++i) batch["events"].push_back(events[i]);
    HttpRequest request;
    request.url = def.endpoint;
    request.method = "POST";
    request.body = batch.dump();
    request.headers = def.headers;
    request.headers.push_back("Content-Type: application/json");
    request.totalTimeoutSeconds = def.timeoutSeconds;
    request.connectTimeoutSeconds = std::min(5.0, def.timeoutSeconds);
    request.maxBytes = 16 * 1024; // the answer is only looked at for its status
    // Request and mailbox are captured by value, so the task does not refer to this Outbox.
    Workers::Run([request, box = sent](const std::atomic<bool>& cancel) mutable {
        HttpResponse r = HttpPerform(request, cancel);
        box.Put(r.ok);
    });
}

} // namespace hk

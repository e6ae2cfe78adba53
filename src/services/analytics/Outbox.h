// A service's outbox: every event it reports is written as one JSON line to a file in the data
// folder and as an `analytics` trace line. When an endpoint is set, a worker sends what is waiting
// in batches over HTTP, retrying with a growing pause; whatever could not be sent stays in the
// file for the next launch. The file is bounded: past MaxEvents the oldest events are dropped.
#pragma once

#include "services/core/Mailbox.h"

#include <cstddef>
#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hk {

struct OutboxDef {
    std::string service;              // "analytics" or "attribution": the trace's and the batch's service
    std::string file;                 // the outbox file; empty: memory only
    std::string endpoint;             // http(s) URL the batches are posted to; empty: kept only
    std::vector<std::string> headers; // sent with each batch; may carry the service key, so never logged
    size_t maxEvents = 2000;          // older events beyond this are dropped
    size_t batchSize = 50;            // events per request
    double firstRetrySeconds = 2.0;   // pause after a failed send, doubled each time
    double maxRetrySeconds = 300.0;
    double timeoutSeconds = 10.0;     // one request, answer included
};

class Outbox {
public:
    explicit Outbox(OutboxDef def);

    // Records one event: {"event": name, "params": {...}}. Main thread.
    void Add(const std::string& event, const nlohmann::json& params);
    // Main thread, once a frame: takes a finished send's result, starts the next one when due.
    // `now` is unscaled seconds.
    void Pump(double now);

    size_t Pending() const { return events.size(); }
    bool Sending() const { return inFlight > 0; }
    const OutboxDef& Def() const { return def; }

private:
    void Load();
    void Rewrite();
    void Append(const nlohmann::json& line);

    OutboxDef def;
    std::deque<nlohmann::json> events;
    size_t inFlight = 0;        // events of the batch being sent (the front of `events`)
    Mailbox<bool> sent;         // the worker's verdict on that batch
    double nextTry = 0.0;
    double retryPause = 0.0;
    bool warnedDropping = false;
};

} // namespace hk

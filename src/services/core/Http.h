// Blocking HTTP(S) and file transfers through libcurl, for the services' worker threads only.
// Every transfer is bounded: a connect time-out, a total time-out and a size cap, and it stops
// early when its cancel flag is raised, so a slow or hostile server never holds anything up.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace hk {

struct HttpRequest {
    std::string url;
    std::string method = "GET";          // "GET" or "POST"
    std::string body;                    // sent with POST
    std::vector<std::string> headers;    // "Name: value"; may carry keys, so never logged
    double connectTimeoutSeconds = 5.0;
    double totalTimeoutSeconds = 10.0;
    size_t maxBytes = 256 * 1024;        // a longer answer is refused, not truncated
    bool allowFile = false;              // file:// besides http:// and https://
};

struct HttpResponse {
    bool ok = false;      // transfer finished and (for HTTP) the status was 2xx
    long status = 0;      // HTTP status; 0 for files and failed transfers
    std::string body;
    std::string error;    // why it failed, fit for a log line (no URL, no headers)
};

// Runs the transfer on the calling thread. `cancel` is polled during the transfer.
HttpResponse HttpPerform(const HttpRequest& request, const std::atomic<bool>& cancel);

// True for http:// and https:// URLs (and file:// ones when allowed) with a host part.
bool IsAllowedUrl(const std::string& url, bool allowFile);
// The URL without user name, password, query or fragment: what a log line may show.
std::string UrlForLog(const std::string& url);
// The host part of an http(s) URL, lower case, without brackets, port or user name; empty when
// there is none.
std::string UrlHost(const std::string& url);
// Whether a request to `url` may carry a secret: https, or plain http to this machine's loopback
// address (where nothing crosses a network).
bool KeepsSecretsOffTheWire(const std::string& url);

} // namespace hk

/*
 * Checks a URL, runs one blocking curl transfer within limits on time, size and protocol, and
 * turns the outcome into an HttpResponse. A Transfer on HttpPerform's stack links curl's callbacks
 * to the call: OnData gathers the body in it and OnProgress reads the cancel flag through it. The
 * URL helpers build on Scheme, whose empty result means the text has no scheme.
 */
#include "services/core/Http.h"

#include <algorithm>
#include <cstdio>
#include <curl/curl.h>
#include <mutex>

namespace hk {

namespace {

struct Transfer {
    const std::atomic<bool>* cancel;
    size_t maxBytes;
    std::string body;
    bool tooLong = false;
};

size_t OnData(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Tested before appending, so the body never grows past the cap: with a cap of 10 and 8 bytes
    // held, a piece of 2 fits and a piece of 3 is refused whole.
    if (t->body.size() + n > t->maxBytes) {
        t->tooLong = true;
        return 0; // makes curl stop with CURLE_WRITE_ERROR
    }
    t->body.append(data, n);
    return n;
}

// Called by curl at least once a second while a transfer stands still, far more often while it moves.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*>(user)->cancel->load() ? 1 : 0;
}

// Lower-casing keeps the length, so callers can cut the scheme's size plus 3 for "://" from the
// original URL.
std::string Scheme(const std::string& url)
{
    size_t colon = url.find("://");
    if (colon == std::string::npos) return {};
    std::string s = url.substr(0, colon);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

bool IsAllowedUrl(const std::string& url, bool allowFile)
{
    if (url.size() > 2048) return false;
    for (char c : url) {
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    }
    std::string scheme = Scheme(url);
    std::string rest = scheme.empty() ? "" : url.substr(scheme.size() + 3);
    // A slash straight after "://" means the host is missing. For file it is the reverse: the rest
    // must start with a slash, so a file URL that names a host is refused.
    if (scheme == "http" || scheme == "https") return !rest.empty() && rest[0] != '/';
    if (scheme == "file") return allowFile && !rest.empty() && rest[0] == '/';
    return false;
}

std::string UrlForLog(const std::string& url)
{
    std::string scheme = Scheme(url);
    if (scheme.empty()) return "(not a URL)";
    std::string rest = url.substr(scheme.size() + 3);
    // The query goes first, so a '/' or '@' inside it cannot mislead the searches below. The '@'
    // is then sought backwards from the first slash, which leaves one in the path alone:
    // "u:p@host/a@b?k=1" becomes "host/a@b".
    if (size_t q = rest.find_first_of("?#"); q != std::string::npos) rest.erase(q);
    size_t slash = rest.find('/');
    if (size_t at = rest.rfind('@', slash); at != std::string::npos) rest.erase(0, at + 1);
    return scheme + "://" + rest;
}

std::string UrlHost(const std::string& url)
{
    std::string scheme = Scheme(url);
    if (scheme != "http" && scheme != "https") return {};
    std::string rest = url.substr(scheme.size() + 3);
    // The min turns "not found" into the text's length, as erase throws for a position past the
    // end.
    rest.erase(std::min(rest.find_first_of("/?#"), rest.size()));
    if (size_t at = rest.rfind('@'); at != std::string::npos) rest.erase(0, at + 1);
    std::string host;
    // An IPv6 host holds colons itself, so it ends at the bracket and not at the first colon:
    // "[::1]:8080" gives "::1".
    if (!rest.empty() && rest[0] == '[') {
        size_t close = rest.find(']');
        if (close == std::string::npos) return {};
        host = rest.substr(1, close - 1);
    } else {
        host = rest.substr(0, rest.find(':'));
    }
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return host;
}

bool KeepsSecretsOffTheWire(const std::string& url)
{
    if (!IsAllowedUrl(url, false)) return false;
    if (Scheme(url) == "https") return true;
    std::string host = UrlHost(url);
    if (host == "localhost" || host == "::1") return true;
    // 127.0.0.0/8, written as four decimal parts: "127.0.0.1.example.org" is some other machine.
    unsigned parts[4];
    char tail = 0;
    return std::sscanf(host.c_str(), "%u.%u.%u.%u%c", &parts[0], &parts[1], &parts[2], &parts[3], &tail) == 4 &&
           parts[0] == 127 && parts[1] < 256 && parts[2] < 256 && parts[3] < 256;
}

HttpResponse HttpPerform(const HttpRequest& request, const std::atomic<bool>& cancel)
{
    static std::once_flag curlReady;
    // Several workers may arrive together; call_once lets one initialise curl while the others
    // wait.
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpResponse response;
    if (!IsAllowedUrl(request.url, request.allowFile)) {
        response.error = "not an allowed URL";
        return response;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "no transfer handle";
        return response;
    }
    Transfer t{&cancel, request.maxBytes, {}, false};
    curl_slist* headers = nullptr;
    for (const std::string& h : request.headers) headers = curl_slist_append(headers, h.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, request.allowFile ? "http,https,file" : "http,https");
    // Only a plain fetch follows a redirect: curl hands the request's own headers (which may carry
    // a service key) to whatever host a redirect names, and a redirected POST loses its body.
    if (request.method == "GET" && request.headers.empty()) {
        // A redirect may not lead to a file, even when the request itself may name one.
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    }
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // threads must not get SIGALRM from the resolver
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeoutSeconds * 1000));
    // This stops a transfer whose announced length is too big; OnData catches the rest by
    // counting.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // Curl calls the progress function, and with it the cancel check, only when this is 0.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Hookling/" HOOKLING_VERSION);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // Curl keeps the pointer without copying, so the request must outlive the transfer. The
        // explicit size lets a body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }

    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    // Tested first, because a refusal by OnData reaches us as a plain write error that would hide
    // the reason.
    if (t.tooLong || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = "the answer is longer than " + std::to_string(request.maxBytes) + " bytes";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        response.error = "cancelled";
    } else if (code != CURLE_OK) {
        response.error = curl_easy_strerror(code);
    } else if (response.status != 0 && (response.status < 200 || response.status > 299)) {
        response.error = "HTTP " + std::to_string(response.status);
    } else {
        response.ok = true;
        response.body = std::move(t.body);
    }
    // Curl uses the header list during the transfer without copying it, so it is freed only now.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

} // namespace hk

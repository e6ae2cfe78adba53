#include "services/core/Http.h"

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
    if (scheme == "http" || scheme == "https") return !rest.empty() && rest[0] != '/';
    if (scheme == "file") return allowFile && !rest.empty() && rest[0] == '/';
    return false;
}

std::string UrlForLog(const std::string& url)
{
    std::string scheme = Scheme(url);
    if (scheme.empty()) return "(not a URL)";
    std::string rest = url.substr(scheme.size() + 3);
    if (size_t q = rest.find_first_of("?#"); q != std::string::npos) rest.erase(q);
    size_t slash = rest.find('/');
    if (size_t at = rest.rfind('@', slash); at != std::string::npos) rest.erase(0, at + 1);
    return scheme + "://" + rest;
}

HttpResponse HttpPerform(const HttpRequest& request, const std::atomic<bool>& cancel)
{
    static std::once_flag curlReady;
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
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // threads must not get SIGALRM from the resolver
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Hookling/" HOOKLING_VERSION);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }

    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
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
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

} // namespace hk

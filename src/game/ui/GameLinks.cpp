#include "game/ui/GameLinks.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <cctype>
#include <sstream>

#ifndef HOOKLING_STORE_URL
#define HOOKLING_STORE_URL "https://play.google.com"
#endif
#ifndef HOOKLING_DEVELOPER_ID
#define HOOKLING_DEVELOPER_ID "Hookling"
#endif
#ifndef HOOKLING_WEBSITE_URL
#define HOOKLING_WEBSITE_URL "https://hookling.example"
#endif
#ifndef HOOKLING_LINK_ALLOWLIST
#define HOOKLING_LINK_ALLOWLIST "https://play.google.com/ https://hookling.example/"
#endif

namespace hk::GameLinks {

namespace {

// Letters, digits and the few marks an id may carry stay; anything else is percent-encoded.
std::string EncodeQueryValue(const std::string& value)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string WithoutTrailingSlash(std::string s)
{
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

} // namespace

std::string MoreGamesUrl()
{
    return WithoutTrailingSlash(HOOKLING_STORE_URL) + "/store/apps/dev?id=" + EncodeQueryValue(HOOKLING_DEVELOPER_ID);
}
std::string PrivacyPolicyUrl() { return WithoutTrailingSlash(HOOKLING_WEBSITE_URL) + "/privacy/"; }
std::string TermsOfUseUrl() { return WithoutTrailingSlash(HOOKLING_WEBSITE_URL) + "/terms/"; }

void OpenMoreGames() { Open(MoreGamesUrl()); }
void OpenPrivacyPolicy() { Open(PrivacyPolicyUrl()); }
void OpenTermsOfUse() { Open(TermsOfUseUrl()); }

const std::vector<std::string>& AllowList()
{
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        std::stringstream in(HOOKLING_LINK_ALLOWLIST);
        std::string item;
        while (in >> item) {
            if (item.empty()) continue;
            if (item.back() != '/') {
                Log::Warn("Links: allow-list entry '" + item + "' does not end with '/'; it is left out");
                continue;
            }
            out.push_back(item);
        }
        return out;
    }();
    return list;
}

bool Allowed(const std::string& url, const std::vector<std::string>& allowed)
{
    for (unsigned char c : url) {
        if (c <= ' ' || c == 0x7f) return false;
    }
    for (const std::string& prefix : allowed) {
        if (!prefix.empty() && prefix.back() == '/' && url.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

bool Open(const std::string& url)
{
    if (!Allowed(url, AllowList())) {
        Log::Warn("Links: refused " + url + " (not in the build's allow-list)");
        return false;
    }
    if (Platform::IsHeadless()) {
        Log::Info("Links: would open " + url + " (headless)");
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warn("Links: could not open " + url + ": " + SDL_GetError());
        return false;
    }
    Log::Info("Links: opened " + url);
    return true;
}

} // namespace hk::GameLinks

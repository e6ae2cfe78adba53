// GameLinks: the outside pages the settings menu opens (the maker's other games in the store, the
// privacy policy, the terms of use), in the system's browser.
//
// The addresses and the allow-list they must match are build settings (HOOKLING_STORE_URL,
// HOOKLING_DEVELOPER_ID, HOOKLING_WEBSITE_URL, HOOKLING_LINK_ALLOWLIST); an address the list does
// not allow is refused and logged, never opened. Headless runs log the address instead of opening it.
#pragma once

#include <string>
#include <vector>

namespace hk::GameLinks {

std::string MoreGamesUrl();
std::string PrivacyPolicyUrl();
std::string TermsOfUseUrl();

void OpenMoreGames();
void OpenPrivacyPolicy();
void OpenTermsOfUse();

// Whether `url` begins with one of `allowed` (each an address ending in "/", so that
// "https://shop.example.evil/" never passes for "https://shop.example/"), and holds no spaces or
// control characters.
bool Allowed(const std::string& url, const std::vector<std::string>& allowed);
// The build's allow-list.
const std::vector<std::string>& AllowList();
// Opens `url` if the allow-list allows it; false when refused or when the system could not.
bool Open(const std::string& url);

} // namespace hk::GameLinks

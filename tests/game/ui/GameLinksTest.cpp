// Outside links open only addresses the build's allow-list begins.
#include "game/ui/GameLinks.h"

#include <gtest/gtest.h>

TEST(GameLinks, OnlyAddressesTheAllowListBeginsPass)
{
    const std::vector<std::string> allowed{"https://play.google.com/", "https://hookling.example/"};
    const struct {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://play.google.com/store/apps/dev?id=Hookling", true},
        {"https://hookling.example/privacy/", true},
        {"https://play.google.com.evil.example/", false}, // a longer host is another site
        {"http://play.google.com/store", false},
        {"https://hookling.example/privacy/ --flag", false},
        {"https://hookling.example/\nprivacy", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(hk::GameLinks::Allowed(c.url, allowed), c.ok) << c.url;
}

TEST(GameLinks, TheBuildsOwnPagesAreAllowed)
{
    for (const std::string& url : {hk::GameLinks::MoreGamesUrl(), hk::GameLinks::PrivacyPolicyUrl(), hk::GameLinks::TermsOfUseUrl()})
        EXPECT_TRUE(hk::GameLinks::Allowed(url, hk::GameLinks::AllowList())) << url;
    EXPECT_NE(hk::GameLinks::MoreGamesUrl().find("/store/apps/dev?id="), std::string::npos);
    EXPECT_TRUE(hk::GameLinks::PrivacyPolicyUrl().ends_with("/privacy/"));
}

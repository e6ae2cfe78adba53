#include "engine/platform/Device.h"

#include <gtest/gtest.h>

namespace hk {

// A profile is outside input: a number that does not fit the type asked for falls back to the
// default instead of being cast out of range.
TEST(DeviceProfile, NumbersThatDoNotFitTheTypeGiveTheFallback)
{
    struct Case {
        const char* json;
        int expected;
    };
    const Case cases[] = {
        {R"({"width": 1280})", 1280},
        {R"({"width": 1280.7})", 1280},
        {R"({"width": 5555555555555555555555555555918})", -1},
        {R"({"width": -3e12})", -1},
        {R"({"width": 2147483647})", 2147483647},
        {R"({"width": 2147483648})", -1},
        {R"({"width": "1280"})", -1},
        {R"({"width": null})", -1},
        {R"({})", -1},
    };
    std::string error;
    for (const Case& c : cases) {
        ASSERT_TRUE(Device::Parse(c.json, "test.json", error)) << c.json;
        EXPECT_EQ(Device::Get("width", -1), c.expected) << c.json;
    }
    ASSERT_TRUE(Device::Parse(R"({"refreshRate": 1e300})", "test.json", error));
    EXPECT_FLOAT_EQ(Device::Get("refreshRate", 60.0f), 60.0f);
    Device::SetProfile(nlohmann::json::object());
}

} // namespace hk

/*
 * Checks how input script text is parsed, without running the game. One test feeds a valid script
 * and reads back the typed events in time order; the other feeds faulty lines one at a time and
 * expects a refusal with a message that names the source, the line and the fault. Both go through
 * the static Parse, which fills a script and an error string and returns whether it succeeded.
 */
#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

TEST(InputScript, ParsesEveryLineKindAndSortsByTime)
{
    hk::InputScript s;
    std::string error;
    ASSERT_TRUE(hk::InputScript::Parse("# a comment\n1 up 0\n0.5 down 0 10 20\n0.6 move 0 11 21\n0.7 downw 1 -2.5 3\n"
                                       "0.8 movew 1 0 0\n2 key escape\n3 focus 0\n3.5 net 1\n4 quit # bye\n",
                                       "s", s, error))
        << error;
    // Ten lines give nine events, as the comment line makes none and the "# bye" after quit is
    // ignored.
    ASSERT_EQ(s.events.size(), 9u);
    EXPECT_EQ(s.events[0].kind, hk::ScriptEvent::Kind::Down);
    EXPECT_EQ(s.events[0].position, hk::Vec2(10, 20));
    EXPECT_EQ(s.events[2].kind, hk::ScriptEvent::Kind::DownWorld);
    // The release at 1 s is written first but lands fifth, behind the events at 0.5, 0.6, 0.7 and
    // 0.8 s.
    EXPECT_EQ(s.events[4].kind, hk::ScriptEvent::Kind::Up);
    EXPECT_EQ(s.events[5].key, "escape");
    // Focus and net share the `on` field: "focus 0" gives false, "net 1" true.
    EXPECT_FALSE(s.events[6].on);
    EXPECT_TRUE(s.events[7].on);
}

TEST(InputScript, BadLinesNameTheLineAndTheFault)
{
    struct Case {
        // A std::string, since one case builds its line at run time with a 100000-letter key name.
        std::string line;
        const char* message;
    } cases[] = {
        {"x down 0 1 1", "s:2: 'x' is not a time"},
        {"-1 up 0", "s:2: the time must not be negative"},
        {"1 down 0 1", "s:2: down needs X and Y"},
        {"1 down -1 1 1", "s:2: down needs a finger id"},
        {"1 key f12", "s:2: unknown key 'f12'"},
        {"1 keydown", "s:2: keydown needs a key name"},
        {"1 pad plug", "s:2: pad needs attach, detach"},
        {"1 pad button z 1", "s:2: unknown pad button 'z'"},
        {"1 pad button a 2", "s:2: a pad button is 0 or 1"},
        {"1 pad axis leftx 1.5", "s:2: a pad axis is from -1 to 1"},
        {"1 pad axis leftx nan", "s:2: pad axis needs a value"},
        {"1 focus 2", "s:2: focus needs 0 or 1"},
        {"1 jump", "s:2: unknown event 'jump'"},
        {"1 up 0 extra", "s:2: unexpected 'extra'"},
        {"1", "s:2: missing event"},
        // Times std::stod takes: a nan line never fired and held back every line after it.
        {"nan up 0", "s:2: 'nan' is not a time"},
        {"inf up 0", "s:2: 'inf' is not a time"},
        {"0x1 up 0", "s:2: '0x1' is not a time"},
        {"1e3 up 0", "s:2: '1e3' is not a time"},
        {"+1 up 0", "s:2: '+1' is not a time"},
        {"1.2.3 up 0", "s:2: '1.2.3' is not a time"},
        {"99999999 up 0", "s:2: the time '99999999' is beyond"},
        {"1 up 2147483648", "s:2: up needs a finger id (a whole number from 0 to 255)"},
        {"1 down 1e300 1 1", "s:2: down needs a finger id"},
        {"1 down 0 nan 1", "s:2: down needs X and Y (finite numbers)"},
        {"1 down 0 1 1e400", "s:2: down needs X and Y"},
        {"1 key " + std::string(100000, 'k'), "s:2: unknown key 'kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...' ("},
    };
    for (const Case& c : cases) {
        hk::InputScript s;
        std::string error;
        // The valid first line puts the faulty one second, hence "s:2:" in each expected message.
        EXPECT_FALSE(hk::InputScript::Parse(std::string("0 quit\n") + c.line + "\n", "s", s, error));
        // Searching for a part lets the table hold just the start of a longer message.
        EXPECT_NE(error.find(c.message), std::string::npos) << error.substr(0, 200);
        EXPECT_LT(error.size(), 200u) << "a long word is cut in the message";
    }
}

// Text entry driven by the window's events: typing, composing, limits, flags.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/TextInputData.h"
#include "platform/Utf16.h"

namespace {
// Drives a text input object through tables of steps and compares the shown text and the changed
// flag after each one; two further tests cover the key flags and the size bounds. The helper
// functions build the actions of the steps, and one object lives through a whole table, so each
// expected text builds on the steps before it. The flag has to be checked before the text is read,
// because reading clears it.
struct Step {
    const char* what;
    std::function<void(TextInputData&)> act;
    std::u16string shown;  // the text as shown afterwards
    bool changed;          // the changed flag before the text is taken
};

void RunSteps(const char* name, const std::vector<Step>& steps)
{
    TextInputData t;
    for (const Step& s : steps) {
        s.act(t);
        EXPECT_EQ(t.changed(), s.changed) << name << ": " << s.what;
        EXPECT_EQ(t.GetText(), s.shown) << name << ": " << s.what;
        EXPECT_FALSE(t.changed()) << name << ": taking the text clears the flag";
    }
}

// The limit is set after opening. The lambdas here and below capture by value, since they run
// after the helper has returned.
auto Open(int max) { return [max](TextInputData& t) { t.Open(); t.SetMaxLength(max); }; }
auto Type(std::string s) { return [s](TextInputData& t) { t.OnTextInput(s); }; }
auto Compose(std::string s) { return [s](TextInputData& t) { t.OnTextEditing(s); }; }
auto Backspace() { return [](TextInputData& t) { t.OnBackspaceKey(); }; }
}  // namespace

TEST(TextInputData, EventTable)
{
    RunSteps("closed", {
        {"typing before any open is ignored", Type("abc"), u"", false},
        {"so is backspace", Backspace(), u"", false},
    });
    // Three units plus ten make thirteen, so the final m is lost and backspace then removes the l.
    RunSteps("maximum 12", {
        {"open", Open(12), u"", false},
        {"abc", Type("abc"), u"abc", true},
        {"the thirteenth is cut at once", Type("defghijklm"), u"abcdefghijkl", true},
        {"one back", Backspace(), u"abcdefghijk", true},
    });
    RunSteps("backspace on empty", {
        {"open", Open(256), u"", false},
        {"still marks changed", Backspace(), u"", true},
    });
    // Characters added during a composition are dropped, not queued: zz is still absent after the
    // commit. In the last step four committed units leave 12 - 4 = 8 places, so the digits 8 and 9
    // are not shown.
    RunSteps("composition", {
        {"open", Open(12), u"", false},
        {"typed", Type("ab"), u"ab", true},
        {"composing is shown after the text", Compose("かな"), u"abかな", true},
        {"typed characters wait while composing", [](TextInputData& t) { t.AddChar(u"zz"); }, u"abかな", false},
        {"the result commits", Type("仮名"), u"ab仮名", true},
        {"a cancelled composition", Compose("x"), u"ab仮名x", true},
        {"is emptied", Compose(""), u"ab仮名", true},
        {"shown text is cut at the maximum", Compose("0123456789"), u"ab仮名01234567", true},
    });
    RunSteps("paste", {
        {"open", Open(12), u"", false},
        {"first line of the clipboard", [](TextInputData& t) { t.OnPaste(u"10.0.0.1\r\nnext"); }, u"10.0.0.1", true},
        {"control characters dropped", [](TextInputData& t) { t.OnPaste(u"\t:9"); }, u"10.0.0.1:9", true},
    });
    // The emoji takes two UTF-16 units. With a limit of 3, ab leaves one place, and half a pair
    // must not be stored; a limit of 4 fits it exactly.
    RunSteps("surrogate pairs", {
        {"open", Open(3), u"", false},
        {"a pair cut in half is dropped", Type("ab\xF0\x9F\x98\x80"), u"ab", true},
        {"room for it", [](TextInputData& t) { t.SetMaxLength(4); t.OnTextInput("\xF0\x9F\x98\x80"); }, u"ab\U0001F600", true},
        {"backspace takes the whole pair", Backspace(), u"ab", true},
    });
}

TEST(TextInputData, EnterAndEscOnlyWhileActiveAndUntilClear)
{
    TextInputData t;
    t.OnEnterKey();
    t.OnEscapeKey();
    EXPECT_FALSE(t.enter());
    EXPECT_FALSE(t.esc());
    t.Open();
    t.OnEnterKey();
    EXPECT_TRUE(t.enter());
    EXPECT_FALSE(t.esc());
    t.OnEscapeKey();
    t.GetText();
    EXPECT_TRUE(t.enter() && t.esc()) << "flags outlive reading the text";
    t.Clear();
    EXPECT_FALSE(t.enter() || t.esc() || t.active() || t.changed());
    EXPECT_EQ(t.maxLength(), TextInputData::kNoLimit);
}

TEST(TextInputData, LongCompositionsAndTextsStayBounded)
{
    TextInputData t;
    t.Open();  // no limit but the buffer's
    std::u16string longText(300, u'a');
    t.AddChar(longText);
    EXPECT_EQ(t.GetText().size(), 255u);

    t.Clear();
    t.Open();
    t.AddChar(std::u16string(255, u'b'));
    // The text already fills all 255 places, so nothing of this composition can be shown, and
    // committing it adds nothing.
    t.ReadIME(std::u16string(200, u'c'));
    // The filler beyond the 256 units offered reveals a write past the capacity.
    std::vector<char16_t> out(300, u'#');
    int n = t.GetText(out.data(), 256);
    EXPECT_EQ(n, 255);
    EXPECT_EQ(out[255], 0);
    EXPECT_EQ(out[256], u'#') << "nothing written past the capacity";
    t.Commit();
    EXPECT_FALSE(t.composing());
    EXPECT_EQ(t.GetText(), std::u16string(255, u'b'));

    // A composition of 128 units exactly, shown after a short text.
    t.Clear();
    t.Open();
    t.AddChar(u"xy");
    t.OnTextEditing(utf16::ToUtf8(std::u16string(128, u'か')));
    EXPECT_EQ(t.GetText(), u"xy" + std::u16string(128, u'か'));
    // A new composition replaces the previous one instead of extending it.
    t.ReadIME(std::u16string(129, u'き'));
    EXPECT_EQ(t.GetText(), u"xy" + std::u16string(128, u'き')) << "cut to its first 128";
    t.Commit();
    // 2 typed units plus the 128 kept from the composition.
    EXPECT_EQ(t.GetText().size(), 130u);

    char16_t small[4];
    // The capacity includes the terminating zero, which the returned count leaves out: 4 gives
    // three units and the zero.
    EXPECT_EQ(t.GetText(small, 4), 3);
    EXPECT_EQ(small[3], 0);
    EXPECT_EQ(t.GetText(small, 0), 0);
}

// The failure report: a modal "ERROR!" box with a Japanese text, also written to stderr.
#pragma once
#include <functional>
#include <string>
#include <string_view>

class ErrorReport {
public:
    using Sink = std::function<void(const std::u16string& text)>;

    // Shows the text (for example u"テクスチャ読み込み失敗。CharaOpen::GetTex(1)"); any thread.
    static void Show(std::u16string_view text);
    // Text followed by the failing Class::Method and its step: "text" "Class::Method(step)".
    static void Show(std::u16string_view text, std::string_view where, int step);

    // Tests record reports instead of showing boxes; an empty sink restores the default.
    static void SetSink(Sink sink);
    // Whether a box may be shown; off under the offscreen driver or without a display.
    static void SetBoxesEnabled(bool on);

    static constexpr const char* kCaption = "ERROR!";
};

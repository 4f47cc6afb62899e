// What a toast's card shows of a long or hostile message, laid out in the interface's own face.
#include "gui/toast_text.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cfloat>
#include <string>

#include "gui/headless_support.h"
#include "gui/toast_style.h"
#include "gui/toast_view.h"
#include "gui/toasts.h"
#include "gui/ui_driver_support.h"
#include "util/utf8.h"

namespace moss {
namespace {

class ToastCard : public testing::HeadlessFrames {
  protected:
    float wrapped(std::string_view text) const {
        return font_at(fonts_, kToastFontSize)
            ->CalcTextSizeA(kToastFontSize, FLT_MAX, kToastTextWrap, text.data(),
                            text.data() + text.size())
            .y;
    }
    ToastText shown(std::string_view message) {
        return toast_text(
            message, kToastMaxLines * kToastFontSize,
            [this](std::string_view text) { return wrapped(text); }, line_, cut_);
    }
    std::string line_;
    std::string cut_;
};

// The message a failed move to the trash gives for a file 5,500 bytes deep: folders of 250
// letters, then the file's name and the system's reason.
std::string deep_path_message() {
    std::string path = "/tmp/moss";
    while (path.size() < 5500) {
        path += '/';
        path += std::string(250, static_cast<char>('a' + path.size() % 26));
    }
    path.resize(5500 - 19);
    path += "/holiday-photo.jpeg";
    return "Не удалось переместить в корзину: Error trashing file " + path + ": File name too long";
}

TEST_F(ToastCard, LongPathKeepsItsStartAndFileNameWithinFourLines) {
    const std::string message = deep_path_message();
    ASSERT_GT(message.size(), 5500u);
    ASSERT_GT(wrapped(message), 40 * kToastFontSize);  // whole, it would cover the window
    const ToastText text = shown(message);
    EXPECT_LE(text.height, kToastMaxLines * kToastFontSize);
    // The cut takes the room it has: four lines, not fewer.
    EXPECT_GT(text.height, (kToastMaxLines - 1) * kToastFontSize);
    EXPECT_EQ(text.height, wrapped(text.text));
    const std::string shown_text(text.text);
    EXPECT_EQ(
        shown_text.rfind("Не удалось переместить в корзину: Error trashing file /tmp/moss/", 0), 0u)
        << shown_text;
    const std::string end = "/holiday-photo.jpeg: File name too long";
    ASSERT_GT(shown_text.size(), end.size());
    EXPECT_EQ(shown_text.substr(shown_text.size() - end.size()), end) << shown_text;
    EXPECT_NE(shown_text.find("…"), std::string::npos);
    // The cut lies inside the path: its first folder shows well beyond "/tmp/moss/".
    EXPECT_NE(shown_text.find("/tmp/moss/" + std::string(15, 'k')), std::string::npos)
        << shown_text;
    EXPECT_TRUE(is_valid_utf8(shown_text));
}

TEST_F(ToastCard, MessagesThatFitAndHostileNames) {
    struct Case {
        std::string message;
        std::string shown;
        int lines;
    };
    const std::string r = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"Загружено из истории", "Загружено из истории", 1},
        {"Не удалось загрузить: bad\nname", "Не удалось загрузить: bad" + r + "name", 1},
        {"\r\n\r\n\r\n\r\n\r\n", r + r + r + r + r + r + r + r + r + r, 1},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        const ToastText text = shown(c.message);
        EXPECT_EQ(text.text, c.shown) << c.message;
        EXPECT_EQ(text.height, c.lines * kToastFontSize) << c.message;
    }
    // A message that fits is shown as it is, without a copy.
    const std::string plain = "Сканирование завершено: 3 файлов, 2 папок (3 KiB)";
    EXPECT_EQ(shown(plain).text.data(), plain.data());
}

TEST_F(ToastCard, CardOfALongPathStaysFourLinesHigh) {
    IconCache icons(loader());
    Toasts toasts;
    const Instant now = Clock::now();
    toasts.push(deep_path_message(), ToastKind::Error);
    toasts.push("short", ToastKind::Info);
    toasts.start_new(now - std::chrono::seconds(1));
    run_frame(1.0, ImVec2(-1, -1), false, [&](Frame& frame) {
        frame.now = now;
        EXPECT_TRUE(draw_toasts(toasts, frame, ImVec2(0, 0), ImVec2(1200, 800), icons));
    });
    // Each card's outer fill is its kind's colour; its opaque edge lies half a pixel inside the
    // card, the rest being the anti-aliased fringe.
    const auto card = [](ToastKind kind) -> std::optional<ImRect> {
        auto box = testing::painted_box("##toasts", to_imgui(toast_kind_color(kind)));
        if (box) {
            box->Expand(0.5f);
        }
        return box;
    };
    const auto long_card = card(ToastKind::Error);
    const auto short_card = card(ToastKind::Info);
    ASSERT_TRUE(long_card.has_value());
    ASSERT_TRUE(short_card.has_value());
    EXPECT_EQ(long_card->GetHeight(), kToastMaxLines * kToastFontSize + 28);
    EXPECT_EQ(long_card->Max.y, 800 - 16);
    EXPECT_EQ(short_card->GetHeight(), 48);
    // Nothing of the text is drawn outside its card.
    const ImGuiWindow* stack = ImGui::FindWindowByName("##toasts");
    ASSERT_NE(stack, nullptr);
    const ImU32 text_color = to_imgui(Color32::hex(0xF8FAFC));
    int text_vertices = 0;
    for (const ImDrawVert& v : stack->DrawList->VtxBuffer) {
        if (v.col != text_color) {
            continue;
        }
        ++text_vertices;
        // Anti-aliased edges reach half a pixel out.
        const bool in_long = v.pos.y >= long_card->Min.y - 1 && v.pos.y <= long_card->Max.y + 1;
        const bool in_short = v.pos.y >= short_card->Min.y - 1 && v.pos.y <= short_card->Max.y + 1;
        EXPECT_TRUE(in_long || in_short) << v.pos.y;
    }
    EXPECT_GT(text_vertices, 0);
}

}  // namespace
}  // namespace moss

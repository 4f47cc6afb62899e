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
#include "history/history_index.h"
#include "i18n/translations.h"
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

// The unreadable history's message as the window shows it, for a cut index.json: in three
// languages, with a short and a long path, and as a refused delete. The opening words and the
// file's name stay, the parser's text is cut from its end after a word (no earlier than it must
// be while the path is whole), and where the path must be cut too it keeps its start and end.
TEST_F(ToastCard, HistoryMessagesKeepTheirOpeningAndTheFileAndCutTheDetailAfterAWord) {
    const auto parsed = parse_history_index("{\n  \"entries\": [\n    {\n      \"id\": \"0f\",\n");
    ASSERT_FALSE(parsed.has_value());
    const std::string parser = parsed.error();
    ASSERT_GT(parser.size(), 60u) << parser;
    std::string deep = "/home";
    for (int i = 0; i < 12; ++i) {
        deep += "/folder-number-" + std::to_string(10 + i) + "-abcde";
    }
    const std::string paths[] = {"/home/ann/.local/share/mossgrange/history", deep};
    struct Opening {
        std::string text;
        bool from_table;
    };
    const Opening openings[] = {
        {std::string(translations_for(Language::English).text(Slot::history_open_failed)), true},
        {std::string(translations_for(Language::German).text(Slot::history_open_failed)), true},
        {std::string(translations_for(Language::Russian).text(Slot::history_open_failed)), true},
        {"Не удалось удалить: {}", false},
    };
    for (const Opening& opening : openings) {
        for (const std::string& folder : paths) {
            const std::string path = folder + "/index.json";
            const std::string message =
                fill_placeholder(opening.text, "JSON error: " + path + ": " + parser);
            SCOPED_TRACE(message);
            const std::size_t path_at = message.find(path);
            const std::string start = message.substr(0, path_at);
            const std::string after = message.substr(path_at + path.size());
            const ToastText text = shown(message);
            const std::string seen(text.text);
            EXPECT_LE(text.height, kToastMaxLines * kToastFontSize);
            EXPECT_EQ(text.height, wrapped(seen));
            ASSERT_TRUE(seen.starts_with(start + "/")) << seen;
            const std::size_t name_at = seen.find("/index.json", start.size());
            ASSERT_NE(name_at, std::string::npos) << seen;
            // The path as shown: whole, or its start and end around one "…".
            const std::string seen_path = seen.substr(start.size(), name_at - start.size());
            if (seen_path != folder) {
                const std::size_t cut = seen_path.find("…");
                ASSERT_NE(cut, std::string::npos) << seen;
                EXPECT_TRUE(folder.starts_with(seen_path.substr(0, cut))) << seen;
                EXPECT_TRUE(folder.ends_with(seen_path.substr(cut + std::string("…").size())))
                    << seen;
            }
            // The detail: cut after a word, with the next word no longer fitting.
            const std::string seen_after = seen.substr(name_at + std::string("/index.json").size());
            ASSERT_TRUE(seen_after.ends_with("…")) << seen;
            const std::string kept = seen_after.substr(0, seen_after.size() - 3);
            ASSERT_TRUE(after.starts_with(kept)) << seen;
            ASSERT_LT(kept.size(), after.size());
            // Nothing of it is kept where the opening and the path take the whole card.
            EXPECT_TRUE(kept.empty() || after[kept.size()] == ' ') << "a word split: " << seen;
            const std::size_t next_word = after.find(' ', kept.size() + 1);
            if (seen_path == folder && next_word != std::string::npos) {
                EXPECT_GT(wrapped(message.substr(0, path_at + path.size() + next_word) + "…"),
                          kToastMaxLines * kToastFontSize)
                    << "the next word fits too: " << seen;
            }
        }
    }
}

TEST_F(ToastCard, MessagesWithoutAFileAreCutAfterAWord) {
    std::string words = "Не удалось загрузить:";
    for (int i = 0; i < 60; ++i) {
        words += " слово" + std::to_string(i);
    }
    const std::string seen(shown(words).text);
    ASSERT_TRUE(seen.ends_with("…")) << seen;
    const std::string kept = seen.substr(0, seen.size() - 3);
    ASSERT_TRUE(words.starts_with(kept)) << seen;
    EXPECT_EQ(words[kept.size()], ' ') << seen;
    EXPECT_GT(kept.size(), std::string("Не удалось загрузить:").size());

    // One word longer than the card: its start, cut after a character.
    const std::string one_word(800, 'x');
    const ToastText long_word = shown(one_word);
    EXPECT_LE(long_word.height, kToastMaxLines * kToastFontSize);
    EXPECT_GT(long_word.height, (kToastMaxLines - 1) * kToastFontSize);
    EXPECT_EQ(std::string(long_word.text), std::string(long_word.text.size() - 3, 'x') + "…");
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
    constexpr float kNear = testing::kPaintedTolerance;
    EXPECT_NEAR(long_card->GetHeight(), kToastMaxLines * kToastFontSize + 28, kNear);
    EXPECT_NEAR(long_card->Max.y, 800 - 16, kNear);
    EXPECT_NEAR(short_card->GetHeight(), 48, kNear);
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

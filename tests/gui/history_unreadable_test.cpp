// A history whose index is there but cannot be read, seen through whole headless frames of the
// App with the history panel open: the panel says why, at start and after a refused delete or
// Clear History, and no file of the history folder is touched.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "gui/app_frames_support.h"
#include "gui/headless_support.h"
#include "gui/history_overlay.h"
#include "gui/history_panel/history_notice.h"
#include "gui/mod.h"
#include "gui/ui_driver_support.h"
#include "i18n/translations.h"
#include "support/broken_index.h"

namespace moss {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class UnreadableHistoryPanel : public testing::AppFrames {
  protected:
    fs::path history_dir() const { return home_ / "data/mossgrange/history"; }

    void frame(App& app) {
        now_ += 16ms;
        run_frame(app, now_);
    }

    // A press in one frame, the release in the next.
    void click(App& app, ImVec2 at) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        io.MouseDown[0] = true;
        frame(app);
        io.MouseDown[0] = false;
        frame(app);
        io.MousePos = ImVec2(-1000, -1000);
    }

    // Glyphs painted in the danger colour inside the panel's strip: the notice's heading, which
    // nothing else there writes in that colour.
    static int danger_glyphs_in_strip(const App& app) {
        const ImU32 danger = to_imgui(current_palette(app.installed_palette).danger);
        const float strip_left = ImGui::GetIO().DisplaySize.x - app.history_panel_width;
        int count = 0;
        for (ImGuiWindow* window : GImGui->Windows) {
            if (window->LastFrameActive != ImGui::GetFrameCount() || window->DrawList == nullptr) {
                continue;
            }
            for (const ImDrawVert& v : window->DrawList->VtxBuffer) {
                count += v.col == danger && v.pos.x >= strip_left && testing::glyph_vertex(v);
            }
        }
        return count;
    }

    // Confirms the open confirmation whose window has this title.
    bool confirm(App& app, const char* dialog) {
        frame(app);
        frame(app);
        const auto button =
            testing::painted_box(dialog, to_imgui(Color32::hex(0xF43F5E)));  // its danger button
        if (!button) {
            return false;
        }
        click(app, testing::center(*button));
        return true;
    }

    Instant now_ = Clock::now();
};

// Appends "what: got" to `wrong` unless the two are equal.
void expect_same(std::string& wrong, const char* what, const std::string& got,
                 const std::string& expected) {
    if (got != expected) {
        wrong += std::string(what) + ": " + got + "\n  expected: " + expected + "\n";
    }
}

TEST_F(UnreadableHistoryPanel, EachBrokenIndexIsToldInThePanelAndKeptAsItIs) {
    std::vector<std::string> skipped;
    for (const testing::BrokenIndex& broken : testing::broken_indexes()) {
        SCOPED_TRACE(broken.name);
        fs::remove_all(history_dir());
        auto app = make_app();
        ASSERT_TRUE(app->history);
        ASSERT_TRUE(app->history->add_scan("/kept", Tree(), {}, std::nullopt, DriveType::SSD, 1.0));
        const std::string id = app->history->entries()[0].id;
        const std::string whole = testing::read_text(history_dir() / "index.json");
        app->history_open = true;
        frame(*app);
        broken.make(history_dir());
        const auto before = testing::folder_record(history_dir());
        const std::string reason_start = broken.reason(history_dir());

        // The mismatches as text, empty when all holds: it may run as another user.
        const auto check = [&]() -> std::string {
            std::string wrong;
            const Translations& texts = current_translations(app->language);
            const auto reason_of = [&](const std::string& told, const std::string& lead) {
                // The cut index's parser words are the JSON library's: taken from what was told.
                const std::string start = lead + reason_start;
                if (!told.starts_with(start) || (broken.whole_reason && told != start)) {
                    wrong += "told: " + told + "\n  expected the start: " + start + "\n";
                }
                return told;
            };

            // While the panel is open, a delete and a Clear are refused where the user looks;
            // the list stays, and the panel stays open.
            app->pending_delete = id;
            if (!confirm(*app, "Удалить из истории?##moss_dialog")) {
                return "no delete confirmation\n";
            }
            frame(*app);
            const std::string refused = app->history_refusal.value_or("none");
            const std::string reason = reason_of(refused, "Не удалось удалить: ")
                                           .substr(std::string("Не удалось удалить: ").size());
            const auto notice =
                history_notice(history_unreadable_reason(*app), app->history_refusal, texts);
            expect_same(wrong, "heading", notice ? notice->heading : "none",
                        std::string(texts.text(Slot::history_unreadable)));
            expect_same(wrong, "note", notice ? notice->note : "none",
                        std::string(texts.text(Slot::history_unreadable_note)));
            if (danger_glyphs_in_strip(*app) == 0) {
                wrong += "no heading drawn after the delete\n";
            }
            app->clear_pending = true;
            if (!confirm(*app, "Очистить историю?##moss_dialog")) {
                return wrong + "no clear confirmation\n";
            }
            frame(*app);
            expect_same(wrong, "clear", app->history_refusal.value_or("none"),
                        "Не удалось очистить: " + reason);
            expect_same(wrong, "entries", std::to_string(app->history->entries().size()), "1");
            expect_same(wrong, "open", app->history_open ? "yes" : "no", "yes");
            // Closed and opened again, the panel starts afresh, yet still says why.
            app->history_open = false;
            frame(*app);
            app->history_open = true;
            frame(*app);
            expect_same(wrong, "after reopening", app->history_refusal.value_or("none"), "none");
            if (danger_glyphs_in_strip(*app) == 0) {
                wrong += "no heading drawn after reopening\n";
            }

            // A new start: the history is off, and the panel says why instead of "empty".
            auto next = make_app();
            if (next->history) {
                return wrong + "the history opened\n";
            }
            next->history_open = true;
            for (int i = 0; i < 3; ++i) {
                frame(*next);
            }
            const auto told =
                history_notice(history_unreadable_reason(*next), next->history_refusal, texts);
            expect_same(wrong, "start", told ? told->text : "none", reason);
            expect_same(wrong, "start heading", told ? told->heading : "none",
                        std::string(texts.text(Slot::history_unreadable)));
            if (danger_glyphs_in_strip(*next) == 0) {
                wrong += "no heading drawn at start\n";
            }
            return wrong;
        };
        const auto wrong = testing::check_broken_index(broken, home_.path(), check);
        if (!wrong) {
            skipped.push_back(broken.name);
        }
        EXPECT_EQ(wrong.value_or(""), "");
        EXPECT_EQ(testing::folder_record(history_dir()), before);
        testing::mend_index(history_dir(), whole);
    }
    if (!skipped.empty()) {
        GTEST_SKIP() << "cannot drop root rights here for: " << skipped[0];
    }
}

TEST(HistoryNotice, SaysWhyAndWhatWasRefused) {
    const Translations& en = translations_for(Language::English);
    const Translations& ru = translations_for(Language::Russian);
    const std::string reason = "JSON error: /h/index.json: parse error";
    const std::string refused = "Не удалось удалить: IO error: /h/index.lock: still locked";
    struct Case {
        std::optional<std::string> unreadable;
        std::optional<std::string> refusal;
        const Translations* texts;
        std::optional<HistoryNotice> shown;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, &en, std::nullopt},
        {reason, std::nullopt, &en,
         HistoryNotice{"History cannot be read", reason,
                       "Scans are not saved until the file is repaired or removed."}},
        {reason, std::nullopt, &ru,
         HistoryNotice{"Не удаётся прочитать историю", reason,
                       "Сканирования не сохраняются, пока файл не будет исправлен или удалён."}},
        // A refusal for another cause is told alone; with the index unreadable, with the note.
        {std::nullopt, refused, &en, HistoryNotice{"", refused, ""}},
        {reason, refused, &en,
         HistoryNotice{"History cannot be read", refused,
                       "Scans are not saved until the file is repaired or removed."}},
    };
    for (const Case& c : cases) {
        const auto notice = history_notice(c.unreadable, c.refusal, *c.texts);
        ASSERT_EQ(notice.has_value(), c.shown.has_value());
        if (notice) {
            EXPECT_EQ(notice->heading, c.shown->heading);
            EXPECT_EQ(notice->text, c.shown->text);
            EXPECT_EQ(notice->note, c.shown->note);
        }
    }
}

}  // namespace
}  // namespace moss

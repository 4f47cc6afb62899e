// The real window driven by keyboard and pointer: the filter editor on the light theme and after
// a click elsewhere, the history panel closed from the keyboard, the welcome page of a small
// window, a start folder that does not exist, a history locked by another process and one whose
// index cannot be read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/test_env.h"
#include "platform/file_lock.h"
#include "screen/screen_support.h"
#include "screen/window_image_support.h"

namespace moss::screen {
namespace {

using std::chrono::seconds;

constexpr unsigned kAccent = 0x06B6D4;
constexpr unsigned kDanger = 0xF43F5E;
constexpr unsigned kSuccess = 0x10B981;
constexpr unsigned kSurface = 0x1E293B;  // the history strip of the dark set
constexpr unsigned kBackground = 0x0F172A;

class KeysOnScreen : public OnScreen {
  protected:
    // Starts the program with the given settings and waits for its window, the pointer parked
    // in the bottom-left corner.
    std::unique_ptr<Program> start(const char* theme, int width, int height,
                                   std::vector<std::string> args = {},
                                   std::vector<std::string> environment = {}) {
        width_ = width;
        height_ = height;
        write_config(home_, stored_settings(theme, 20, 0, width, height, false, false));
        auto program =
            std::make_unique<Program>(home_, display_, std::move(args), std::move(environment));
        window_ = find_window(program->pid()).value_or(0);
        EXPECT_NE(window_, 0u) << program->read_stderr();
        run("xdotool mousemove --window " + std::to_string(window_) + " 5 " +
            std::to_string(height - 5));
        return program;
    }

    std::optional<WindowImage> grab() { return grab_window(window_, width_, height_); }

    // Polls screenshots until `check` holds for one; that one is kept in `last_`.
    template <class F>
    bool until_image(F check, std::chrono::milliseconds timeout = seconds(10)) {
        return eventually(
            [&] {
                last_ = grab();
                return last_ && check(*last_);
            },
            timeout);
    }

    // A key held for a moment, as a hand presses it.
    void key(const std::string& name) {
        const std::string w = " --window " + std::to_string(window_) + " ";
        run("xdotool keydown" + w + name + " sleep 0.1 keyup" + w + name + " sleep 0.2");
    }

    void close(Program& program) {
        ASSERT_TRUE(request_close(window_));
        ASSERT_TRUE(program.wait_exit(seconds(20)).has_value());
    }

    // Whether a toast's coloured band, 12 px wide along its left edge, shows the colour.
    bool toast_band_has(const WindowImage& image, unsigned color) const {
        const int band = width_ - 16 - 300 + 6;
        for (int y = 44; y < height_ - 16; ++y) {
            if (image.at(band, y) == color) {
                return true;
            }
        }
        return false;
    }

    unsigned long window_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::optional<WindowImage> last_;
    testing::TempDir data_;
};

// Pixels of exactly the colour in the rectangle, and their bounding box.
struct ColorPatch {
    int count = 0;
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;
    int bottom = -1;
};
ColorPatch color_patch(const WindowImage& image, unsigned color, int left, int top, int right,
                       int bottom) {
    ColorPatch patch;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (image.at(x, y) == color) {
                ++patch.count;
                patch.left = std::min(patch.left, x);
                patch.top = std::min(patch.top, y);
                patch.right = std::max(patch.right, x);
                patch.bottom = std::max(patch.bottom, y);
            }
        }
    }
    return patch;
}

// The whole refusal of an unreadable index, with the file's path, stays on standard error.
void expect_history_refusal_on_stderr(const Program& program, const std::filesystem::path& index) {
    EXPECT_NE(
        program.read_stderr().find("Failed to open history: JSON error: " + index.string() + ": "),
        std::string::npos)
        << program.read_stderr();
}

// Pixels in the rectangle whose every channel is below 0x80.
int dark_pixels(const WindowImage& image, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const unsigned c = image.at(x, y);
            count += ((c >> 16) & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && (c & 0xFF) < 0x80;
        }
    }
    return count;
}

TEST_F(KeysOnScreen, LightFilterEditorShowsItsTextAndTakesKeysAfterAClickOnTheView) {
    data_.file("notes.txt", 5000);
    data_.file("inner/big.bin", 150000);
    constexpr int kWidth = 1300;
    constexpr int kMiddle = 67;  // the header's middle line
    // The "+" button's centre: from the right, 8 px margin, History 32, 4, Rescan 32, 8, the
    // view switch 224, 8, then half of the 24-px button.
    constexpr int kPlusX = kWidth - 8 - 32 - 4 - 32 - 8 - 224 - 8 - 12;
    auto program = start("Light", kWidth, 300, {data_.text()});
    ASSERT_NE(window_, 0u);
    // The header's "Treemap" segment shows once the scan has data.
    const int treemap_x = kPlusX + 12 + 8 + 36;
    ASSERT_TRUE(until_image(
        [&](const WindowImage& image) { return image.at(treemap_x, kMiddle - 10) == kAccent; }));

    click_at(window_, kPlusX, kMiddle);
    click_at(window_, kPlusX + 20, kMiddle + 22);
    // The editor takes the "+" button's place: its field ends 8 px inside the frame's right
    // edge and is 100 px wide.
    const int field_right = kPlusX + 12 - 8;
    ASSERT_TRUE(until_image([&](const WindowImage& image) {
        return image.at(field_right + 4, kMiddle - 10) == kAccent;
    }));
    run("xdotool type --delay 40 bbb");
    // The typed text and the caret are dark on the light field.
    EXPECT_TRUE(until_image([&](const WindowImage& image) {
        return dark_pixels(image, field_right - 100, kMiddle - 8, field_right, kMiddle + 8) > 20;
    }));

    // A click on the view, then the keys go to the editor again: Enter turns it into a chip.
    click_at(window_, 300, 180);
    run("xdotool type --delay 40 x");
    run("xdotool key Return");
    EXPECT_TRUE(until_image([&](const WindowImage& image) {
        return image.at(kPlusX - 12 - 4 - 3, kMiddle - 10) == kAccent;
    })) << "no chip after Enter";
    close(*program);
}

TEST_F(KeysOnScreen, TabToTheHistoryCloseButtonThenSpaceClosesThePanel) {
    data_.file("a.bin", 100000);
    constexpr int kWidth = 1200;
    auto program = start("Dark", kWidth, 600, {data_.text()});
    ASSERT_NE(window_, 0u);
    const int probe_x = kWidth - 100;
    const int probe_y = 300;
    // The treemap's single cell fills the view once the scan is done.
    ASSERT_TRUE(until_image([&](const WindowImage& image) {
        const unsigned c = image.at(probe_x, probe_y);
        return c != 0 && c != kSurface && c != kBackground;
    }));
    const unsigned view = last_->at(probe_x, probe_y);

    ASSERT_TRUE(send_keys(window_, "ctrl+h"));
    ASSERT_TRUE(until_image(
        [&](const WindowImage& image) { return image.at(probe_x, probe_y) == kSurface; }));
    key("Tab");
    key("space");
    EXPECT_TRUE(until_image([&](const WindowImage& image) {
        return image.at(probe_x, probe_y) == view;
    })) << "the panel is still open";
    close(*program);
}

// Keyboard only, each key's press and release sent together: the focus held by the header of a
// result, then Ctrl+T, and Tab starts again on the new welcome page; Enter on the recent scan's
// card loads it, and Tab starts again on the result's header.
TEST_F(KeysOnScreen, TabStartsAgainAfterANewTabAndALoadedScan) {
    data_.file("a.bin", 100000);
    // No session bus, so no portal: the picker is the "zenity" first on PATH, which notes that it
    // was asked and answers "cancelled".
    testing::TempDir bin;
    const std::filesystem::path asked = bin / "asked";
    testing::write_text(bin / "zenity", "#!/bin/sh\ntouch '" + asked.string() + "'\nexit 1\n");
    ::chmod((bin / "zenity").c_str(), 0755);
    constexpr int kWidth = 1200;
    constexpr int kMiddle = 67;  // the header's middle line
    // Inside the view switch's segments, above their labels: Treemap, then Sunburst.
    constexpr int kTreemapX = kWidth - 8 - 32 - 4 - 32 - 8 - 3 * 72 - 2 * 4 + 10;
    constexpr int kSunburstX = kTreemapX + 72 + 4;
    auto program = start("Dark", kWidth, 800, {data_.text()},
                         {"PATH=" + bin.text() + ":/usr/bin:/bin",
                          "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus"});
    ASSERT_NE(window_, 0u);
    ASSERT_TRUE(eventually([&] {
        return testing::read_text(history_index_file(home_)).find("root_path") != std::string::npos;
    }));
    ASSERT_TRUE(until_image(
        [&](const WindowImage& image) { return image.at(kTreemapX, kMiddle - 10) == kAccent; }));

    // Six controls on to History, the header's last; then a new tab, where the two drive-mode
    // cards come before Select Folder.
    ASSERT_TRUE(send_keys(window_, "Tab Tab Tab Tab Tab Tab"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(send_keys(window_, "ctrl+t"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(send_keys(window_, "Tab Tab Tab Return"));
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(asked); }, seconds(5)))
        << "Enter started no picker";

    // On from Select Folder: "Show All", then the card.
    ASSERT_TRUE(send_keys(window_, "Tab Tab Return"));
    ASSERT_TRUE(until_image([&](const WindowImage& image) {
        return image.at(kTreemapX, kMiddle - 10) == kAccent;
    })) << "the saved scan was not loaded";
    // "+", Treemap, Sunburst: Enter shows the sunburst.
    ASSERT_TRUE(send_keys(window_, "Tab Tab Tab Return"));
    EXPECT_TRUE(until_image(
        [&](const WindowImage& image) { return image.at(kSunburstX, kMiddle - 10) == kAccent; },
        seconds(5)))
        << "Tab did not start from the first control";
    close(*program);
}

// Keyboard only, from the scan's first frames, in both themes (the light one on a Russian
// layout): the control Tab reaches shows the focus mark, and when Enter takes the focused control
// away (the filter editor's field as its filter is applied, the chip's "×" as it clears the
// filter) the next Tab lands on a control that shows it.
TEST_F(KeysOnScreen, TheFocusIsSeenAfterEnterTakesTheFocusedControlAway) {
    data_.file("a.bin", 100000);
    constexpr int kWidth = 1200;
    constexpr int kMiddle = 67;  // the header's middle line
    // The "+" button, 24 px wide: from the right, 8 px margin, History 32, 4, Rescan 32, 8, the
    // view switch 224, 8. A chip ends 4 px before it, its "×" 8 px before the chip's end.
    constexpr int kPlusLeft = kWidth - 8 - 32 - 4 - 32 - 8 - 224 - 8 - 24;
    constexpr int kCloseRight = kPlusLeft - 4 - 8;
    constexpr int kTreemapX = kPlusLeft + 24 + 8 + 10;
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const std::optional<KeyboardLayout> russian =
            dark ? std::nullopt : std::make_optional<KeyboardLayout>("ru");
        ASSERT_TRUE(!russian || russian->active());
        // The mark's ring is drawn in the theme's text colour.
        const unsigned ring = dark ? 0xF8FAFC : 0x0F172A;
        const auto ring_pixels = [&](const WindowImage& image, int left, int right) {
            int count = 0;
            for (int y = kMiddle - 16; y <= kMiddle + 16; ++y) {
                for (int x = left - 4; x <= right + 4; ++x) {
                    count += image.at(x, y) == ring;
                }
            }
            return count;
        };
        const auto plus_marked = [&](const WindowImage& image) {
            return ring_pixels(image, kPlusLeft, kPlusLeft + 24) >= 12;
        };
        const auto chip_shown = [&](const WindowImage& image) {
            return image.at(kPlusLeft - 4 - 3, kMiddle - 10) == kAccent;
        };
        // The editor takes the place of "+": its box's right margin, beside its field.
        const auto editor_shown = [&](const WindowImage& image) {
            return image.at(kPlusLeft + 21, kMiddle) == kAccent;
        };

        auto program = start(dark ? "Dark" : "Light", kWidth, 500, {data_.text()});
        ASSERT_NE(window_, 0u);
        ASSERT_TRUE(until_image([&](const WindowImage& image) {
            return image.at(kTreemapX, kMiddle - 10) == kAccent;
        }));
        EXPECT_FALSE(plus_marked(*last_)) << "a mark before any key";
        key("Tab");
        EXPECT_TRUE(until_image(plus_marked)) << "no mark on \"+\"";
        // "+", its menu's first row, then the editor, where the typed pattern is applied.
        key("Return");
        key("Return");
        // A person types once the editor shows; a key typed before it opens has no field to go to.
        ASSERT_TRUE(until_image(editor_shown)) << "no filter editor";
        // Letters of the layout in force, as its user types them: xdotool types others by
        // remapping a key for a moment, which a busy window may read after the mapping is back.
        run(russian ? "xdotool type --delay 40 бин" : "xdotool type --delay 40 bin");
        key("Return");
        ASSERT_TRUE(until_image(chip_shown)) << "no chip";
        key("Tab");
        EXPECT_TRUE(until_image([&](const WindowImage& image) {
            return ring_pixels(image, kCloseRight - 10, kCloseRight) >= 12;
        })) << "no mark on the chip's \"×\"";
        key("Return");
        ASSERT_TRUE(until_image([&](const WindowImage& image) { return !chip_shown(image); }))
            << "the chip stayed";
        key("Tab");
        EXPECT_TRUE(until_image(plus_marked)) << "no mark after the chip went";
        close(*program);
    }
}

TEST_F(KeysOnScreen, TheWelcomePageOfASmallWindowIsCutOffNotScrolled) {
    data_.file("a.bin", 1000);
    {
        // One scan first, so that the page holds a recent scan below the drop zone.
        auto program = start("Dark", 1200, 800, {data_.text()});
        ASSERT_NE(window_, 0u);
        const auto index = home_.path() / ".local/share/mossgrange/history/index.json";
        ASSERT_TRUE(eventually(
            [&] { return testing::read_text(index).find("root_path") != std::string::npos; }));
        close(*program);
    }
    auto program = start("Dark", 500, 600);
    ASSERT_NE(window_, 0u);
    // The page is drawn, with the recent scan's card cut off at the bottom.
    ASSERT_TRUE(until_image([](const WindowImage& image) {
        return image.at(250, 50) == kBackground && image.at(250, 590) != kBackground &&
               image.at(250, 590) != 0;
    }));
    // No scroll bar along the right edge: its last pixels match those a little to the left.
    const WindowImage before = *last_;
    int differing = 0;
    for (int y = 60; y < 600; ++y) {
        differing += before.at(497, y) != before.at(480, y);
    }
    EXPECT_LT(differing, 20) << "a scroll bar runs down the right edge";

    // The wheel over the page moves nothing. (A grab can catch the window between two frames,
    // all black: such grabs are skipped.)
    run("xdotool mousemove --window " + std::to_string(window_) + " 250 190 sleep 0.3");
    const auto drawn = [&before](const WindowImage& image) {
        return image.at(250, 5) == before.at(250, 5) && image.at(10, 300) == before.at(10, 300);
    };
    ASSERT_TRUE(until_image(drawn));
    const WindowImage resting = *last_;
    run("xdotool click --repeat 3 --delay 80 5 sleep 0.5");
    const auto moved = [&resting](const WindowImage& image) {
        int count = 0;
        for (int y = 0; y < 600; y += 2) {
            for (int x = 0; x < 500; x += 2) {
                count += image.at(x, y) != resting.at(x, y);
            }
        }
        return count;
    };
    EXPECT_TRUE(until_image(
        [&](const WindowImage& image) { return drawn(image) && moved(image) == 0; }, seconds(3)))
        << "the page scrolled: " << (last_ ? moved(*last_) : -1) << " pixels differ";
    close(*program);
}

TEST_F(KeysOnScreen, AStartFolderThatDoesNotExistShowsAnErrorToast) {
    auto program = start("Dark", 1000, 500, {(data_.path() / "missing").string()});
    ASSERT_NE(window_, 0u);
    EXPECT_TRUE(until_image(
        [&](const WindowImage& image) {
            for (int y = 500 - 160; y < 500; ++y) {
                for (int x = 1000 - 340; x < 1000; ++x) {
                    if (image.at(x, y) == kDanger) {
                        return true;
                    }
                }
            }
            return false;
        },
        seconds(10)))
        << "no error toast";
    EXPECT_NE(program->read_stderr().find("is not a directory, ignoring"), std::string::npos);
    close(*program);
}

// Another instance holds the history's lock past the wait while a scan ends: the frame that saves
// waits five seconds, then the scan's toast and the failed save's Error toast are both on screen,
// and no saved scan file is left behind.
TEST_F(KeysOnScreen, AScanEndingWhileTheHistoryIsLockedElsewhereShowsTheFailedSave) {
    data_.file("a.bin", 1000);
    const std::filesystem::path history = home_.path() / ".local/share/mossgrange/history";
    std::filesystem::create_directories(history);
    auto other = FileLock::acquire(history / "index.lock", std::chrono::milliseconds(0));
    ASSERT_TRUE(other.has_value() && other->held());
    constexpr int kWidth = 1000;
    constexpr int kHeight = 500;
    auto program = start("Dark", kWidth, kHeight, {data_.text()});
    ASSERT_NE(window_, 0u);
    EXPECT_TRUE(until_image(
        [&](const WindowImage& image) {
            return toast_band_has(image, kSuccess) && toast_band_has(image, kDanger);
        },
        seconds(15)))
        << "the toasts of the finished scan and of the failed save";
    EXPECT_NE(program->read_stderr().find(
                  "Failed to save to history: IO error: " + (history / "index.lock").string() +
                  ": still locked by another process"),
              std::string::npos)
        << program->read_stderr();
    close(*program);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(history)) {
        ++files;
    }
    EXPECT_EQ(files, 1u) << "the lock file alone";
}

// An index cut short (a write broken off by another tool): the window tells at start, beside the
// scan's own toast, standard error names the file, and the file is as it was after the scan.
TEST_F(KeysOnScreen, ACutHistoryIndexIsToldAndKeptAsItIs) {
    data_.file("a.bin", 1000);
    const std::filesystem::path index = history_index_file(home_);
    const std::string cut = "{\n  \"entries\": [\n    {\n      \"id\": \"0f\",\n      \"root_pa";
    testing::write_text(index, cut);
    auto program = start("Dark", 1000, 500, {data_.text()});
    ASSERT_NE(window_, 0u);
    EXPECT_TRUE(until_image(
        [&](const WindowImage& image) {
            return toast_band_has(image, kSuccess) && toast_band_has(image, kDanger);
        },
        seconds(15)))
        << "the scan's toast and the unreadable history's";
    expect_history_refusal_on_stderr(*program, index);
    close(*program);
    EXPECT_EQ(testing::read_text(index), cut);
    EXPECT_EQ(testing::count_entries(index.parent_path()), 1u) << "index.json alone";
}

// The history panel tells what it cannot do where the user looks. A scan is saved, the panel
// opened with its card, and the index cut short behind the program's back: a delete from the
// card is refused, and the refusal shows in the panel above the card (its Error toast lies
// beneath the panel). Started again, the history is off, and the panel says why rather than that
// it is empty. The cut index is kept as it is throughout.
TEST_F(KeysOnScreen, TheHistoryPanelTellsAnUnreadableIndexAndARefusedDelete) {
    data_.file("a.bin", 1000);
    const std::filesystem::path index = history_index_file(home_);
    constexpr int kWidth = 1000;
    constexpr int kHeight = 600;
    // Where the panel's message area lies: below the search row, across the strip.
    const auto notice = [](const WindowImage& image) {
        return color_patch(image, kDanger, kWidth - 392, 120, kWidth - 8, 260).count;
    };
    std::string cut;
    {
        auto program = start("Dark", kWidth, kHeight, {data_.text()});
        ASSERT_NE(window_, 0u);
        ASSERT_TRUE(eventually(
            [&] { return testing::read_text(index).find("root_path") != std::string::npos; }));
        ASSERT_TRUE(send_keys(window_, "ctrl+h"));
        // The card's folder icon, in the accent colour, shows the panel with its entry.
        ASSERT_TRUE(until_image([&](const WindowImage& image) {
            return color_patch(image, kAccent, kWidth - 384, 150, kWidth - 340, 230).count > 8;
        }));
        EXPECT_EQ(notice(*last_), 0);
        const std::string whole = testing::read_text(index);
        cut = whole.substr(0, whole.size() - 40);
        testing::write_text(index, cut);

        // The card lies below the group header; its delete square shows while it is hovered.
        const ColorPatch icon = color_patch(*last_, kAccent, kWidth - 384, 150, kWidth - 340, 230);
        const int card_middle = icon.top - 10 + 44;  // the icon lies 10 px below the card's top
        move_pointer(window_, kWidth - 200, card_middle);
        move_pointer(window_, kWidth - 42, card_middle);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        click_at(window_, kWidth - 42, card_middle);
        // The confirmation's danger button in the middle of the window.
        ASSERT_TRUE(until_image([&](const WindowImage& image) {
            return color_patch(image, kDanger, 150, 150, kWidth - 150, kHeight - 150).count > 200;
        })) << "no confirmation";
        const ColorPatch button =
            color_patch(*last_, kDanger, 150, 150, kWidth - 150, kHeight - 150);
        click_at(window_, (button.left + button.right) / 2, (button.top + button.bottom) / 2);
        EXPECT_TRUE(until_image([&](const WindowImage& image) { return notice(image) > 100; }))
            << "the refusal is not seen in the panel";
        close(*program);
    }
    EXPECT_EQ(testing::read_text(index), cut);

    auto program = start("Dark", kWidth, kHeight);
    ASSERT_NE(window_, 0u);
    ASSERT_TRUE(send_keys(window_, "ctrl+h"));
    EXPECT_TRUE(until_image([&](const WindowImage& image) {
        return image.at(kWidth - 100, kHeight - 100) == kSurface && notice(image) > 100;
    })) << "the panel does not say why it is empty";
    expect_history_refusal_on_stderr(*program, index);
    close(*program);
    EXPECT_EQ(testing::read_text(index), cut);
}

}  // namespace
}  // namespace moss::screen

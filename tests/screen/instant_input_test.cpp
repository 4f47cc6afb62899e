// The real program driven as a touchpad or a quick hand drives it: each click's press and release
// arrive together, and nothing else follows to wake the window. Clicks act where they happened
// and show without further input; shortcuts follow the keyboard layout; an idle window draws
// nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <utility>

#include "screen/screen_support.h"
#include "screen/window_image_support.h"
#include "support/silent_bus.h"

namespace moss::screen {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The dark theme's strip, active tab and inactive tab fills, and the "+" icon at rest.
constexpr unsigned kStrip = 0x020617;
constexpr unsigned kActiveTab = 0x1E293B;
constexpr unsigned kInactiveTab = 0x0F172A;
constexpr unsigned kPlusIcon = 0xCBD5E1;
// Below the tab titles: the first tab's button, and the second one's whatever the font's width.
constexpr int kFirstTabX = 20, kSecondTabX = 250, kTabY = 40;

int red(unsigned c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
int green(unsigned c) {
    return static_cast<int>((c >> 8) & 0xFF);
}

// The program's processor time so far, in clock ticks.
long cpu_ticks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command name, which ends with the last ')'.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long utime = 0;
    long stime = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) {
            utime = std::stol(field);
        } else if (index == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

// The welcome page's "Select Folder" button of a window started by `start`, in the accent colour.
constexpr int kSelectX = 400, kSelectY = 390;
constexpr unsigned kSelectAccent = 0x06B6D4;

// The Error toasts on show in a window started by `start`: the runs of their coloured band,
// 12 px wide along their left edge, down the toasts' column.
int error_toasts(unsigned long window) {
    constexpr unsigned kDanger = 0xF43F5E;
    constexpr int kBand = 800 - 16 - 300 + 6, kTop = 44;
    const auto band = window_pixels(window, kBand, kTop, 1, 500 - kTop - 16);
    int runs = 0;
    for (std::size_t i = 0; i < band.size(); ++i) {
        runs += band[i] == kDanger && (i == 0 || band[i - 1] != kDanger) ? 1 : 0;
    }
    return runs;
}

class InstantInput : public OnScreen {
  protected:
    // Starts the program with its window at (100, 100), 800 × 500, the pointer parked outside
    // it beforehand; the window, or 0 when none showed.
    unsigned long start(std::vector<std::string> args = {},
                        std::vector<std::string> environment = {}) {
        write_config(home_, stored_settings("Dark", 100, 100, 800, 500, false, false));
        run("xdotool mousemove 0 0");
        program_ =
            std::make_unique<Program>(home_, display_, std::move(args), std::move(environment));
        const auto window = find_window(program_->pid());
        EXPECT_TRUE(window.has_value()) << program_->read_stderr();
        return window.value_or(0);
    }

    unsigned pixel(unsigned long window, int x, int y) {
        return window_pixel(window, x, y).value_or(0);
    }

    // Starts the program on `data_` holding "alpha" (300 000 bytes in alpha/a.bin) and beside it
    // the second file of 100 000 bytes, and switches to the list view (the header's view
    // switch), largest folder first; the window, or 0.
    unsigned long start_on_list(const char* second_file) {
        data_.file("alpha/a.bin", 300000);
        data_.file(second_file, 100000);
        const unsigned long window = start({data_.path().string()});
        EXPECT_TRUE(window != 0 && eventually([&] {
                        click_at(window, 679, 67);
                        return pixel(window, 100, 186) == 0xEC4899u;
                    }))
            << program_->read_stderr();
        return window;
    }

    // While a toast shows, frames come by themselves; this waits for the scan's toast to go.
    bool toasts_gone(unsigned long window) {
        return eventually([&] { return pixel(window, 640, 455) == 0x0F172Au; }, seconds(10));
    }

    // Clicks the open menu's Copy Path row, its corner at (x, y): the clipboard then holds `path`.
    void expect_copy_path(unsigned long window, int x, int y, const std::filesystem::path& path) {
        click_at(window, x + 60, y + 18);
        EXPECT_EQ(clipboard_text_once(path.string()), path.string());
    }

    std::unique_ptr<Program> program_;
    testing::TempDir data_;
};

TEST_F(InstantInput, TheFirstClickIsTakenAndPlusShowsTheNewTabAtOnce) {
    const unsigned long window = start();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(eventually([&] { return pixel(window, kFirstTabX, kTabY) == kActiveTab; }));

    // The "+" lies after the one tab, whose width follows the font: find its bar in the row
    // through the icon's middle.
    const std::vector<unsigned> row = window_row(window, 28, 300);
    int plus_x = -1;
    for (int x = 130; x < static_cast<int>(row.size()) && plus_x < 0; ++x) {
        if (colors_near(row[x], kPlusIcon, 40)) {
            plus_x = x + 4;
        }
    }
    ASSERT_GT(plus_x, 0);
    EXPECT_EQ(pixel(window, kSecondTabX, kTabY), kStrip);
    // The first input the program gets: one tap, then nothing.
    click_at(window, plus_x, 28);
    EXPECT_TRUE(
        eventually([&] { return pixel(window, kSecondTabX, kTabY) == kActiveTab; }, seconds(5)));
    EXPECT_EQ(pixel(window, kFirstTabX, kTabY), kInactiveTab);
}

TEST_F(InstantInput, ARightClickedRowKeepsItsMenuWhenThePointerMovesOn) {
    const unsigned long window = start_on_list("beta/b.bin");
    ASSERT_NE(window, 0u);
    constexpr int kRowX = 400, kFirstRowY = 160, kSecondRowY = 250;
    std::this_thread::sleep_for(milliseconds(500));

    // A tap on the second row, and the pointer on to the first row a moment later: the menu
    // belongs to the row that was tapped.
    click_at(window, kRowX, kSecondRowY, 3);
    std::this_thread::sleep_for(milliseconds(300));
    move_pointer(window, kRowX, kFirstRowY);
    EXPECT_TRUE(eventually([&] { return context_menu_shown_at(window, kRowX, kSecondRowY); }));
    EXPECT_FALSE(context_menu_shown_at(window, kRowX, kFirstRowY));
    expect_copy_path(window, kRowX, kSecondRowY, data_.path() / "beta");
}

TEST_F(InstantInput, TheFirstMenuOfARunIsNotCoveredByTheRowsTooltip) {
    const unsigned long window = start_on_list("beta/b.bin");
    ASSERT_NE(window, 0u);
    constexpr int kRowX = 400, kRowY = 160;
    // Anything of the row's tooltip: its size-on-disk line, in a cyan nothing else here has.
    const auto tooltip_within = [&](int x0, int y0, int x1, int y1) {
        const std::optional<WindowImage> image = grab_window(window, 800, 500);
        for (int y = y0; image && y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (colors_near(image->at(x, y), 0x22D3EE, 8)) {
                    return true;
                }
            }
        }
        return false;
    };
    ASSERT_TRUE(toasts_gone(window));
    // At rest on the row, it shows its tooltip.
    move_pointer(window, kRowX, kRowY);
    ASSERT_TRUE(eventually([&] { return tooltip_within(kRowX, kRowY, 800, 500); }));

    // The run's first secondary tap, the pointer left on the row: the menu opens at the pointer
    // with all four rows in sight, and stays so.
    click_at(window, kRowX, kRowY, 3);
    ASSERT_TRUE(eventually([&] { return context_menu_shown_at(window, kRowX, kRowY); }));
    EXPECT_FALSE(tooltip_within(kRowX, kRowY, kRowX + 180, kRowY + 140));
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_FALSE(tooltip_within(kRowX, kRowY, kRowX + 180, kRowY + 140));
    expect_copy_path(window, kRowX, kRowY, data_.path() / "alpha");
}

TEST_F(InstantInput, AQuickCtrlAInATextFieldSelectsTheWholeTextEveryTime) {
    const unsigned long window = start_on_list("beta/b.txt");
    ASSERT_NE(window, 0u);

    // Twenty times a quick Ctrl+A (Ctrl and A pressed and let go together, as xdotool sends
    // them) and a text typed at once, the two texts in turn so that each must replace the other:
    // the field must hold just that text. Ctrl+C with nothing selected copies the field's whole
    // text, and comes after the typing, so the copy is the text the replacement left. The
    // field's pixels would not do: they hold the caret in whatever phase of its blink the last
    // frame left it, and a loaded machine leaves typing half drawn for a while.
    const auto replaced_every_time = [&](const std::string(&texts)[2]) {
        for (int i = 0; i < 20; ++i) {
            const std::string& text = texts[i % 2];
            run("xdotool key ctrl+a type --delay 1 '" + text + "'");
            run("xdotool key ctrl+c");
            const std::string copied = clipboard_text_once(text);
            if (copied != text) {
                ADD_FAILURE() << "after replacement " << i + 1 << " the clipboard holds \""
                              << copied << "\"";
                return i;
            }
        }
        return 20;
    };

    // The filter editor: its "+", then "Include". Its field takes the keyboard in the frame after
    // it first shows, and keys handed out before then reach no field: a click in the field gives
    // it the keyboard ahead of the keys however slowly frames come.
    constexpr unsigned kIncludeChip = 0x06B6D4;
    click_at(window, 472, 67);
    ASSERT_TRUE(eventually([&] { return pixel(window, 500, 95) != pixel(window, 500, 140); }));
    click_at(window, 500, 95);
    ASSERT_TRUE(eventually([&] { return pixel(window, 470, 56) == kIncludeChip; }));
    click_at(window, 460, 67);
    EXPECT_EQ(replaced_every_time({"*.bin", "*.txt"}), 20);
    run("xdotool key Escape");

    // The rename field of the first row: the dialog shows first in the frame its field takes
    // the keyboard, with the whole name selected.
    click_at(window, 400, 160, 3);
    ASSERT_TRUE(eventually([&] { return context_menu_shown_at(window, 400, 160); }));
    click_at(window, 460, 253);
    ASSERT_TRUE(eventually([&] { return pixel(window, 300, 204) != pixel(window, 300, 120); }));
    EXPECT_EQ(replaced_every_time({"first", "renamed"}), 20);
    run("xdotool key Return");
    EXPECT_TRUE(eventually([&] {
        return std::filesystem::is_directory(data_.path() / "renamed") &&
               !std::filesystem::exists(data_.path() / "alpha");
    }));
}

TEST_F(InstantInput, AQuickDoubleClickZoomsIntoATreemapFolder) {
    testing::TempDir data;
    data.file("big/huge.bin", 2000000);
    data.file("small/little.bin", 500000);
    const unsigned long window = start({data.path().string()});
    ASSERT_NE(window, 0u);

    // Folders are drawn in warm tones, this file in green. "big" fills the left of the view,
    // "small" the right.
    constexpr int kBigX = 200, kSmallX = 760, kMiddleY = 280;
    const auto warm = [&](int x) {
        const unsigned c = pixel(window, x, kMiddleY);
        return red(c) > green(c);
    };
    ASSERT_TRUE(eventually([&] { return warm(kBigX) && warm(kSmallX); }))
        << std::hex << pixel(window, kBigX, kMiddleY) << " " << pixel(window, kSmallX, kMiddleY);
    std::this_thread::sleep_for(milliseconds(600));

    double_click_at(window, kBigX, kMiddleY);
    // Zoomed in, the one file of "big" fills the whole view, where "small" was too.
    EXPECT_TRUE(eventually([&] { return !warm(kSmallX) && !warm(kBigX); }, seconds(3)))
        << std::hex << pixel(window, kBigX, kMiddleY) << " " << pixel(window, kSmallX, kMiddleY);
}

TEST_F(InstantInput, ThePickersAnswerIsScannedAndSavedWithNoFurtherInput) {
    testing::TempDir data;
    data.file("inner/a.bin", 5000);
    // No session bus, so no portal: the program runs the "zenity" it finds first on PATH, which
    // answers half a second after the tap.
    testing::TempDir bin;
    testing::write_text(bin / "zenity", "#!/bin/sh\nsleep 0.5\necho '" + data.text() + "'\n");
    ::chmod((bin / "zenity").c_str(), 0755);
    const unsigned long window = start({}, {"PATH=" + bin.text() + ":/usr/bin:/bin",
                                            "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus"});
    ASSERT_NE(window, 0u);

    ASSERT_TRUE(eventually([&] { return pixel(window, kSelectX - 60, kSelectY) == kSelectAccent; }))
        << std::hex << pixel(window, kSelectX - 60, kSelectY);
    click_at(window, kSelectX, kSelectY);
    EXPECT_TRUE(eventually(
        [&] {
            return testing::read_text(history_index_file(home_)).find(data.text()) !=
                   std::string::npos;
        },
        seconds(10)))
        << program_->read_stderr();
}

// No portal and no picker program: Select Folder says so in an Error toast. A picker that the
// user cancels says nothing.
TEST_F(InstantInput, SelectFolderWithoutAPickerSaysSoAndACancelDoesNot) {
    for (const bool cancelling : {false, true}) {
        SCOPED_TRACE(cancelling ? "cancelled" : "no picker");
        testing::TempDir bin;
        const std::filesystem::path asked = bin / "asked";
        if (cancelling) {
            testing::write_text(bin / "zenity",
                                "#!/bin/sh\n: > '" + asked.string() + "'\nexit 1\n");
            ::chmod((bin / "zenity").c_str(), 0755);
        }
        const unsigned long window = start(
            {}, {"PATH=" + bin.text(), "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus"});
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(
            eventually([&] { return pixel(window, kSelectX - 60, kSelectY) == kSelectAccent; }));
        click_at(window, kSelectX, kSelectY);
        if (cancelling) {
            ASSERT_TRUE(eventually([&] { return std::filesystem::exists(asked); }));
            // The answer has had its time to show.
            std::this_thread::sleep_for(milliseconds(1000));
            EXPECT_EQ(error_toasts(window), 0);
        } else {
            EXPECT_TRUE(eventually([&] { return error_toasts(window) > 0; }, seconds(10)))
                << program_->read_stderr();
        }
        program_.reset();
    }
}

// A session bus that takes the connection and never says a word (a hung bus daemon), and no
// picker program: once the portal's bound has passed the Error toast tells that no picker could
// be started. A click meanwhile starts nothing more, and a click after the toast has gone asks
// the bus again and tells it again.
TEST_F(InstantInput, SelectFolderOnABusThatNeverAnswersSaysSoEveryTime) {
    testing::TempDir bus_dir;
    const std::filesystem::path connections = bus_dir / "connections";
    testing::SilentBus bus(bus_dir, connections);
    ASSERT_FALSE(bus.address().empty());
    const auto asked = [&] {
        const std::string text = testing::read_text(connections);
        return std::count(text.begin(), text.end(), '\n');
    };
    testing::TempDir bin;
    const unsigned long window =
        start({}, {"PATH=" + bin.text(), "DBUS_SESSION_BUS_ADDRESS=" + bus.address()});
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(
        eventually([&] { return pixel(window, kSelectX - 60, kSelectY) == kSelectAccent; }));

    click_at(window, kSelectX, kSelectY);
    ASSERT_TRUE(eventually([&] { return asked() == 1; }));
    click_at(window, kSelectX, kSelectY);
    const auto told = [&] { return error_toasts(window) > 0; };
    ASSERT_TRUE(eventually(told, seconds(30))) << program_->read_stderr();
    EXPECT_EQ(error_toasts(window), 1);
    EXPECT_EQ(asked(), 1) << "a click while the picker waited started another";

    ASSERT_TRUE(eventually([&] { return !told(); }, seconds(30)));
    click_at(window, kSelectX, kSelectY);
    EXPECT_TRUE(eventually(told, seconds(30))) << program_->read_stderr();
    EXPECT_EQ(asked(), 2);
}

TEST_F(InstantInput, AnIdleWindowDrawsNothing) {
    const unsigned long window = start();
    ASSERT_NE(window, 0u);
    // Some input: a new tab, a move over the strip, a tap on the page.
    send_keys(window, "ctrl+t");
    move_pointer(window, 300, 25);
    click_at(window, 400, 300);
    // Once start-up and the input are dealt with, a whole second passes without the program
    // using the processor; one that kept drawing would never have such a second.
    EXPECT_TRUE(eventually(
        [&] {
            const long before = cpu_ticks(program_->pid());
            std::this_thread::sleep_for(seconds(1));
            return cpu_ticks(program_->pid()) - before <= 2;
        },
        seconds(15)));
}

TEST_F(InstantInput, ShortcutsFollowTheFrenchLayout) {
    const KeyboardLayout french("fr");
    ASSERT_TRUE(french.active());
    const unsigned long window = start();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(eventually([&] { return pixel(window, kFirstTabX, kTabY) == kActiveTab; }));

    ASSERT_TRUE(send_keys(window, "ctrl+t"));
    ASSERT_TRUE(eventually([&] { return pixel(window, kSecondTabX, kTabY) == kActiveTab; }));
    // Ctrl+Z, on the key where US keyboards have W, leaves the tab open.
    ASSERT_TRUE(send_keys(window, "ctrl+z"));
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_EQ(pixel(window, kSecondTabX, kTabY), kActiveTab);
    // Ctrl with the "&" key, the 1 of the number row, selects the first tab.
    ASSERT_TRUE(send_keys(window, "ctrl+ampersand"));
    EXPECT_TRUE(eventually([&] { return pixel(window, kFirstTabX, kTabY) == kActiveTab; }));
    EXPECT_EQ(pixel(window, kSecondTabX, kTabY), kInactiveTab);
    // Ctrl+W closes it.
    ASSERT_TRUE(send_keys(window, "ctrl+w"));
    EXPECT_TRUE(eventually([&] { return pixel(window, kSecondTabX, kTabY) == kStrip; }));
}

// A text field's Ctrl+A and Ctrl+X are the keys that carry A and X on the layout: AZERTY's A sits
// where US keyboards have Q, Dvorak's X where they have B.
TEST_F(InstantInput, TextFieldChordsFollowTheLayout) {
    // The rename dialog of the list's first row, its whole name selected.
    const auto open_rename = [&](unsigned long window) {
        click_at(window, 400, 160, 3);
        if (!eventually([&] { return context_menu_shown_at(window, 400, 160); })) {
            return false;
        }
        click_at(window, 460, 253);
        return eventually([&] { return pixel(window, 300, 204) != pixel(window, 300, 120); });
    };
    const auto renamed_to = [&](const char* from, const char* to) {
        return eventually([&] {
            return std::filesystem::is_directory(data_.path() / to) &&
                   !std::filesystem::exists(data_.path() / from);
        });
    };
    {
        const KeyboardLayout french("fr");
        ASSERT_TRUE(french.active());
        const unsigned long window = start_on_list("beta/b.txt");
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(open_rename(window));
        // The caret to the end, then Ctrl+A: the name typed replaces the whole old one.
        run("xdotool key End ctrl+a type renamed");
        run("xdotool key Return");
        EXPECT_TRUE(renamed_to("alpha", "renamed")) << program_->read_stderr();
    }
    {
        const KeyboardLayout dvorak("dvorak");
        ASSERT_TRUE(dvorak.active());
        const unsigned long window = start({data_.path().string()});
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(eventually([&] {
            click_at(window, 679, 67);
            return pixel(window, 100, 186) == 0xEC4899u;
        }));
        ASSERT_TRUE(open_rename(window));
        run("xdotool key ctrl+x");
        EXPECT_EQ(clipboard_text_once("renamed"), "renamed");
        run("xdotool type cut");
        run("xdotool key Return");
        EXPECT_TRUE(renamed_to("renamed", "cut")) << program_->read_stderr();
    }
}

}  // namespace
}  // namespace moss::screen

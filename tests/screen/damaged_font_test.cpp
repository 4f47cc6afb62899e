// The real program with a damaged or hostile face among the only fonts fontconfig offers, and a
// folder of names to show: the window is still there and answers input ten seconds on. A CJK face
// whose glyph places point past its end crashed it within seconds, one cut short after fontconfig
// indexed it froze it, one a unit high took gigabytes for a few names; an interface face whose
// last cmap record points past its end crashed it before the first frame, and one with none of
// the interface's characters aborted that frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "screen/screen_support.h"
#include "screen/window_image_support.h"
#include "support/damaged_fonts.h"

namespace moss::screen {
namespace {

namespace fs = std::filesystem;
using testing::FontDamage;

constexpr int kWidth = 1200;
constexpr int kHeight = 800;
// The view switch's list button (the window starts on the treemap).
constexpr int kListX = kWidth - 101, kSwitchY = 67;
constexpr int kViewTop = 95, kViewBottom = kHeight - 35;

bool same_view(const WindowImage& a, const WindowImage& b) {
    for (int y = kViewTop; y < kViewBottom; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (a.at(x, y) != b.at(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// A private fontconfig set-up offering only the fonts in `fonts` (made anew), indexed; returns the
// environment setting that makes a program use it.
std::string private_fonts(const testing::TempDir& home, const fs::path& fonts) {
    fs::remove_all(fonts);
    fs::remove_all(home.path() / "fc-cache");
    fs::create_directories(fonts);
    const fs::path conf = home.path() / "fonts.conf";
    testing::write_private_fontconfig(conf, fonts, home.path() / "fc-cache");
    return "FONTCONFIG_FILE=" + conf.string();
}

// A private fontconfig set-up offering only DejaVu Sans made hostile in the way given, in
// `fonts`/DejaVuSans.ttf, indexed; returns the environment setting that makes a program use it.
std::string only_hostile_face(const testing::TempDir& home, const fs::path& fonts,
                              const std::string& dejavu, testing::HostileFace face) {
    const std::string fontconfig = private_fonts(home, fonts);
    testing::write_text(fonts / "DejaVuSans.ttf", testing::hostile_face(dejavu, face));
    run(fontconfig + " fc-cache " + fonts.string());
    return fontconfig;
}

// The window lives ten seconds and then still draws what input asks for: the list in place of the
// treemap. Then it closes cleanly.
void expect_alive_and_answering(Program& program) {
    const auto window = find_window(program.pid());
    ASSERT_TRUE(window.has_value()) << program.read_stderr();
    move_pointer(*window, kWidth / 2, 22);
    EXPECT_FALSE(program.wait_exit(std::chrono::seconds(10)).has_value()) << program.read_stderr();

    const std::optional<WindowImage> before = grab_window(*window, kWidth, kHeight);
    ASSERT_TRUE(before.has_value());
    click_at(*window, kListX, kSwitchY);
    EXPECT_TRUE(eventually([&] {
        const auto now = grab_window(*window, kWidth, kHeight);
        return now && !same_view(*now, *before);
    })) << program.read_stderr();
    EXPECT_FALSE(program.wait_exit(std::chrono::milliseconds(0)).has_value());
    request_close(*window);
    EXPECT_EQ(program.wait_exit(std::chrono::seconds(20)), 0) << program.read_stderr();
}

using DamagedFontOnScreen = OnScreen;

TEST_F(DamagedFontOnScreen, TheWindowOutlivesADamagedCjkFace) {
    const auto dejavu = testing::dejavu_sans_file();
    const auto cjk = testing::cjk_fallback_file();
    if (!dejavu || !cjk) {
        GTEST_SKIP() << "DejaVu Sans or the CJK fallback face is not installed";
    }
    write_config(home_, stored_settings("Dark", 0, 0, kWidth, kHeight, false, false));
    const fs::path scan = home_.path() / "scan";
    const char* const names[] = {"日本語", "中文目录", "東京", "写真", "音楽"};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        testing::write_text(scan / names[i], std::string(1000 * (i + 1), 'x'));
    }

    for (const FontDamage how :
         {FontDamage::GlyphPlacesPastEnd, FontDamage::CutInGlyphTable, FontDamage::FlatLine}) {
        SCOPED_TRACE(testing::damage_name(how));
        const fs::path fonts = home_.path() / "fonts";
        const std::string fontconfig = private_fonts(home_, fonts);
        fs::copy_file(*dejavu, fonts / "DejaVuSans.ttf");
        fs::copy_file(*cjk, fonts / "cjk.ttf");
        // Indexed whole, then damaged in place: the folder's time stays, and so does the index.
        run(fontconfig + " fc-cache " + fonts.string());
        testing::write_text(fonts / "cjk.ttf",
                            testing::damaged_font(testing::read_text(fonts / "cjk.ttf"), how));

        Program program(home_, display_, {scan.string()}, {fontconfig});
        expect_alive_and_answering(program);
    }
}

TEST_F(DamagedFontOnScreen, TheWindowOutlivesHostileInterfaceFaces) {
    const auto dejavu = testing::dejavu_sans_file();
    if (!dejavu) {
        GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    write_config(home_, stored_settings("Dark", 0, 0, kWidth, kHeight, false, false));
    const fs::path scan = home_.path() / "scan";
    const char* const names[] = {"Документы", "Photos «2024»", "Ωμέγα", "readme.md"};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        testing::write_text(scan / names[i], std::string(1000 * (i + 1), 'x'));
    }
    const std::string intact = testing::read_text(*dejavu);
    for (const testing::HostileFace face : {testing::HostileFace::LastCmapRecordPastEnd,
                                            testing::HostileFace::NoInterfaceCharacter}) {
        SCOPED_TRACE(testing::hostile_face_name(face));
        const std::string fontconfig =
            only_hostile_face(home_, home_.path() / "fonts", intact, face);
        Program program(home_, display_, {scan.string()}, {fontconfig});
        expect_alive_and_answering(program);
    }
}

// An interface face whose line is eight ems would draw every text as dashes: the window draws in
// the toolkit's own font and says why on standard error, once.
TEST_F(DamagedFontOnScreen, AnInterfaceFaceOutOfProportionIsToldOnce) {
    const auto dejavu = testing::dejavu_sans_file();
    if (!dejavu) {
        GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    write_config(home_, stored_settings("Dark", 0, 0, kWidth, kHeight, false, false));
    const fs::path fonts = home_.path() / "fonts";
    const std::string fontconfig = only_hostile_face(home_, fonts, testing::read_text(*dejavu),
                                                     testing::HostileFace::LineOfEightEms);
    Program program(home_, display_, {}, {fontconfig});
    const auto window = find_window(program.pid());
    ASSERT_TRUE(window.has_value()) << program.read_stderr();
    ASSERT_TRUE(request_close(*window));
    EXPECT_EQ(program.wait_exit(std::chrono::seconds(20)), 0);
    EXPECT_EQ(program.read_stderr(),
              "Interface font " + (fonts / "DejaVuSans.ttf").string() +
                  " is not used: its line is 8 em high, where text faces have 0.5 to 2.5 em; the "
                  "built-in font draws the interface\n");
}

}  // namespace
}  // namespace moss::screen

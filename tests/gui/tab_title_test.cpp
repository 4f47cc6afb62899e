/*
 * Checks the name a tab shows and the width of its button. tab_title takes the tab's root path and
 * volume info and the given translations. It gives the last part of the path, or the volume name
 * before "/", or "New Tab" when there is no root. tab_button_width takes the width of "M" and the
 * title's bytes.
 */
#include "gui/tab_title.h"

#include <gtest/gtest.h>

#include "gui/clock.h"

namespace moss {
namespace {

TEST(TabTitle, FromTheFolderOrTheVolume) {
    const Translations& english = translations_for(Language::English);
    struct Case {
        std::optional<std::filesystem::path> root;
        std::optional<FilesystemInfo> fs_info;
        std::string expected;
    };
    FilesystemInfo named;
    named.volume_name = "Data";
    FilesystemInfo broken;
    broken.volume_name = "Da\nta";
    // Titles are cut to 17 characters plus "…" ("abcdefghijklmnopq"). Each control character
    // becomes one replacement mark, so three marks and 14 letters also make 17. Unreadable bytes
    // and ".." give "Unknown".
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, "New Tab"},
        {"/a/Reports", std::nullopt, "Reports"},
        {"/a/Reports/", std::nullopt, "Reports"},
        {"/", std::nullopt, "/"},
        {"/", named, "Data /"},
        {"/a/abcdefghijklmnopqrstuvwxyz", std::nullopt, "abcdefghijklmnopq…"},
        {"/a/Документы", std::nullopt, "Документы"},
        {"/a/bad\xff", std::nullopt, "Unknown"},
        {"/a/..", std::nullopt, "Unknown"},
        // Control characters show as one mark each, never as a line break.
        {"/a/line\nbreak", std::nullopt,
         "line\xEF\xBF\xBD"
         "break"},
        {"/a/\t\r\n0123456789abcdefgh", std::nullopt,
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
         "0123456789abcd…"},
        {"/", broken, "Da\xEF\xBF\xBDta /"},
    };
    for (const Case& c : cases) {
        TabState tab(Clock::now());
        tab.root_path = c.root;
        tab.fs_info = c.fs_info;
        EXPECT_EQ(tab_title(tab, english), c.expected) << (c.root ? c.root->native() : "none");
    }
    // With no root, the title comes from the translations passed in, here German.
    TabState fresh(Clock::now());
    EXPECT_EQ(tab_title(fresh, translations_for(Language::German)),
              translations_for(Language::German).text(Slot::new_tab));
}

TEST(TabTitle, ButtonWidthWithinItsLimits) {
    // One letter: 120 while "M" is at most 44 wide.
    EXPECT_EQ(tab_button_width(44.0f, "a"), 120.0f);
    // At 44 the width is held at its minimum of 120, and one more unit of "M" gives 121.
    EXPECT_EQ(tab_button_width(45.0f, "a"), 121.0f);
    // Eighteen letters: 200 once "M" is at least 7 wide.
    EXPECT_EQ(tab_button_width(7.0f, std::string(18, 'a')), 200.0f);
    // At 7 the width reaches 200, and at 6 it falls below it to 184.
    EXPECT_EQ(tab_button_width(6.0f, std::string(18, 'a')), 184.0f);
    // Ten Cyrillic letters count as twenty bytes.
    EXPECT_EQ(tab_button_width(5.0f, "Документыы"), 176.0f);
}

}  // namespace
}  // namespace moss

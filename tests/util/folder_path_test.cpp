/*
 * Checks by table how folder paths are normalized against a base folder and how trailing
 * separators are stripped; each failure prints its input, so the failing row can be found.
 */
#include "util/folder_path.h"

#include <gtest/gtest.h>

namespace moss {
namespace {

// Relative paths, ".", "./" and the empty path resolve against the base; repeated separators, "."
// parts and trailing separators are dropped, and ".." stays as written.
TEST(FolderPath, NormalizeTable) {
    const struct {
        const char* path;
        const char* base;
        const char* expected;
    } cases[] = {
        {"/data/photos", "/base", "/data/photos"},
        {"/data/photos/", "/base", "/data/photos"},
        {"/data/photos///", "/base", "/data/photos"},
        {"/", "/base", "/"},
        {"/data//x/./y", "/base", "/data/x/y"},
        {"/data/x/../y", "/base", "/data/x/../y"},  // the system resolves "..", not the name
        {"rel/dir/", "/base", "/base/rel/dir"},
        {".", "/base/here", "/base/here"},
        {"./", "/base/here", "/base/here"},
        {"..", "/base/here", "/base/here/.."},
        {"", "/base", "/base"},
        {"/.", "/base", "/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalize_folder_path(c.path, c.base).native(), c.expected)
            << c.path << " in " << c.base;
    }
}

TEST(FolderPath, StripTrailingSeparators) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/data/photos/", "/data/photos"},
        {"/data/photos//", "/data/photos"},
        {"/", "/"},
        {"//", "/"},
        {"rel/", "rel"},
        {"", ""},
        {"/a", "/a"},
    };
    // A root made only of separators keeps one, and the empty path stays empty.
    for (const auto& c : cases) {
        EXPECT_EQ(strip_trailing_separators(c.path).native(), c.expected) << c.path;
    }
}

}  // namespace
}  // namespace moss

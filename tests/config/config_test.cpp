/*
 * Tests the settings record. config_to_json writes a fixed text whose floats read back exactly,
 * and parse_config accepts an object form and an array form under strict rules and otherwise gives
 * nothing. Config::load and Config::save read and write a file under a temporary home, and
 * resolve_project_folders picks folders from environment values. Load falls back to defaults
 * whenever the file is missing or unusable. Save reports failures as NoDataDir or Io and keeps an
 * existing file whole. Environment lookups are passed in, built either from a temporary home or
 * from fixed pairs.
 */
#include "config/config.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "config/test_env.h"
#include "support/child_process.h"

namespace moss {
namespace {

using testing::TempDir;

// The exact text expected for Config::defaults(). It uses a two-space indent, keys in this order,
// whole floats written with .0, and no trailing newline.
constexpr std::string_view kDefaultText = R"({
  "theme": "System",
  "language": null,
  "legend_size": {
    "width": 200.0,
    "height": 400.0
  },
  "window_state": {
    "x": 100.0,
    "y": 100.0,
    "width": 1200.0,
    "height": 800.0,
    "fullscreen": false,
    "maximized": false
  }
})";

TEST(ConfigText, DefaultRecordIsWrittenExactly) {
    auto text = config_to_json(Config::defaults());
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, kDefaultText);
}

// Each float must be written as the shortest decimal that parses back to the same float.
TEST(ConfigText, FloatsUseTheShortestTextThatReadsBack) {
    Config config;
    config.legend_size = {0.1f, 333.3f};
    config.window_state.x = -12.5f;
    config.window_state.y = 1e20f;
    config.window_state.width = 16777217.0f;  // not a float: becomes 16777216
    // The largest finite float must still be written as a finite number that reads back.
    config.window_state.height = 3.4028235e38f;
    auto text = config_to_json(config);
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("\"width\": 0.1,"), std::string::npos) << *text;
    EXPECT_NE(text->find("\"height\": 333.3\n"), std::string::npos) << *text;
    EXPECT_NE(text->find("\"x\": -12.5,"), std::string::npos) << *text;
    // 16777217 has no float form, so the stored value is 16777216, written with .0 like the
    // defaults.
    EXPECT_NE(text->find("\"width\": 16777216.0,"), std::string::npos) << *text;
    // Reading the text back must give an equal record, which holds only if every float text is
    // exact.
    auto back = parse_config(*text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, config);
}

TEST(ConfigText, ManyFloatsRoundTripBitForBit) {
    Config config;
    // A fixed seed and a linear congruential step give the same 2000 bit patterns on every run.
    std::uint32_t bits = 0x3f800000u;
    for (int i = 0; i < 2000; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, so the step is well defined.
        bits = bits * 1664525u + 1013904223u;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // NaN and infinity cannot round-trip; the next test covers them.
        if (!std::isfinite(value)) {
            continue;
        }
        config.window_state.x = value;
        auto text = config_to_json(config);
        ASSERT_TRUE(text.has_value());
        auto back = parse_config(*text);
        ASSERT_TRUE(back.has_value()) << *text;
        // The values are compared with memcmp, so -0.0 and 0.0 count as different and the sign bit
        // must survive.
        EXPECT_EQ(std::memcmp(&back->window_state.x, &value, sizeof value), 0) << *text;
    }
}

// A NaN width and a negative infinite legend height cannot be written as JSON numbers. They come
// back as 1200 and 400, the defaults, while other fields such as the language survive.
TEST(ConfigText, NonFiniteFloatsAreWrittenAsTheirDefaults) {
    Config config;
    config.language = Language::Polish;
    config.window_state.width = std::numeric_limits<float>::quiet_NaN();
    config.legend_size.height = -std::numeric_limits<float>::infinity();
    auto text = config_to_json(config);
    ASSERT_TRUE(text.has_value());
    auto back = parse_config(*text);
    ASSERT_TRUE(back.has_value()) << *text;
    EXPECT_EQ(back->window_state.width, 1200.0f);
    EXPECT_EQ(back->legend_size.height, 400.0f);
    EXPECT_EQ(back->language, Language::Polish);
}

// One reader case: its name for the trace, the input text and the record it must give.
struct ReaderCase {
    const char* name;
    std::string text;
    std::optional<Config> expected;  // none: the file is discarded
};

// A default record with only the theme changed; the reader cases compare against this and
// with_legend.
Config with_theme(Theme theme) {
    Config config;
    config.theme = theme;
    return config;
}

Config with_legend(float width, float height) {
    Config config;
    config.legend_size = {width, height};
    return config;
}

// `depth` opening brackets followed by as many closing ones; for example, 2 gives [[]].
std::string nested_arrays(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// The cases pin down these rules. A byte-order mark or a form feed around the value is refused. An
// enum value is an exact-case string or a one-key object whose value is null. Legend and window
// are an object with all their keys or an array of exact length. Duplicate keys are refused even
// inside skipped values. A number beyond the float range becomes that field's default.
TEST(ConfigReader, FollowsTheReadingRules) {
    Config russian;
    russian.language = Language::Russian;
    Config window;
    // The fields in order are x, y, width, height, fullscreen and maximized, the same order the
    // array form uses.
    window.window_state = {1, 2, 3, 4, true, false};
    // The array form is positional: theme, language, legend, window. Fewer elements leave
    // defaults, and a fifth is refused. A skipped value may nest 128 levels counting the outer
    // object, so 127 arrays inside it pass and 128 do not.
    const ReaderCase cases[] = {
        {"empty", "", std::nullopt},
        {"null", "null", std::nullopt},
        {"byte-order mark", "\xEF\xBB\xBF{}", std::nullopt},
        {"empty object", "{}", Config{}},
        {"whitespace around", " \t\r\n{}\n\t ", Config{}},
        {"form feed is not whitespace", "{}\f", std::nullopt},
        {"theme only", R"({"theme": "Dark"})", with_theme(Theme::Dark)},
        {"one-key theme", R"({"theme": {"Light": null}})", with_theme(Theme::Light)},
        {"one-key theme with a value", R"({"theme": {"Light": 1}})", std::nullopt},
        {"two-key theme", R"({"theme": {"Light": null, "Dark": null}})", std::nullopt},
        {"theme case matters", R"({"theme": "dark"})", std::nullopt},
        {"theme null", R"({"theme": null})", std::nullopt},
        {"language null", R"({"language": null})", Config{}},
        {"language by name", R"({"language": "Russian"})", russian},
        {"one-key language", R"({"language": {"Russian": null}})", russian},
        {"unknown language", R"({"language": "Klingon"})", std::nullopt},
        {"legend height missing", R"({"theme": "Dark", "legend_size": {"width": 300}})",
         std::nullopt},
        {"legend extra key and integers",
         R"({"legend_size": {"width": 300, "height": 250, "depth": 1}})", with_legend(300, 250)},
        {"legend as array", R"({"legend_size": [1.5, -2]})", with_legend(1.5f, -2)},
        {"legend array too short", R"({"legend_size": [1.5]})", std::nullopt},
        {"legend array too long", R"({"legend_size": [1, 2, 3]})", std::nullopt},
        {"legend duplicate key", R"({"legend_size": {"width": 1, "width": 2, "height": 3}})",
         std::nullopt},
        {"legend string value", R"({"legend_size": {"width": "1", "height": 3}})", std::nullopt},
        {"legend width beyond the float range is the default",
         R"({"legend_size": {"width": 1e300, "height": 3}})", with_legend(200, 3)},
        {"window values beyond the float range are their defaults",
         R"({"window_state": [1e39, 2, 3, -1e39, true, false]})",
         [] {
             // 1e39 exceeds the float range, so x falls back to 100, and height, given -1e39,
             // falls back to 800. The in-range values stay.
             Config c;
             c.window_state = {100, 2, 3, 800, true, false};
             return c;
         }()},
        {"largest float stays", R"({"legend_size": [3.4028234e38, 3]})",
         with_legend(std::numeric_limits<float>::max(), 3)},
        {"window as object",
         R"({"window_state": {"maximized": false, "x": 1, "y": 2, "width": 3, "height": 4,
             "fullscreen": true}})",
         window},
        {"window as array", R"({"window_state": [1, 2, 3, 4, true, false]})", window},
        {"window flag as number", R"({"window_state": [1, 2, 3, 4, 1, false]})", std::nullopt},
        {"window key missing", R"({"window_state": {"x": 1, "y": 2, "width": 3, "height": 4,
             "fullscreen": true}})",
         std::nullopt},
        {"array form", R"(["Light"])", with_theme(Theme::Light)},
        {"array form, all four", R"(["Dark", "Russian", [1, 2], [1, 2, 3, 4, true, false]])",
         [] {
             Config c;
             c.theme = Theme::Dark;
             c.language = Language::Russian;
             c.legend_size = {1, 2};
             c.window_state = {1, 2, 3, 4, true, false};
             return c;
         }()},
        {"empty array", "[]", Config{}},
        {"five elements", R"(["Light", null, [1, 2], [1, 2, 3, 4, true, false], 5])", std::nullopt},
        {"duplicate theme", R"({"theme": "Dark", "theme": "Dark"})", std::nullopt},
        {"text after the value", R"({"theme": "Dark"} x)", std::nullopt},
        {"NUL after the value", std::string(R"({"theme":"Dark"})") + '\0', std::nullopt},
        {"NUL and garbage after the value", std::string(R"({"theme":"Dark"})") + '\0' + "x{{{",
         std::nullopt},
        {"NUL then whitespace", std::string(R"({"theme":"Dark"})") + '\0' + "\n", std::nullopt},
        {"raw NUL inside a skipped string", std::string(R"({"x": "a)") + '\0' + R"(b"})",
         std::nullopt},
        {"escaped NUL inside a skipped string", R"({"x": "a\u0000b", "theme": "Dark"})",
         with_theme(Theme::Dark)},
        {"second value", R"({} {})", std::nullopt},
        {"unknown key skipped", R"({"colour": {"a": [1, {"b": null}]}, "theme": "Dark"})",
         with_theme(Theme::Dark)},
        {"nesting of 128 skipped", R"({"skipped": )" + nested_arrays(127) + "}", Config{}},
        {"nesting deeper than 128", R"({"skipped": )" + nested_arrays(128) + "}", std::nullopt},
        {"duplicate inside a skipped value", R"({"skipped": {"a": 1, "a": 2}})", std::nullopt},
        {"lone surrogate", R"({"skipped": "\ud800"})", std::nullopt},
        {"string top level", R"("Dark")", std::nullopt},
        {"trailing comma", R"({"theme": "Dark",})", std::nullopt},
    };
    // SCOPED_TRACE names the case in any failure. The ASSERT stops at a wrong outcome before the
    // records are compared, since an empty optional would otherwise be dereferenced.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parsed = parse_config(c.text);
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            EXPECT_EQ(*parsed, *c.expected);
        }
    }
}

// A million levels must be refused rather than recursed into. The second text never closes any of
// its brackets.
TEST(ConfigReader, DeepNestingNeitherCrashesNorHangs) {
    EXPECT_FALSE(parse_config(R"({"x": )" + nested_arrays(1'000'000) + "}").has_value());
    EXPECT_FALSE(parse_config(std::string(1'000'000, '[')).has_value());
}

// Each test gets its own temporary home. `file` is where load and save are expected to put the
// settings, the HOME fallback checked in ProjectFolders.
class ConfigFile : public ::testing::Test {
  protected:
    TempDir home;
    EnvLookup env = testing::home_env(home.path());
    std::filesystem::path file = home.path() / ".config" / "mossgrange" / "config.json";
};

TEST_F(ConfigFile, MissingFileGivesDefaults) {
    EXPECT_EQ(Config::load(env), Config{});
}

// save must create the missing .config/mossgrange folders, and the text read back must equal the
// record.
TEST_F(ConfigFile, SaveCreatesTheFolderAndReadsBack) {
    Config config;
    config.theme = Theme::Light;
    config.language = Language::Dutch;
    config.legend_size = {321.5f, 123.25f};
    config.window_state = {-50, 20, 1600, 900, false, true};
    ASSERT_TRUE(config.save(env).has_value());
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(Config::load(env), config);
    EXPECT_EQ(testing::count_entries(file.parent_path()), 1u) << "no temporary file left";
}

TEST_F(ConfigFile, DefaultsSavedGiveTheDefaultText) {
    ASSERT_TRUE(Config::defaults().save(env).has_value());
    // The file on disk must hold exactly kDefaultText, with no added newline.
    EXPECT_EQ(testing::read_text(file), kDefaultText);
}

TEST_F(ConfigFile, UnusableFilesGiveDefaultsAndStayUntouched) {
    // A byte-order mark, an invalid byte inside a string, a missing closing brace, null, and a
    // trailing NUL each make the file unusable. Load gives defaults and leaves the file's bytes as
    // they were.
    for (std::string text : {std::string("\xEF\xBB\xBF{\"theme\": \"Dark\"}"),
                             std::string("{\"theme\": \"Dark\", \"x\": \"\xFF\"}"),
                             std::string("{\"theme\": \"Dark\""), std::string("null"),
                             std::string("{\"theme\":\"Dark\"}") + '\0'}) {
        testing::write_text(file, text);
        EXPECT_EQ(Config::load(env), Config{});
        EXPECT_EQ(testing::read_text(file), text);
    }
}

// None of these may hang the start or fill the memory: each reads as a damaged file.
TEST_F(ConfigFile, PipesDevicesAndHugeFilesGiveDefaults) {
    // The folder must exist before the FIFO and the link can be made in it.
    std::filesystem::create_directories(file.parent_path());
    using Make = void (*)(const std::filesystem::path&);
    // A FIFO with no writer, a link to /dev/zero, and a file padded to 5 MiB.
    const Make makers[] = {
        [](const std::filesystem::path& at) { ASSERT_TRUE(testing::make_fifo(at)); },
        [](const std::filesystem::path& at) { std::filesystem::create_symlink("/dev/zero", at); },
        [](const std::filesystem::path& at) {
            // Valid settings followed by more spaces than any settings file holds.
            std::string text = "{\"theme\": \"Dark\"}";
            // 5 << 20 is 5,242,880 bytes. parse_config would accept this text, since it is a valid
            // object followed by spaces, so the defaults show the file was refused for its size.
            text.resize(std::size_t{5} << 20, ' ');
            testing::write_text(at, text);
        },
    };
    for (const Make make : makers) {
        // Clears the previous maker's file; on the first pass there is nothing to remove.
        std::filesystem::remove(file);
        make(file);
        EXPECT_EQ(Config::load(env), Config{});
    }
}

TEST_F(ConfigFile, SavingThroughALinkWritesItsTargetAndKeepsTheMode) {
    const std::filesystem::path real = home.path() / "dotfiles" / "moss.json";
    testing::write_text(real, "{}");
    std::filesystem::permissions(real, std::filesystem::perms(0644));
    std::filesystem::create_directories(file.parent_path());
    // The link is relative: from .config/mossgrange, two levels up reach the home folder, then
    // dotfiles/moss.json.
    std::filesystem::create_symlink("../../dotfiles/moss.json", file);
    Config config;
    config.theme = Theme::Dark;
    ASSERT_TRUE(config.save(env).has_value());
    // The link survives the save, and the target keeps mode 0644.
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(std::filesystem::status(real).permissions(), std::filesystem::perms(0644));
    EXPECT_EQ(Config::load(env), config);
    EXPECT_EQ(testing::count_entries(real.parent_path()), 1u) << "no temporary file left";
}

// With no variables there is no folder to save to, so save gives NoDataDir, while load still gives
// defaults.
TEST_F(ConfigFile, NoFoldersMeansNoDataDir) {
    auto saved = Config{}.save(testing::fixed_env({}));
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error().kind, ConfigError::Kind::NoDataDir);
    EXPECT_EQ(Config::load(testing::fixed_env({})), Config{});
}

TEST_F(ConfigFile, FolderThatCannotBeCreatedIsAnIoError) {
    // A regular file where the mossgrange folder belongs makes folder creation fail, which save
    // reports as Io with a message.
    testing::write_text(home.path() / ".config" / "mossgrange", "a file in the folder's place");
    auto saved = Config{}.save(env);
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error().kind, ConfigError::Kind::Io);
    EXPECT_FALSE(saved.error().message.empty());
}

TEST_F(ConfigFile, FailedWriteKeepsTheOldFileWhole) {
    Config old;
    old.theme = Theme::Dark;
    ASSERT_TRUE(old.save(env).has_value());
    const std::string before = testing::read_text(file);
    // A full disk: the new text cannot be written past its first bytes.
    auto code = testing::run_with_file_size_limit(16, [&] {
        Config changed;
        changed.theme = Theme::Light;
        auto saved = changed.save(env);
        return !saved.has_value() && saved.error().kind == ConfigError::Kind::Io ? 0 : 1;
    });
    ASSERT_EQ(code, 0);
    // The old text must still be there in full, with no partial temporary file beside it.
    EXPECT_EQ(testing::read_text(file), before);
    EXPECT_EQ(testing::count_entries(file.parent_path()), 1u) << "no temporary file left";
}

TEST_F(ConfigFile, ReadOnlyFolderIsAnIoErrorAndKeepsTheOldFile) {
    ASSERT_TRUE(Config{}.save(env).has_value());
    const std::string before = testing::read_text(file);
    // The owner may read and enter the folder but not write to it, so no new file can be created
    // there.
    std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec);
    // Runs without root rights, since root would ignore the folder's mode. The test takes code 77
    // to mean the rights could not be dropped.
    auto code = testing::run_unprivileged(home.path(), [&] {
        Config changed;
        changed.theme = Theme::Light;
        auto saved = changed.save(env);
        return !saved.has_value() && saved.error().kind == ConfigError::Kind::Io ? 0 : 1;
    });
    if (code == 77) {
        GTEST_SKIP() << "cannot drop root rights here";
    }
    ASSERT_EQ(code, 0);
    EXPECT_EQ(testing::read_text(file), before);
}

TEST(ProjectFolders, FollowTheBaseDirectoryRules) {
    using testing::fixed_env;
    // Absolute XDG values are used directly, with the folder named mossgrange under each.
    auto both = resolve_project_folders(
        "mossgrange", "Mossgrange",
        fixed_env({{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/data"}}));
    ASSERT_TRUE(both.has_value());
    EXPECT_EQ(both->config_dir, "/cfg/mossgrange");
    EXPECT_EQ(both->data_dir, "/data/mossgrange");

    // A relative XDG_CONFIG_HOME and an empty XDG_DATA_HOME are both ignored, so the folders fall
    // back to .config and .local/share under HOME.
    auto home = resolve_project_folders(
        "", "mossgrange",
        fixed_env(
            {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "relative/cfg"}, {"XDG_DATA_HOME", ""}}));
    ASSERT_TRUE(home.has_value());
    EXPECT_EQ(home->config_dir, "/home/u/.config/mossgrange");
    EXPECT_EQ(home->data_dir, "/home/u/.local/share/mossgrange");

    // There is no result without HOME, with a relative HOME, or with only XDG_CONFIG_HOME set,
    // since the data folder then has no source. Both XDG values together need no HOME.
    EXPECT_FALSE(resolve_project_folders("", "mossgrange", fixed_env({})).has_value());
    EXPECT_FALSE(resolve_project_folders("", "mossgrange", fixed_env({{"HOME", "rel"}})));
    EXPECT_FALSE(resolve_project_folders("", "mossgrange", fixed_env({{"XDG_CONFIG_HOME", "/cfg"}}))
                     .has_value());
    EXPECT_TRUE(
        resolve_project_folders(
            "", "mossgrange", fixed_env({{"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/data"}}))
            .has_value());
}

}  // namespace
}  // namespace moss

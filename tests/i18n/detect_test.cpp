/*
 * Tests how a language is chosen, first from a list of language tags and then from the locale
 * environment variables. `language_from_tags` reads only the first tag, and only its first two
 * letters regardless of case; anything it does not know becomes English. The `LocaleEnv` fixture
 * clears LANGUAGE, LC_ALL, LC_MESSAGES and LANG before each test and puts back their earlier
 * values afterwards. With that fixture, `preferred_language_tags` and `detect_system_language` are
 * tested for priority between the variables, list splitting, suffix stripping and the C and POSIX
 * locales.
 */
#include "i18n/detect.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/locale_env.h"

namespace moss {
namespace {

struct TagCase {
    std::vector<std::string> tags;
    Language expected;
};

// "sr", "ja" and "nb" have no table, so they fall back to English just as empty and one-letter
// tags do; "RU" and "Fr_ca" show that case is ignored.
TEST(LanguageFromTags, FirstTwoLettersOfTheFirstTag) {
    const TagCase cases[] = {
        {{"pt-BR"}, Language::Portuguese},
        {{"pt_PT"}, Language::Portuguese},
        {{"de-AT"}, Language::German},
        {{"sr-Latn-RS"}, Language::English},
        {{"ja-JP"}, Language::English},
        {{"nb-NO"}, Language::English},
        {{"r"}, Language::English},
        {{""}, Language::English},
        {{}, Language::English},
        {{"en-US", "ru-RU"}, Language::English},  // only the first is looked at
        {{"RU"}, Language::Russian},
        {{"Fr_ca"}, Language::French},
        {{"es"}, Language::Spanish},
        {{"it_IT"}, Language::Italian},
        {{"pl"}, Language::Polish},
        {{"nl-BE"}, Language::Dutch},
        {{"\xC4\xB0t"}, Language::English},  // capital dotted I: lower-cases to "i" + a dot
    };
    for (const auto& c : cases) {
        EXPECT_EQ(language_from_tags(c.tags), c.expected)
            << (c.tags.empty() ? std::string("(none)") : c.tags.front());
    }
}

// Sets the locale variables for one test and restores them afterwards.
class LocaleEnv : public ::testing::Test {
  protected:
    // Listed in the order the tests expect them to take priority, highest first.
    static constexpr std::array<const char*, 4> kNames = {"LANGUAGE", "LC_ALL", "LC_MESSAGES",
                                                          "LANG"};

    // Each variable is saved and then unset, so every test starts with none of the four set.
    void SetUp() override {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            const char* value = std::getenv(kNames[i]);
            saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(kNames[i]);
        }
    }
    // A variable that was unset before the test is unset again rather than left with the test's
    // value.
    void TearDown() override {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (saved_[i]) {
                setenv(kNames[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }
    static void set(const char* name, const char* value) { setenv(name, value, 1); }

  private:
    // One slot per name in `kNames`, at the same index.
    std::array<std::optional<std::string>, 4> saved_;
};

using Tags = std::vector<std::string>;

TEST_F(LocaleEnv, NothingSetMeansEnglish) {
    EXPECT_EQ(preferred_language_tags(), Tags{"en"});
    EXPECT_EQ(detect_system_language(), Language::English);
}

// The colon-separated LANGUAGE list wins over LC_ALL, and each entry loses its ".UTF-8" codeset.
TEST_F(LocaleEnv, LanguageListComesFirst) {
    set("LANGUAGE", "pt_BR:ru");
    set("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(preferred_language_tags(), (Tags{"pt_BR", "ru"}));
    EXPECT_EQ(detect_system_language(), Language::Portuguese);

    set("LANGUAGE", ":nl_NL.UTF-8::fr");  // empty entries are skipped
    EXPECT_EQ(preferred_language_tags(), (Tags{"nl_NL", "fr"}));

    set("LANGUAGE", "");  // set but empty counts as unset
    // With LANGUAGE empty, LC_ALL is used and loses its codeset, giving "de_DE".
    EXPECT_EQ(preferred_language_tags(), Tags{"de_DE"});
}

// Each variable set here has higher priority than the one before it, so the result changes after
// every `set`.
TEST_F(LocaleEnv, LocaleVariablesInPriorityOrder) {
    set("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(detect_system_language(), Language::French);
    set("LC_MESSAGES", "it_IT@euro");
    EXPECT_EQ(detect_system_language(), Language::Italian);
    set("LC_ALL", "pl_PL.ISO-8859-2");
    EXPECT_EQ(preferred_language_tags(), Tags{"pl_PL"});
    EXPECT_EQ(detect_system_language(), Language::Polish);
}

// The codeset after "." and the modifier after "@" are dropped; "C", "POSIX" and a name that is
// empty after stripping give "en".
TEST_F(LocaleEnv, GlibcLocaleForms) {
    struct Case {
        const char* lang;
        const char* tag;
        Language expected;
    };
    const Case cases[] = {
        {"pt_BR.UTF-8", "pt_BR", Language::Portuguese},
        {"sr@latin", "sr", Language::English},
        {"ru_RU.KOI8-R@cyrillic", "ru_RU", Language::Russian},
        {"C", "en", Language::English},
        {"C.UTF-8", "en", Language::English},
        {"POSIX", "en", Language::English},
        {".UTF-8", "en", Language::English},
        {"de", "de", Language::German},
    };
    for (const auto& c : cases) {
        set("LANG", c.lang);
        EXPECT_EQ(preferred_language_tags(), Tags{c.tag}) << c.lang;
        EXPECT_EQ(detect_system_language(), c.expected) << c.lang;
    }
    set("LANG", "");
    EXPECT_EQ(preferred_language_tags(), Tags{"en"});
}

}  // namespace
}  // namespace moss

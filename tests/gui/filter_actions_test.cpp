#include "gui/header/filter_actions.h"

#include <gtest/gtest.h>

namespace moss {
namespace {

using namespace filter_action;

TEST(FilterEditor, KeysAndTyping) {
    struct Case {
        FilterEditorKeys keys;
        std::string typed;
        std::string tab_text;
        bool exclude;
        std::optional<FilterPopupAction> expected;
    };
    const Case cases[] = {
        // Escape wins over Enter and drops the typed text.
        {{true, true, true}, "*.txt", "*.tx", false, CancelInput{}},
        {{false, true, true}, "*.txt", "*.txt", true, Apply{"*.txt", true}},
        {{false, true, true}, "", "", false, CancelInput{}},
        // One typed character: one EditText now, nothing once the tab holds it.
        {{}, "*", "", false, EditText{"*"}},
        {{}, "*", "*", false, std::nullopt},
        // Keys pressed while another field had the focus are not the editor's.
        {{true, false, false}, "*.txt", "*.txt", false, std::nullopt},
        {{false, true, false}, "*.txt", "*.txt", false, std::nullopt},
        {{false, true, false}, "*.txt", "*.tx", false, EditText{"*.txt"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filter_editor_result(c.keys, c.typed, c.tab_text, c.exclude), c.expected)
            << "typed '" << c.typed << "'";
    }
}

TEST(FilterEditor, RequestsMapInOrderOntoTheHeaderOnes) {
    const FilterPopupAction requests[] = {BeginInput{true}, Apply{"*.txt", true}, CancelInput{},
                                          ClearInclude{},   ClearExclude{},       EditText{"a"}};
    // The six filter variants follow NavigateTo, SetViewMode, Rescan and ToggleHistory.
    static_assert(std::variant_size_v<decltype(HeaderAction::value)> == 10);
    static_assert(std::variant_size_v<decltype(WelcomeAction::value)> == 4);
    for (const FilterPopupAction& request : requests) {
        EXPECT_EQ(to_header_action(request).value.index(), request.index() + 4);
    }
    EXPECT_EQ(to_header_action(Apply{"*.txt", true}),
              (HeaderAction{HeaderAction::ApplyFilter{"*.txt", true}}));
    EXPECT_EQ(to_header_action(EditText{"a"}), HeaderAction{HeaderAction::EditFilterText{"a"}});
}

}  // namespace
}  // namespace moss

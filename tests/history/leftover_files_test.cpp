/*
 * Checks is_history_temporary_name against a table of file names, each paired with whether it
 * should count as a leftover save temporary.
 */
#include "history/leftover_files.h"

#include <gtest/gtest.h>

namespace moss {
namespace {

TEST(HistoryTemporaryName, OnlyTheSaveTemporariesOfTheHistoryMatch) {
    // A match needs a non-empty id plus .bin, or exactly index.json, then .tmp- and six letters or
    // digits ending the name.
    const struct {
        const char* name;
        bool matches;
    } cases[] = {
        {"1b4e28ba-2fa1-41d2-883f-0016d3cca427.bin.tmp-Ab12Cd", true},
        {"x.bin.tmp-000000", true},
        {"index.json.tmp-zzzzzz", true},
        {".bin.tmp-Ab12Cd", false},  // no id
        {"x.bin.tmp-Ab12C", false},
        {"x.bin.tmp-Ab12Cde", false},
        {"x.bin.tmp-Ab-2Cd", false},
        {"x.bin", false},
        {"index.json", false},
        {"config.json.tmp-Ab12Cd", false},
        {"x.bin.tmp-Ab12Cd.bin", false},
        {"index.lock", false},
    };
    for (const auto& c : cases) {
        // Streaming the name into the failure message shows which table entry broke.
        EXPECT_EQ(is_history_temporary_name(c.name), c.matches) << c.name;
    }
}

}  // namespace
}  // namespace moss

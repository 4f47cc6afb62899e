// The console mode on a chain of folders deeper than the system's path limit.
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/process_support.h"
#include "support/deep_chain.h"
#include "support/temp_dir.h"

namespace moss {
namespace {

using testing::DeepChain;
using testing::run_checked;
using testing::TempDir;

// After the "Scanning: ..." header and its empty line.
std::string body_of(const std::string& out) {
    // With no blank line the result is empty, so parsing fails instead of reading the header as
    // JSON.
    const std::size_t start = out.find("\n\n");
    return start == std::string::npos ? std::string() : out.substr(start + 2);
}

TEST(DeepTree, ExactTotalsInEveryOutputAndTheWholeDeepestPathInTop) {
    TempDir tree;
    DeepChain chain(tree.path(), 30, 200, 10);
    const std::string p = tree.text();

    const auto summary = run_checked({"--cli", p});
    EXPECT_EQ(summary.exit_code, 0);
    // 31 directories count the root as well as the folders of the chain.
    EXPECT_NE(summary.out.find("  Files:       30\n  Directories: 31\n"), std::string::npos)
        << summary.out;

    const auto json = run_checked({"--cli", "-f", "json", p});
    EXPECT_EQ(json.exit_code, 0);
    const auto document = nlohmann::json::parse(body_of(json.out));
    EXPECT_EQ(document["file_count"], 30);
    EXPECT_EQ(document["dir_count"], 31);
    // The total is 300 bytes for 30 files.
    EXPECT_EQ(document["total_size"], 300);

    const auto top = run_checked({"--cli", "-f", "top", "-n", "100", p});
    EXPECT_EQ(top.exit_code, 0);
    // 60 is the 30 files plus the 30 folders below the root; 100 places leave room for all of
    // them.
    EXPECT_NE(top.out.find("Top 60 by size:\n"), std::string::npos);
    const std::string deepest = tree.path().filename().string() + "/" + chain.relative(29) + "/f";
    // Makes sure the checked path really is longer than PATH_MAX, so the top line proves that long
    // paths are printed whole.
    ASSERT_GT(deepest.size(), std::size_t{PATH_MAX});
    EXPECT_NE(top.out.find(")  " + deepest + "\n"), std::string::npos);
    // 300 bytes is under 1024, so the total is shown in plain bytes.
    EXPECT_NE(top.out.find("Total: 300 B (disk: "), std::string::npos) << body_of(top.out);
}

}  // namespace
}  // namespace moss

// Environment tables that point the per-user folders into a test's temporary folder, and a count
// of the entries a folder holds.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/known_folders.h"
#include "support/temp_dir.h"

namespace moss::testing {

// A fixed environment: only the names in the table are set.
inline EnvLookup fixed_env(std::map<std::string, std::string> values) {
    return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
        auto found = values.find(std::string(name));
        if (found == values.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

// HOME inside the folder, as on a first start.
inline EnvLookup home_env(const std::filesystem::path& home) {
    return fixed_env({{"HOME", home.string()}});
}

inline std::size_t count_entries(const std::filesystem::path& folder) {
    std::size_t count = 0;
    std::error_code ignored;
    for (auto it = std::filesystem::directory_iterator(folder, ignored);
         it != std::filesystem::directory_iterator(); it.increment(ignored)) {
        ++count;
    }
    return count;
}

}  // namespace moss::testing

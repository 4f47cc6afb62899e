// The ways a history's index.json can be there and still not be read, shared by the history's
// own tests and the window's, and a record of a folder's files to show that nothing was touched.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace moss::testing {

struct BrokenIndex {
    std::string name;
    // Breaks the index of the history folder `dir`; the index there is whole before.
    std::function<void(const std::filesystem::path& dir)> make;
    // The failure's text as the history gives it for `dir`: whole, or for the cut index (whose
    // parser's words are the JSON library's) its start up to the parser's text.
    std::function<std::string(const std::filesystem::path& dir)> reason;
    bool whole_reason;
    // Folder rights, which root passes over: the check runs as another user.
    bool needs_a_user;
};

std::vector<BrokenIndex> broken_indexes();

// Runs `check` (which gives its mismatches as text) where the case's folder rights count: as user
// nobody, `home` given to that user first, when the case needs it and this runs as root; else
// here. None when the rights could not be dropped.
std::optional<std::string> check_broken_index(const BrokenIndex& broken,
                                              const std::filesystem::path& home,
                                              const std::function<std::string()>& check);

// Gives the folder its rights back and puts `whole` back as its plain index.json.
void mend_index(const std::filesystem::path& dir, const std::string& whole);

// Every entry under `folder` (links not followed) with its kind, rights and content or target.
std::map<std::string, std::string> folder_record(const std::filesystem::path& folder);

}  // namespace moss::testing

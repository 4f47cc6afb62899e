/*
 * Provides the cases of an index.json that exists but cannot be read, and the helpers that go with
 * them. Each case breaks a history folder in place and gives the failure text expected for that
 * folder. check_broken_index runs a test's check as the user the case needs, and mend_index puts
 * the folder back afterwards. folder_record captures every entry under a folder so that a test can
 * compare the folder before and after. Each make step assumes a whole index.json, so a folder is
 * mended before the next case breaks it.
 */
#include "support/broken_index.h"

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace moss::testing {

namespace fs = std::filesystem;

std::vector<BrokenIndex> broken_indexes() {
    // The index's path as text; every reason below starts with it.
    const auto index = [](const fs::path& dir) { return (dir / "index.json").string(); };
    return {
        {"cut short",
         [](const fs::path& dir) {
             const std::string whole = read_text(dir / "index.json");
             // Keeps the first half of the bytes (a 101-byte index keeps 50), so the JSON stops
             // partway through.
             write_text(dir / "index.json", whole.substr(0, whole.size() / 2));
         },
         [index](const fs::path& dir) { return "JSON error: " + index(dir) + ": "; }, false, false},
        {"a folder in its place",
         [](const fs::path& dir) {
             fs::remove(dir / "index.json");
             fs::create_directory(dir / "index.json");
         },
         [index](const fs::path& dir) {
             return "IO error: " + index(dir) + ": not a regular file";
         },
         true, false},
        {"a folder that may not be searched",
         [](const fs::path& dir) {
             // Without the execute bit nothing under dir can be looked up. Root is not held back
             // by this, so needs_a_user is true.
             fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_write);
         },
         [index](const fs::path& dir) {
             return "IO error: " + index(dir) + ": Permission denied (os error 13)";
         },
         true, true},
        {"a link to a file that is gone",
         [](const fs::path& dir) {
             // The real index survives as moved.json.bak while the new link points at moved.json,
             // which does not exist.
             fs::rename(dir / "index.json", dir / "moved.json.bak");
             fs::create_symlink(dir / "moved.json", dir / "index.json");
         },
         [index](const fs::path& dir) {
             return "IO error: " + index(dir) + ": symbolic link to a missing file (" +
                    (dir / "moved.json").string() + ")";
         },
         true, false},
        {"a loop of links",
         [](const fs::path& dir) {
             fs::rename(dir / "index.json", dir / "moved.json.bak");
             // Both targets are relative and point at each other, so resolving either link never
             // ends.
             fs::create_symlink("other.json", dir / "index.json");
             fs::create_symlink("index.json", dir / "other.json");
         },
         [index](const fs::path& dir) {
             return "IO error: " + index(dir) + ": Too many levels of symbolic links (os error 40)";
         },
         true, false},
    };
}

std::optional<std::string> check_broken_index(const BrokenIndex& broken, const fs::path& home,
                                              const std::function<std::string()>& check) {
    // Rights are dropped only when the case needs it and this process is root; in every other case
    // the check runs here, with the current rights.
    if (broken.needs_a_user && running_as_root()) {
        give_to_nobody(home);
        return run_as_nobody(check);
    }
    return check();
}

void mend_index(const fs::path& dir, const std::string& whole) {
    // Rights come back first, because the removals below would fail in a folder that cannot be
    // searched.
    fs::permissions(dir, fs::perms::owner_all);
    // Clears whatever any case left behind; remove_all also takes away the folder that one case
    // puts in the index's place.
    for (const char* name : {"index.json", "other.json", "moved.json.bak"}) {
        fs::remove_all(dir / name);
    }
    write_text(dir / "index.json", whole);
}

std::map<std::string, std::string> folder_record(const fs::path& folder) {
    std::map<std::string, std::string> record;
    std::error_code error;
    // An error while walking stops the loop and leaves the record holding what was seen so far.
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::file_status status = it->symlink_status();
        // Each entry reads as its rights as a number followed by its kind; a link records its
        // target and is not followed.
        std::string what = std::to_string(static_cast<unsigned>(status.permissions())) + " ";
        if (fs::is_symlink(status)) {
            what += "link to " + fs::read_symlink(it->path()).string();
        } else if (fs::is_directory(status)) {
            what += "folder";
        } else {
            what += "file " + read_text(it->path());
        }
        record[it->path().lexically_relative(folder).string()] = what;
    }
    // The folder's own rights go under ".", so a case that changed them shows up in the record
    // even though no entry did.
    record["."] = std::to_string(static_cast<unsigned>(fs::status(folder).permissions()));
    return record;
}

}  // namespace moss::testing

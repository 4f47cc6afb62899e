// Whole-file reads, buffered reads, folder creation and removal, with errors as the system's text.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "util/result.h"

namespace moss {

// Creates the folder and every missing parent; an existing folder is success.
Result<void, std::string> create_folders(const std::filesystem::path& folder);

// The whole contents of a regular file of at most `max_size` bytes. Anything else (a named pipe,
// a device, a larger file) fails without waiting for it or reading it.
Result<std::string, std::string> read_whole_file(const std::filesystem::path& file,
                                                 std::size_t max_size);

// Whether the path names something (links are followed): false only when the name itself does
// not exist. A link whose target is missing, a loop of links or a folder on the way that may not
// be searched is a failure with the reason, since something may well be there.
Result<bool, std::string> path_exists(const std::filesystem::path& path);

// Removes one file (never a folder).
Result<void, std::string> remove_file(const std::filesystem::path& file);

// Removes one file; a file that is already gone (ENOENT) is success. Any other failure is the
// path and the system's text.
Result<void, std::string> remove_file_unless_gone(const std::filesystem::path& file);

// Gives a file or folder a new path in one rename call, never replacing what is there: an
// existing target is a failure. Where the file system cannot promise that (EINVAL, ENOSYS), the
// rename fails rather than risk an overwrite.
Result<void, std::string> rename_no_replace(const std::filesystem::path& from,
                                            const std::filesystem::path& to);

// A file opened for reading; closed when dropped.
class ReadFile {
  public:
    // Only a regular file opens: a named pipe, a device or a folder fails at once ("not a
    // regular file") without waiting for a writer.
    static Result<ReadFile, std::string> open(const std::filesystem::path& file);

    ReadFile(ReadFile&& other) noexcept;
    ReadFile& operator=(ReadFile&& other) noexcept;
    ReadFile(const ReadFile&) = delete;
    ReadFile& operator=(const ReadFile&) = delete;
    ~ReadFile();

    // Reads up to `size` bytes; 0 means the end of the file. Interrupted reads are retried.
    Result<std::size_t, std::string> read_some(void* buffer, std::size_t size);

  private:
    explicit ReadFile(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace moss

// Replacing a file whole: the bytes go to a temporary file in the same folder, which is flushed to
// disk and renamed over the target only when complete, so a failed or interrupted write never
// leaves a truncated file behind. A target that is a symbolic link is written through: the file
// it leads to is replaced and the link stays. An existing file keeps its permission bits. The
// temporary file ("<target>.tmp-XXXXXX") holds its lock while open (see file_lock.h).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "util/result.h"

namespace moss {

class AtomicFile {
  public:
    // Creates the temporary file beside the file `target` leads to; that file is not touched yet.
    static Result<AtomicFile, std::string> create(const std::filesystem::path& target);

    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&&) = delete;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // Removes the temporary file unless `commit` succeeded.
    ~AtomicFile();

    // Writes every byte; interrupted writes are retried, a write that takes no bytes fails.
    Result<void, std::string> write(const void* data, std::size_t size);

    // Flushes the bytes written so far to disk, leaving `commit` little to do where it has to be
    // quick.
    Result<void, std::string> sync();

    // Flushes the bytes to disk and renames the temporary file over the target.
    Result<void, std::string> commit();

    const std::filesystem::path& temporary_path() const { return temporary_; }

  private:
    AtomicFile(int fd, std::filesystem::path target, std::filesystem::path temporary)
        : fd_(fd), target_(std::move(target)), temporary_(std::move(temporary)) {}
    void discard();

    int fd_ = -1;
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    bool committed_ = false;
};

// Replaces `target` with `contents` through an `AtomicFile`.
Result<void, std::string> write_file_atomically(const std::filesystem::path& target,
                                                std::string_view contents);

}  // namespace moss

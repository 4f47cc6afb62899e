// Starting and stopping a scan. start_scan spawns the worker threads and returns the handle through
// which the caller reads the scan's events; dropping the handle stops the scan without waiting.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "scanner/scan_types.h"
#include "util/channel.h"

namespace moss {

struct MountTable;

// File jobs a metadata worker takes from its channel at once.
inline constexpr std::size_t FILE_JOB_BATCH = 32;
// Queued events that wake a sleeping collector (a worker about to idle wakes it sooner).
inline constexpr std::size_t EVENT_WAKE_BATCH = 1024;

// Process-wide source of scan ids; the first scan of a process gets 1.
extern std::atomic<std::uint64_t> NEXT_SCAN_ID;

// State shared by every worker of one scan and by its handle.
struct ScanShared {
    std::uint64_t scan_id = 0;
    std::atomic<std::uint64_t> next_node_id{0};
    std::atomic<std::uint64_t> pending_dirs{1};
    std::atomic<std::uint64_t> pending_files{0};
    std::uint64_t small_dir_threshold = 0;
    std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> finished_sent{false};
    // Mount points below which a folder is not entered, read once at the start.
    std::shared_ptr<const MountTable> mounts;
    // Wake idle workers of both job channels once Finished is sent, so that they end at once
    // instead of after their idle wait (the console run joins them before it prints).
    std::vector<ChannelWaker> job_wakers;

    bool stopped() const { return stop->load(std::memory_order_relaxed); }
};

struct DirJob {
    std::string path;  // OS path bytes
    NodeIndex id = 0;
};

struct FileJob {
    std::string path;  // OS path bytes
    std::string name;  // lossy UTF-8
    NodeIndex id = 0;
    NodeIndex parent = 0;
};

class ScanHandle {
  public:
    Receiver<ScanEvent> events;
    std::optional<std::vector<std::thread>> dir_workers;
    std::optional<std::vector<std::thread>> metadata_workers;
    std::shared_ptr<std::atomic<bool>> stop;
    std::uint64_t scan_id = 0;

    ScanHandle() = default;
    ScanHandle(ScanHandle&&) noexcept = default;
    ScanHandle& operator=(ScanHandle&& other) noexcept;
    ScanHandle(const ScanHandle&) = delete;
    ScanHandle& operator=(const ScanHandle&) = delete;
    // Raises the stop flag and detaches the threads still held; queued events are dropped.
    ~ScanHandle();

    // Takes both thread lists out and waits for every worker (the console run does this).
    void join_workers();

  private:
    void release();
};

// Announces the root, queues its listing and starts the workers. Never fails: a root that cannot
// be listed gives an Error event.
ScanHandle start_scan(std::filesystem::path root, const ScanConfig& config);

// The two worker loops; start_scan runs them on their own threads.
void dir_worker_loop(std::shared_ptr<ScanShared> shared, Receiver<DirJob> dir_jobs,
                     Sender<DirJob> dir_job_sender, Sender<FileJob> file_jobs,
                     Sender<ScanEvent> events);
void metadata_worker_loop(std::shared_ptr<ScanShared> shared, Receiver<FileJob> file_jobs,
                          Sender<ScanEvent> events);

// The root's name: the path's last component, or the whole path when it has none.
std::string root_name_of(const std::filesystem::path& root);

}  // namespace moss

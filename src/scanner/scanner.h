// Starting and stopping a scan. start_scan spawns the worker threads and returns the handle through
// which the caller reads the scan's events; dropping the handle stops the scan, and its workers
// are joined once they have ended.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "scanner/scan_types.h"
#include "util/channel.h"

namespace moss {

struct MountTable;
class DirReader;

// Test seams, called on the worker threads; empty in real scans.
struct ScanSeams {
    // Before a directory worker opens a folder below the root, with the folder's OS path.
    std::function<void(const std::string& path)> before_open;
    // Before a metadata worker handles a batch of file jobs.
    std::function<void()> before_file_batch;
};

// A folder whose files the metadata workers read, named once for all of its file jobs. The scan
// keeps it until the scan's state goes; its names go as soon as its last file has been read.
struct FileFolder {
    std::string path;  // OS path bytes
    NodeIndex id = 0;
    std::string names;  // the folder's listing: each file job names a span of it
    std::atomic<std::uint64_t> unread{0};
    FileFolder* next = nullptr;  // the scan's list of such folders
};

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
    // The root as the jobs spell it (see normalise_root), and its open folder: set by the worker
    // that lists the root before any other job exists. Every folder below it is opened relative
    // to it, so the scan holds this one descriptor however many jobs are queued.
    std::string root_os;
    std::shared_ptr<const DirReader> root;
    ScanSeams seams;

    ScanShared() = default;
    ScanShared(const ScanShared&) = delete;
    ScanShared& operator=(const ScanShared&) = delete;
    ~ScanShared();

    bool stopped() const { return stop->load(std::memory_order_relaxed); }
    // Takes the folder over for the rest of the scan; safe from any worker.
    FileFolder* keep_file_folder(std::unique_ptr<FileFolder> folder);
    // The path of a folder below the root relative to the root ("" for the root itself).
    std::string_view relative_path(std::string_view os_path) const;

  private:
    std::atomic<FileFolder*> file_folders_{nullptr};
};

struct DirJob {
    std::string path;  // OS path bytes
    NodeIndex id = 0;
};

// A file's folder and the span of its name in the folder's listing: no path per file, so a folder
// of millions of files queues a few bytes per file.
struct FileJob {
    FileFolder* folder = nullptr;
    std::uint32_t name_offset = 0;
    std::uint32_t name_size = 0;
    NodeIndex id = 0;

    std::string_view name() const {
        return std::string_view(folder->names).substr(name_offset, name_size);
    }
};

// How many of a scan's workers are still running: each leaves as its last step.
class WorkersLeft {
  public:
    explicit WorkersLeft(std::size_t count) : left_(count) {}
    WorkersLeft(const WorkersLeft&) = delete;
    WorkersLeft& operator=(const WorkersLeft&) = delete;

    void leave();
    // True once every worker has left; false when `until` comes first.
    bool wait_until(std::chrono::steady_clock::time_point until);
    bool none_left();

  private:
    std::mutex mutex_;
    std::condition_variable none_left_;
    std::size_t left_;
};

// How long the workers of a stopped scan are waited for. They see the flag between two entries;
// one held up in the kernel (a hung network mount) is left to end on its own.
inline constexpr std::chrono::seconds WORKER_END_BOUND{2};

// The workers of scans stopped while they ran, kept so that whoever stops a scan (a window's
// frame) never waits for them: those that have ended are joined as more come, and all of them by
// the time this is destroyed, within WORKER_END_BOUND (one held up past it is detached). One
// thread at a time uses it.
class StoppedScans {
  public:
    StoppedScans() = default;
    StoppedScans(const StoppedScans&) = delete;
    StoppedScans& operator=(const StoppedScans&) = delete;
    ~StoppedScans();

    // Takes the workers of a stopped scan; joins those of earlier ones that have ended.
    void add(std::vector<std::thread> workers, std::shared_ptr<WorkersLeft> left);
    // Scans whose workers are held, not yet joined.
    std::size_t held() const { return scans_.size(); }

  private:
    struct Scan {
        std::vector<std::thread> workers;
        std::shared_ptr<WorkersLeft> left;
    };
    std::vector<Scan> scans_;
};

class ScanHandle {
  public:
    Receiver<ScanEvent> events;
    std::optional<std::vector<std::thread>> dir_workers;
    std::optional<std::vector<std::thread>> metadata_workers;
    std::shared_ptr<std::atomic<bool>> stop;
    std::uint64_t scan_id = 0;
    // Wake workers idling on the job channels, so that a stop is seen at once.
    std::vector<ChannelWaker> job_wakers;
    std::shared_ptr<WorkersLeft> workers_left;
    // Where the workers go when the handle is dropped while they run; without it the drop waits
    // for them.
    std::shared_ptr<StoppedScans> stopped_into;

    ScanHandle() = default;
    ScanHandle(ScanHandle&&) noexcept = default;
    ScanHandle& operator=(ScanHandle&& other) noexcept;
    ScanHandle(const ScanHandle&) = delete;
    ScanHandle& operator=(const ScanHandle&) = delete;
    // Raises the stop flag and hands workers still running to `stopped_into`, or else joins them
    // once they have ended, within WORKER_END_BOUND (past it they are detached). Queued events
    // are dropped.
    ~ScanHandle();

    // Takes both thread lists out and waits for every worker (the console run does this).
    void join_workers();

  private:
    void release();
};

// Announces the root, queues its listing and starts the workers. Never fails: a root that cannot
// be listed gives an Error event. A worker that fails unexpectedly stops the whole scan, which then
// ends without Finished once every worker is gone.
ScanHandle start_scan(std::filesystem::path root, const ScanConfig& config, ScanSeams seams = {});

// The two worker loops; start_scan runs them on their own threads.
void dir_worker_loop(std::shared_ptr<ScanShared> shared, Receiver<DirJob> dir_jobs,
                     Sender<DirJob> dir_job_sender, Sender<FileJob> file_jobs,
                     Sender<ScanEvent> events);
void metadata_worker_loop(std::shared_ptr<ScanShared> shared, Receiver<FileJob> file_jobs,
                          Sender<ScanEvent> events);

// The root's name: the path's last component, or the whole path when it has none.
std::string root_name_of(const std::filesystem::path& root);

}  // namespace moss

/*
 * Starts a scan as two pools of worker threads, directory and metadata, linked by channels, and
 * ends them when the handle lets go. start_scan sets up the shared state and mount table, queues
 * the root, then spawns workers that hold copies of the channel ends and count themselves out
 * through WorkersLeft. Releasing a handle raises the stop flag, ends blocked job waits and drops
 * the event receiver, then joins the workers within WORKER_END_BOUND or, when a StoppedScans
 * holder is given and workers remain, hands them over to be ended later.
 */
#include "scanner/scanner.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <system_error>

#include "platform/fs_dir.h"
#include "platform/fs_mounts.h"
#include "platform/thread_name.h"
#include "scanner/mount_table.h"
#include "util/root_path.h"
#include "util/utf8.h"

namespace moss {

// Ids start at 1 and are shared by every scan in the process; each event carries the id of the
// scan that sent it.
std::atomic<std::uint64_t> NEXT_SCAN_ID{1};

namespace {

template <class F>
std::thread spawn_worker(F&& body) {
    // A refused thread creation throws std::system_error; it is reported on stderr and the process
    // aborts instead of returning a handle short of workers.
    try {
        return std::thread(std::forward<F>(body));
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "failed to spawn thread: %s\n", e.what());
        std::abort();
    }
}

// A worker that fails unexpectedly (out of memory, say) must not end the process: it stops the
// scan, so every worker ends and the collector sees the events channel close.
template <class F>
void run_guarded(const std::shared_ptr<std::atomic<bool>>& stop, F&& body) {
    try {
        body();
    } catch (...) {
        stop->store(true);
    }
}

// Both lists' threads taken out of the handle's lists, which are dropped.
std::vector<std::thread> take_threads(std::optional<std::vector<std::thread>>& first,
                                      std::optional<std::vector<std::thread>>& second) {
    std::vector<std::thread> all;
    for (auto* list : {&first, &second}) {
        if (*list) {
            std::move((*list)->begin(), (*list)->end(), std::back_inserter(all));
            list->reset();
        }
    }
    return all;
}

// Joined, no worker is left running or ending when the process exits. A joinable thread must
// never be destroyed, so workers still held up at `until` are detached.
void end_workers(std::vector<std::thread>& workers, WorkersLeft* left,
                 std::chrono::steady_clock::time_point until) {
    // Without a counter the workers are joined at once; otherwise they are joined only if all have
    // left by `until`.
    const bool ended = left == nullptr || left->wait_until(until);
    for (std::thread& worker : workers) {
        if (worker.joinable()) {
            ended ? worker.join() : worker.detach();
        }
    }
}

}  // namespace

// The kept folders form a singly linked list; each is deleted only after its next link has been
// read.
ScanShared::~ScanShared() {
    FileFolder* folder = file_folders_.load();
    while (folder != nullptr) {
        std::unique_ptr<FileFolder> owned(folder);
        folder = folder->next;
    }
}

FileFolder* ScanShared::keep_file_folder(std::unique_ptr<FileFolder> folder) {
    FileFolder* kept = folder.release();
    kept->next = file_folders_.load();
    // Lock-free push: on failure compare_exchange_weak reloads the current head into kept->next,
    // so the loop retries until the head it links to is still the head.
    while (!file_folders_.compare_exchange_weak(kept->next, kept)) {
    }
    return kept;
}

std::string_view ScanShared::relative_path(std::string_view os_path) const {
    // The root itself, or anything shorter, has no relative path; for root "/data" the path
    // "/data/a/b" gives "a/b", and for root "/" the path "/a" gives "a".
    if (os_path.size() <= root_os.size()) {
        return {};
    }
    return os_path.substr(root_os == "/" ? 1 : root_os.size() + 1);
}

std::string root_name_of(const std::filesystem::path& root) {
    const std::string& whole = root.native();
    return lossy_utf8(root_last_component(whole).value_or(whole));
}

void WorkersLeft::leave() {
    {
        std::lock_guard lock(mutex_);
        --left_;
    }
    none_left_.notify_all();
}

bool WorkersLeft::wait_until(std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(mutex_);
    return none_left_.wait_until(lock, until, [this] { return left_ == 0; });
}

bool WorkersLeft::none_left() {
    const std::lock_guard lock(mutex_);
    return left_ == 0;
}

StoppedScans::~StoppedScans() {
    const auto until = std::chrono::steady_clock::now() + WORKER_END_BOUND;
    for (Scan& scan : scans_) {
        end_workers(scan.workers, scan.left.get(), until);
    }
}

void StoppedScans::add(std::vector<std::thread> workers, std::shared_ptr<WorkersLeft> left) {
    // Scans whose workers have all left are joined and dropped first, so the list does not grow
    // with each stopped scan; with a deadline of now, end_workers joins without waiting.
    std::erase_if(scans_, [](Scan& scan) {
        if (!scan.left->none_left()) {
            return false;
        }
        end_workers(scan.workers, scan.left.get(), std::chrono::steady_clock::now());
        return true;
    });
    scans_.push_back({std::move(workers), std::move(left)});
}

void ScanHandle::release() {
    // The stop flag and end_waits come before the workers are waited for, so the wait below is not
    // spent on workers that were never told to stop.
    if (stop) {
        stop->store(true);
    }
    for (const ChannelWaker& waker : job_wakers) {
        waker.end_waits();
    }
    events.reset();
    std::vector<std::thread> workers = take_threads(dir_workers, metadata_workers);
    // Workers still running go to the StoppedScans holder without waiting; otherwise they are
    // joined here, or detached if any is still held up after WORKER_END_BOUND.
    if (stopped_into && workers_left && !workers_left->none_left()) {
        stopped_into->add(std::move(workers), std::move(workers_left));
    } else {
        end_workers(workers, workers_left.get(),
                    std::chrono::steady_clock::now() + WORKER_END_BOUND);
    }
    stop.reset();
    job_wakers.clear();
    workers_left.reset();
    stopped_into.reset();
}

ScanHandle& ScanHandle::operator=(ScanHandle&& other) noexcept {
    if (this != &other) {
        // The current scan is released before the other's is taken over; the other's thread lists
        // are reset so that its destructor has no threads to end.
        release();
        events = std::move(other.events);
        dir_workers = std::move(other.dir_workers);
        metadata_workers = std::move(other.metadata_workers);
        stop = std::move(other.stop);
        scan_id = other.scan_id;
        job_wakers = std::move(other.job_wakers);
        workers_left = std::move(other.workers_left);
        stopped_into = std::move(other.stopped_into);
        other.dir_workers.reset();
        other.metadata_workers.reset();
    }
    return *this;
}

ScanHandle::~ScanHandle() {
    release();
}

void ScanHandle::join_workers() {
    std::vector<std::thread> workers = take_threads(dir_workers, metadata_workers);
    end_workers(workers, nullptr, {});
}

ScanHandle start_scan(std::filesystem::path root, const ScanConfig& config, ScanSeams seams) {
    auto shared = std::make_shared<ScanShared>();
    shared->seams = std::move(seams);
    shared->scan_id = NEXT_SCAN_ID.fetch_add(1);
    shared->small_dir_threshold = config.small_dir_threshold;
    // The mount table is keyed by canonical paths while workers keep the root's own spelling; both
    // are stored so that reason_for can map one to the other.
    std::string root_os = normalise_root(root.native());
    shared->mounts = std::make_shared<const MountTable>(
        MountTable::build(root_os, canonical_path(root_os), read_mount_table()));
    shared->root_os = root_os;

    // The collector takes events in batches, so it is woken per batch rather than per event; the
    // metadata workers take file jobs in batches of up to FILE_JOB_BATCH.
    // Workers take copies through init-captures: clang 14 cannot capture structured bindings.
    auto [event_tx, event_rx] = make_channel<ScanEvent>({EVENT_WAKE_BATCH, true});
    auto [dir_tx, dir_rx] = make_channel<DirJob>();
    auto [file_tx, file_rx] = make_channel<FileJob>({FILE_JOB_BATCH, false});

    shared->job_wakers = {dir_tx.waker(), file_tx.waker()};

    const NodeIndex root_id = shared->next_node_id.fetch_add(1);
    event_tx.send(
        ScanEvent{shared->scan_id, ScanEvent::NewDir{root_id, NO_PARENT, root_name_of(root)}});
    dir_tx.send(DirJob{std::move(root_os), root_id});

    ScanHandle handle;
    handle.scan_id = shared->scan_id;
    handle.stop = shared->stop;
    handle.job_wakers = shared->job_wakers;
    // The count covers both pools, and each worker leaves once its body returns or throws, so it
    // reaches 0 only when every thread is past its loop.
    handle.workers_left = std::make_shared<WorkersLeft>(
        static_cast<std::size_t>(config.dir_workers + config.metadata_workers));
    handle.dir_workers.emplace();
    handle.metadata_workers.emplace();
    for (std::uint64_t i = 0; i < config.dir_workers; ++i) {
        handle.dir_workers->push_back(
            spawn_worker([shared, left = handle.workers_left, dir_rx = dir_rx, dir_tx = dir_tx,
                          file_tx = file_tx, event_tx = event_tx]() mutable {
                name_current_thread("scan_dirs");
                // The stop flag is copied out first because shared is moved into the loop, and
                // run_guarded needs it to stop the scan if the loop throws.
                const auto stop = shared->stop;
                run_guarded(stop, [&] {
                    dir_worker_loop(std::move(shared), std::move(dir_rx), std::move(dir_tx),
                                    std::move(file_tx), std::move(event_tx));
                });
                // Leaving comes after run_guarded, so the count drops whether the loop ended
                // normally or by an exception.
                left->leave();
            }));
    }
    for (std::uint64_t i = 0; i < config.metadata_workers; ++i) {
        handle.metadata_workers->push_back(spawn_worker(
            [shared, left = handle.workers_left, file_rx = file_rx, event_tx = event_tx]() mutable {
                name_current_thread("scan_files");
                const auto stop = shared->stop;
                run_guarded(stop, [&] {
                    metadata_worker_loop(std::move(shared), std::move(file_rx),
                                         std::move(event_tx));
                });
                left->leave();
            }));
    }
    handle.events = std::move(event_rx);
    return handle;
}

}  // namespace moss

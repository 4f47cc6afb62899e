// The two worker loops of a scan: directory workers list folders (and read the files of small
// folders themselves); metadata workers read the files of large folders.
//
// Events are gathered per worker and sent in batches, which keeps the channel's lock out of the
// hot path. Two rules keep the collector's view exact: a worker's events are sent before it sends
// any job (so a folder's NewDir precedes every event naming it as parent), and before it lowers a
// pending counter (so Finished can only follow every other event).
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/fs_dir.h"
#include "platform/fs_error.h"
#include "scanner/mount_table.h"
#include "scanner/scanner.h"
#include "util/utf8.h"

namespace moss {

namespace {

constexpr auto IDLE_WAIT = std::chrono::milliseconds(100);
constexpr std::size_t EVENT_BATCH = 256;

class EventBuffer {
  public:
    EventBuffer(Sender<ScanEvent> sender, std::uint64_t scan_id)
        : sender_(std::move(sender)), scan_id_(scan_id) {
        items_.reserve(EVENT_BATCH);
    }

    void push(ScanEvent::Data data) {
        if (items_.capacity() == 0) {
            items_.reserve(EVENT_BATCH);  // the last batch was handed over whole
        }
        items_.push_back(ScanEvent{scan_id_, std::move(data)});
        if (items_.size() >= EVENT_BATCH) {
            flush();
        }
    }
    void flush() { sender_.send_batch(items_); }  // a gone receiver is ignored
    // The collector is woken lazily; a worker about to wait for work wakes it.
    void wake() {
        flush();
        sender_.wake();
    }

  private:
    Sender<ScanEvent> sender_;
    std::uint64_t scan_id_;
    std::vector<ScanEvent> items_;
};

// The end-of-job step for `done` jobs: the worker that brings both counters to zero first sends
// Finished, exactly once. Returns true when this worker sent it (it then ends).
bool finish_jobs(ScanShared& shared, std::atomic<std::uint64_t>& counter, std::uint64_t done,
                 EventBuffer& events) {
    events.flush();
    counter.fetch_sub(done);
    if (shared.pending_dirs.load() != 0 || shared.pending_files.load() != 0) {
        return false;
    }
    bool expected = false;
    if (!shared.finished_sent.compare_exchange_strong(expected, true)) {
        return false;
    }
    events.push(ScanEvent::Finished{});
    events.wake();
    for (const ChannelWaker& waker : shared.job_wakers) {
        waker.end_waits();
    }
    return true;
}

// After a timed-out wait: keep waiting while anything is still pending.
bool idle_and_done(const ScanShared& shared) {
    return shared.pending_dirs.load() == 0 && shared.pending_files.load() == 0;
}

std::string last_component(const std::string& path) {
    const std::string trimmed = normalise_root(path);
    const std::size_t slash = trimmed.rfind('/');
    const std::string last = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    return lossy_utf8(last);
}

void push_file_result(EventBuffer& events, NodeIndex id, NodeIndex parent, std::string name,
                      const Result<FileMeta, int>& meta) {
    if (meta) {
        events.push(ScanEvent::File{id, parent, std::move(name), meta->size, meta->disk_size,
                                    meta->modified});
    } else {
        events.push(ScanEvent::Error{id, parent, std::move(name), os_error_text(meta.error())});
    }
}

// Folders of the scan below its root are opened relative to the root's descriptor, never
// through a link; the root itself is opened by its path, links and all.
Result<DirReader, int> open_folder(const ScanShared& shared, const std::string& path,
                                   bool is_root) {
    if (is_root) {
        return DirReader::open(path);
    }
    if (!shared.root) {
        return Unexpected(EBADF);  // unreachable: no job below the root exists before it is open
    }
    return DirReader::open_below(*shared.root, shared.relative_path(path));
}

// Listing scratch above this many entries is given back after the folder, so one huge folder
// does not hold its memory for the rest of the scan.
constexpr std::size_t KEPT_SCRATCH = 64 * 1024;

// Scratch space one directory worker reuses for every folder it lists.
struct DirWorker {
    ScanShared& shared;
    Sender<DirJob> dir_jobs;
    Sender<FileJob> file_jobs;
    EventBuffer events;

    std::vector<char> buffer{};
    std::string names{};
    std::vector<RawEntry> raw{};
    std::vector<DirJob> new_dir_jobs{};
    std::vector<FileJob> new_file_jobs{};
    std::string name_z{};

    std::string_view name_of(const RawEntry& e) const {
        return std::string_view(names).substr(e.name_offset, e.name_size);
    }

    bool end_folder() {
        if (raw.capacity() > KEPT_SCRATCH) {
            raw = std::vector<RawEntry>();
            names = std::string();
        }
        return finish_jobs(shared, shared.pending_dirs, 1, events);
    }

    // Hands the folder's files to the metadata workers. Returns true when this worker sent
    // Finished.
    bool queue_files(const DirJob& job, std::uint64_t file_count) {
        shared.pending_files.fetch_add(file_count);
        auto folder = std::make_unique<FileFolder>();
        folder->path = job.path;
        folder->id = job.id;
        std::uint64_t dropped = 0;
        for (const RawEntry& e : raw) {
            if (e.type == EntryType::Symlink || e.type == EntryType::Directory) {
                continue;
            }
            if (shared.stopped()) {
                ++dropped;
                continue;
            }
            const NodeIndex id = shared.next_node_id.fetch_add(1);
            new_file_jobs.push_back(FileJob{nullptr, e.name_offset, e.name_size, id});
        }
        folder->names = std::move(names);
        names = std::string();
        folder->unread.store(new_file_jobs.size());
        FileFolder* kept = shared.keep_file_folder(std::move(folder));
        for (FileJob& j : new_file_jobs) {
            j.folder = kept;
        }
        file_jobs.send_batch(new_file_jobs);
        return dropped != 0 && finish_jobs(shared, shared.pending_files, dropped, events);
    }

    // Returns true when this worker sent Finished.
    bool handle(DirJob job) {
        if (shared.stopped()) {
            return end_folder();
        }
        const bool is_root = job.id == 0;
        if (!is_root && shared.seams.before_open) {
            shared.seams.before_open(job.path);
        }
        auto reader = open_folder(shared, job.path, is_root);
        if (!reader) {
            events.push(ScanEvent::Error{job.id, job.id, last_component(job.path),
                                         os_error_text(reader.error())});
            return end_folder();
        }
        DirReader* folder = &*reader;
        std::shared_ptr<DirReader> root;
        if (is_root) {
            // Published before any job below the root is sent, which orders it for the workers.
            root = std::make_shared<DirReader>(std::move(*reader));
            shared.root = root;
            folder = root.get();
        }
        names.clear();
        raw.clear();
        folder->read_all(buffer, names, raw);
        std::uint64_t dir_count = 0;
        std::uint64_t file_count = 0;
        for (const RawEntry& e : raw) {
            if (shared.stopped()) {
                return end_folder();
            }
            if (e.type == EntryType::Symlink) {
                continue;  // links are neither followed nor counted
            }
            ++(e.type == EntryType::Directory ? dir_count : file_count);
        }
        const std::uint64_t entry_count = dir_count + file_count;

        for (const RawEntry& d : raw) {
            if (d.type != EntryType::Directory) {
                continue;
            }
            std::string path = join_os_path(job.path, name_of(d));
            std::string name = lossy_utf8(name_of(d));
            const NodeIndex id = shared.next_node_id.fetch_add(1);
            if (const SkipReason* reason =
                    shared.mounts ? shared.mounts->reason_for(path) : nullptr) {
                events.push(ScanEvent::Skipped{id, job.id, std::move(name), *reason});
                continue;
            }
            events.push(ScanEvent::NewDir{id, job.id, std::move(name)});
            new_dir_jobs.push_back(DirJob{std::move(path), id});
        }
        if (!new_dir_jobs.empty()) {
            events.flush();
            shared.pending_dirs.fetch_add(new_dir_jobs.size());
            dir_jobs.send_batch(new_dir_jobs);
        }

        if (file_count > shared.small_dir_threshold) {
            if (queue_files(job, file_count)) {
                return true;
            }
        } else {
            for (const RawEntry& f : raw) {
                if (f.type == EntryType::Symlink || f.type == EntryType::Directory) {
                    continue;
                }
                if (shared.stopped()) {
                    break;
                }
                const NodeIndex id = shared.next_node_id.fetch_add(1);
                name_z.assign(name_of(f));
                push_file_result(events, id, job.id, lossy_utf8(name_of(f)),
                                 folder->stat_entry(name_z.c_str()));
            }
        }
        events.push(ScanEvent::DirListed{job.id, entry_count});
        return end_folder();
    }
};

// Reads the files of one batch of file jobs, opening each folder once for its run of jobs.
struct MetadataWorker {
    ScanShared& shared;
    EventBuffer events;
    std::string name_z{};

    // The jobs of one folder arrive together, so the folder is opened once per run of them.
    void handle(std::vector<FileJob>& jobs) {
        std::size_t start = 0;
        while (start < jobs.size()) {
            FileFolder* folder = jobs[start].folder;
            std::size_t end = start;
            while (end < jobs.size() && jobs[end].folder == folder) {
                ++end;
            }
            handle_run(*folder, jobs.data() + start, end - start);
            // The last reader of a folder's names lets them go.
            if (folder->unread.fetch_sub(end - start) == end - start) {
                std::string().swap(folder->names);
            }
            start = end;
        }
    }

    void handle_run(const FileFolder& folder, const FileJob* jobs, std::size_t count) {
        if (shared.stopped()) {
            return;
        }
        const auto opened = open_folder(shared, folder.path, false);
        for (std::size_t k = 0; k < count; ++k) {
            if (shared.stopped()) {
                return;
            }
            const FileJob& job = jobs[k];
            name_z.assign(job.name());
            const Result<FileMeta, int> meta =
                opened ? opened->stat_entry(name_z.c_str())
                       : Result<FileMeta, int>(Unexpected(opened.error()));
            push_file_result(events, job.id, folder.id, lossy_utf8(job.name()), meta);
        }
    }
};

}  // namespace

void dir_worker_loop(std::shared_ptr<ScanShared> shared, Receiver<DirJob> dir_jobs,
                     Sender<DirJob> dir_job_sender, Sender<FileJob> file_jobs,
                     Sender<ScanEvent> events) {
    DirWorker worker{*shared, std::move(dir_job_sender), std::move(file_jobs),
                     EventBuffer(std::move(events), shared->scan_id)};
    std::optional<DirJob> job;
    for (;;) {
        if (shared->stopped()) {
            return;
        }
        job.reset();
        RecvStatus status = dir_jobs.try_recv(job);
        if (status == RecvStatus::Timeout) {
            worker.events.wake();
            status = dir_jobs.recv_until(std::chrono::steady_clock::now() + IDLE_WAIT, job);
        }
        if (status == RecvStatus::Ok) {
            if (worker.handle(std::move(*job))) {
                return;
            }
        } else if (status == RecvStatus::Disconnected || idle_and_done(*shared)) {
            return;
        }
    }
}

void metadata_worker_loop(std::shared_ptr<ScanShared> shared, Receiver<FileJob> file_jobs,
                          Sender<ScanEvent> events_sender) {
    MetadataWorker worker{*shared, EventBuffer(std::move(events_sender), shared->scan_id)};
    std::vector<FileJob> jobs;
    jobs.reserve(FILE_JOB_BATCH);
    for (;;) {
        if (shared->stopped()) {
            return;
        }
        jobs.clear();
        RecvStatus status = file_jobs.recv_batch_until(std::chrono::steady_clock::time_point::min(),
                                                       jobs, FILE_JOB_BATCH);
        if (status == RecvStatus::Timeout) {
            worker.events.wake();
            status = file_jobs.recv_batch_until(std::chrono::steady_clock::now() + IDLE_WAIT, jobs,
                                                FILE_JOB_BATCH);
        }
        if (status == RecvStatus::Ok) {
            if (shared->seams.before_file_batch) {
                shared->seams.before_file_batch();
            }
            worker.handle(jobs);
            if (finish_jobs(*shared, shared->pending_files, jobs.size(), worker.events)) {
                return;
            }
        } else if (status == RecvStatus::Disconnected || idle_and_done(*shared)) {
            return;
        }
    }
}

}  // namespace moss

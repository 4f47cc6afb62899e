// The two worker loops of a scan: directory workers list folders (and read the files of small
// folders themselves); metadata workers read the files of large folders.
//
// Events are gathered per worker and sent in batches, which keeps the channel's lock out of the
// hot path. Two rules keep the collector's view exact: a worker's events are sent before it sends
// any job (so a folder's NewDir precedes every event naming it as parent), and before it lowers a
// pending counter (so Finished can only follow every other event).
#include <chrono>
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

struct Entry {
    std::uint32_t name_offset;
    std::uint32_t name_size;
};

// Scratch space one directory worker reuses for every folder it lists.
struct DirWorker {
    ScanShared& shared;
    Sender<DirJob> dir_jobs;
    Sender<FileJob> file_jobs;
    EventBuffer events;

    std::vector<char> buffer{};
    std::string names{};
    std::vector<RawEntry> raw{};
    std::vector<Entry> dirs{};
    std::vector<Entry> files{};
    std::vector<DirJob> new_dir_jobs{};
    std::vector<FileJob> new_file_jobs{};
    std::string name_z{};

    std::string_view name_of(const Entry& e) const {
        return std::string_view(names).substr(e.name_offset, e.name_size);
    }

    bool end_folder() { return finish_jobs(shared, shared.pending_dirs, 1, events); }

    // Returns true when this worker sent Finished.
    bool handle(DirJob job) {
        if (shared.stopped()) {
            return end_folder();
        }
        auto reader = DirReader::open(job.path);
        if (!reader) {
            events.push(ScanEvent::Error{job.id, job.id, last_component(job.path),
                                         os_error_text(reader.error())});
            return end_folder();
        }
        names.clear();
        raw.clear();
        dirs.clear();
        files.clear();
        reader->read_all(buffer, names, raw);
        for (const RawEntry& e : raw) {
            if (shared.stopped()) {
                return end_folder();
            }
            if (e.type == EntryType::Symlink) {
                continue;  // links are neither followed nor counted
            }
            (e.type == EntryType::Directory ? dirs : files)
                .push_back(Entry{e.name_offset, e.name_size});
        }
        const std::uint64_t entry_count = dirs.size() + files.size();

        for (const Entry& d : dirs) {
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

        if (files.size() > shared.small_dir_threshold) {
            shared.pending_files.fetch_add(files.size());
            std::uint64_t dropped = 0;
            for (const Entry& f : files) {
                if (shared.stopped()) {
                    ++dropped;
                    continue;
                }
                const NodeIndex id = shared.next_node_id.fetch_add(1);
                new_file_jobs.push_back(FileJob{join_os_path(job.path, name_of(f)),
                                                lossy_utf8(name_of(f)), id, job.id});
            }
            file_jobs.send_batch(new_file_jobs);
            if (dropped != 0 && finish_jobs(shared, shared.pending_files, dropped, events)) {
                return true;
            }
        } else {
            for (const Entry& f : files) {
                if (shared.stopped()) {
                    break;
                }
                const NodeIndex id = shared.next_node_id.fetch_add(1);
                name_z.assign(name_of(f));
                push_file_result(events, id, job.id, lossy_utf8(name_of(f)),
                                 reader->stat_entry(name_z.c_str()));
            }
        }
        events.push(ScanEvent::DirListed{job.id, entry_count});
        return end_folder();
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
    EventBuffer events(std::move(events_sender), shared->scan_id);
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
            events.wake();
            status = file_jobs.recv_batch_until(std::chrono::steady_clock::now() + IDLE_WAIT, jobs,
                                                FILE_JOB_BATCH);
        }
        if (status == RecvStatus::Ok) {
            // Jobs of one folder arrive together: open it once and query its files relative to
            // it, so the kernel resolves the long path once per batch rather than per file.
            std::optional<DirReader> folder;
            NodeIndex folder_id = NO_PARENT;
            for (FileJob& job : jobs) {
                if (shared->stopped()) {
                    continue;
                }
                const std::size_t slash = job.path.rfind('/');
                if (job.parent != folder_id && slash != std::string::npos) {
                    folder_id = job.parent;
                    auto opened = DirReader::open(job.path.substr(0, slash == 0 ? 1 : slash));
                    folder.reset();
                    if (opened) {
                        folder.emplace(std::move(*opened));
                    }
                }
                auto meta = folder && slash != std::string::npos
                                ? folder->stat_entry(job.path.c_str() + slash + 1)
                                : stat_path(job.path);
                push_file_result(events, job.id, job.parent, std::move(job.name), meta);
            }
            if (finish_jobs(*shared, shared->pending_files, jobs.size(), events)) {
                return;
            }
        } else if (status == RecvStatus::Disconnected || idle_and_done(*shared)) {
            return;
        }
    }
}

}  // namespace moss

// The two worker loops of a scan: directory workers list folders (and read the files of small
// folders themselves); metadata workers read the files of large folders.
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

struct Entry {
    std::uint32_t name_offset;
    std::uint32_t name_size;
};

// Shared end-of-job bookkeeping: the worker that brings both counters to zero first sends
// Finished, exactly once. Returns true when this worker sent it (it then ends).
bool finish_check(ScanShared& shared, std::atomic<std::uint64_t>& counter,
                  Sender<ScanEvent>& events) {
    counter.fetch_sub(1);
    if (shared.pending_dirs.load() != 0 || shared.pending_files.load() != 0) {
        return false;
    }
    bool expected = false;
    if (!shared.finished_sent.compare_exchange_strong(expected, true)) {
        return false;
    }
    events.send(ScanEvent{shared.scan_id, ScanEvent::Finished{}});
    return true;
}

// Keeps the receive loop of both kinds of worker: ends on stop, disconnection, or an idle
// timeout with nothing pending.
template <class Job, class Handle>
void receive_loop(ScanShared& shared, Receiver<Job>& jobs, Handle&& handle) {
    std::optional<Job> job;
    for (;;) {
        if (shared.stopped()) {
            return;
        }
        job.reset();
        const auto deadline = std::chrono::steady_clock::now() + IDLE_WAIT;
        const RecvStatus status = jobs.recv_until(deadline, job);
        if (status == RecvStatus::Ok) {
            if (handle(std::move(*job))) {
                return;
            }
            continue;
        }
        if (status == RecvStatus::Disconnected) {
            return;
        }
        if (shared.pending_dirs.load() != 0 || shared.pending_files.load() != 0) {
            continue;
        }
        return;
    }
}

std::string last_component(const std::string& path) {
    const std::string trimmed = normalise_root(path);
    const std::size_t slash = trimmed.rfind('/');
    const std::string last = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    return lossy_utf8(last);
}

void send_file_result(ScanShared& shared, Sender<ScanEvent>& events, NodeIndex id, NodeIndex parent,
                      std::string name, const Result<FileMeta, int>& meta) {
    if (meta) {
        events.send(
            ScanEvent{shared.scan_id, ScanEvent::File{id, parent, std::move(name), meta->size,
                                                      meta->disk_size, meta->modified}});
    } else {
        events.send(ScanEvent{shared.scan_id, ScanEvent::Error{id, parent, std::move(name),
                                                               os_error_text(meta.error())}});
    }
}

// Scratch buffers one directory worker reuses for every folder it lists.
struct ListingScratch {
    std::vector<char> buffer;
    std::string names;
    std::vector<RawEntry> raw;
    std::vector<Entry> dirs;
    std::vector<Entry> files;
};

// Returns true when this worker sent Finished.
bool handle_dir_job(ScanShared& shared, DirJob job, Sender<DirJob>& dir_jobs,
                    Sender<FileJob>& file_jobs, Sender<ScanEvent>& events,
                    ListingScratch& scratch) {
    if (shared.stopped()) {
        return finish_check(shared, shared.pending_dirs, events);
    }
    auto reader = DirReader::open(job.path);
    if (!reader) {
        events.send(
            ScanEvent{shared.scan_id, ScanEvent::Error{job.id, job.id, last_component(job.path),
                                                       os_error_text(reader.error())}});
        return finish_check(shared, shared.pending_dirs, events);
    }
    scratch.names.clear();
    scratch.raw.clear();
    scratch.dirs.clear();
    scratch.files.clear();
    reader->read_all(scratch.buffer, scratch.names, scratch.raw);

    for (const RawEntry& e : scratch.raw) {
        if (shared.stopped()) {
            return finish_check(shared, shared.pending_dirs, events);
        }
        if (e.type == EntryType::Symlink) {
            continue;  // links are neither followed nor counted
        }
        (e.type == EntryType::Directory ? scratch.dirs : scratch.files)
            .push_back(Entry{e.name_offset, e.name_size});
    }
    const std::uint64_t entry_count = scratch.dirs.size() + scratch.files.size();
    auto name_of = [&](const Entry& e) {
        return std::string_view(scratch.names).substr(e.name_offset, e.name_size);
    };

    for (const Entry& d : scratch.dirs) {
        std::string path = join_os_path(job.path, name_of(d));
        std::string name = lossy_utf8(name_of(d));
        const NodeIndex id = shared.next_node_id.fetch_add(1);
        if (const SkipReason* reason = shared.mounts->reason_for(path)) {
            events.send(ScanEvent{shared.scan_id,
                                  ScanEvent::Skipped{id, job.id, std::move(name), *reason}});
            continue;
        }
        events.send(ScanEvent{shared.scan_id, ScanEvent::NewDir{id, job.id, std::move(name)}});
        shared.pending_dirs.fetch_add(1);
        dir_jobs.send(DirJob{std::move(path), id});
    }

    if (scratch.files.size() > shared.small_dir_threshold) {
        shared.pending_files.fetch_add(scratch.files.size());
        for (const Entry& f : scratch.files) {
            if (shared.stopped()) {
                break;
            }
            const NodeIndex id = shared.next_node_id.fetch_add(1);
            file_jobs.send(
                FileJob{join_os_path(job.path, name_of(f)), lossy_utf8(name_of(f)), id, job.id});
        }
    } else {
        std::string name_z;
        for (const Entry& f : scratch.files) {
            if (shared.stopped()) {
                break;
            }
            const NodeIndex id = shared.next_node_id.fetch_add(1);
            name_z.assign(name_of(f));
            send_file_result(shared, events, id, job.id, lossy_utf8(name_of(f)),
                             reader->stat_entry(name_z.c_str()));
        }
    }
    events.send(ScanEvent{shared.scan_id, ScanEvent::DirListed{job.id, entry_count}});
    return finish_check(shared, shared.pending_dirs, events);
}

bool handle_file_job(ScanShared& shared, FileJob job, Sender<ScanEvent>& events) {
    if (!shared.stopped()) {
        send_file_result(shared, events, job.id, job.parent, std::move(job.name),
                         stat_path(job.path));
    }
    return finish_check(shared, shared.pending_files, events);
}

}  // namespace

void dir_worker_loop(std::shared_ptr<ScanShared> shared, Receiver<DirJob> dir_jobs,
                     Sender<DirJob> dir_job_sender, Sender<FileJob> file_jobs,
                     Sender<ScanEvent> events) {
    ListingScratch scratch;
    receive_loop(*shared, dir_jobs, [&](DirJob job) {
        return handle_dir_job(*shared, std::move(job), dir_job_sender, file_jobs, events, scratch);
    });
}

void metadata_worker_loop(std::shared_ptr<ScanShared> shared, Receiver<FileJob> file_jobs,
                          Sender<ScanEvent> events) {
    receive_loop(*shared, file_jobs,
                 [&](FileJob job) { return handle_file_job(*shared, std::move(job), events); });
}

}  // namespace moss

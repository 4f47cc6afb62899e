// The events channel under the scanner's load: many workers sending to one collector that takes
// values in batches. Compares our mutex channel with a lock-free queue (moodycamel's blocking
// queue), sending one value at a time and in batches.
#include <benchmark/benchmark.h>
#include <concurrentqueue/blockingconcurrentqueue.h>

#include <thread>
#include <vector>

#include "scanner/scan_types.h"
#include "util/channel.h"

namespace {

using moss::ScanEvent;

// Each producer thread sends 20,000 events, so a 28-producer run moves 560,000 events per
// iteration.
constexpr std::size_t PER_PRODUCER = 20'000;
constexpr std::size_t SEND_BATCH = 256;
constexpr std::size_t TAKE_BATCH = 4096;

// The first field is the scan id, fixed at 1; only the index changes between events, so every send
// carries the same payload size.
ScanEvent make_event(std::size_t i) {
    return ScanEvent{1, ScanEvent::File{i, 0, "file_name.txt", 100, 4096, std::nullopt}};
}

void BM_MutexChannel(benchmark::State& state) {
    const auto producers = static_cast<std::size_t>(state.range(0));
    const bool batched = state.range(1) != 0;
    std::vector<ScanEvent> got;
    for (auto _ : state) {
        auto [tx, rx] = moss::make_channel<ScanEvent>({1024, true});
        std::vector<std::thread> threads;
        for (std::size_t p = 0; p < producers; ++p) {
            // Each thread gets its own copy of the sender; `mutable` lets it send through that
            // copy.
            threads.emplace_back([s = tx, batched]() mutable {
                std::vector<ScanEvent> batch;
                for (std::size_t i = 0; i < PER_PRODUCER; ++i) {
                    if (!batched) {
                        s.send(make_event(i));
                        continue;
                    }
                    batch.push_back(make_event(i));
                    if (batch.size() == SEND_BATCH) {
                        s.send_batch(batch);
                    }
                }
                s.send_batch(batch);
            });
        }
        // Drops the collector's own sender, so only the producers' copies remain. With no
        // deadline, the loop below stops only on a status other than Ok.
        tx.reset();
        std::size_t received = 0;
        // `time_point::max()` means the wait has no deadline. Each call takes at most TAKE_BATCH
        // events into `got`.
        while (rx.recv_batch_until(moss::Receiver<ScanEvent>::Clock::time_point::max(), got,
                                   TAKE_BATCH) == moss::RecvStatus::Ok) {
            received += got.size();
            got.clear();
        }
        // Joined only after the drain, so producers never wait on a collector that is blocked in
        // `join`.
        for (auto& t : threads) {
            t.join();
        }
        benchmark::DoNotOptimize(received);
    }
    // Counts every event sent, for example 4 × 20,000 = 80,000 per iteration with four producers.
    state.SetItemsProcessed(
        static_cast<std::int64_t>(state.iterations() * producers * PER_PRODUCER));
}

void BM_LockFreeQueue(benchmark::State& state) {
    const auto producers = static_cast<std::size_t>(state.range(0));
    const bool batched = state.range(1) != 0;
    for (auto _ : state) {
        moodycamel::BlockingConcurrentQueue<ScanEvent> queue;
        std::vector<std::thread> threads;
        for (std::size_t p = 0; p < producers; ++p) {
            threads.emplace_back([&queue, batched] {
                // The token gives this thread its own producer slot in the queue, so its enqueues
                // need no lookup.
                moodycamel::ProducerToken token(queue);
                std::vector<ScanEvent> batch;
                for (std::size_t i = 0; i < PER_PRODUCER; ++i) {
                    if (!batched) {
                        queue.enqueue(token, make_event(i));
                        continue;
                    }
                    batch.push_back(make_event(i));
                    if (batch.size() == SEND_BATCH) {
                        queue.enqueue_bulk(token, std::make_move_iterator(batch.begin()),
                                           batch.size());
                        batch.clear();
                    }
                }
                // Sends the remainder: 20,000 = 78 × 256 + 32, so 32 events. In one-at-a-time runs
                // the batch is empty and the count is 0.
                queue.enqueue_bulk(token, std::make_move_iterator(batch.begin()), batch.size());
            });
        }
        // Sized up front because `wait_dequeue_bulk_timed` writes through the iterator and never
        // grows the vector.
        std::vector<ScanEvent> got(TAKE_BATCH);
        std::size_t received = 0;
        // The queue has no closed state, so the collector counts up to the known total. A wait
        // that times out after 100 ms adds 0, and the loop simply waits again.
        while (received < producers * PER_PRODUCER) {
            received += queue.wait_dequeue_bulk_timed(got.begin(), TAKE_BATCH,
                                                      std::chrono::milliseconds(100));
        }
        for (auto& t : threads) {
            t.join();
        }
        benchmark::DoNotOptimize(received);
    }
    state.SetItemsProcessed(
        static_cast<std::int64_t>(state.iterations() * producers * PER_PRODUCER));
}

// Arguments: producers, batched sends (0 or 1). 28 producers is the SSD pool of an 8-way machine.
BENCHMARK(BM_MutexChannel)
    ->ArgsProduct({{4, 28}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LockFreeQueue)
    ->ArgsProduct({{4, 28}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

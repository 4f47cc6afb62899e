/*
 * Exercises the channel the scanner uses between its threads: a sender and a receiver made in
 * pairs by make_channel, each of which can be copied, with reset dropping one handle. The channel
 * stays open while any sender lives. A receiver sees Disconnected only once the queue is drained
 * and no sender remains, and a send fails only once no receiver remains. Timed and batch receives,
 * a waker that ends waits, and many threads on each side are checked for order and loss.
 */
#include "util/channel.h"

#include <gtest/gtest.h>

#include <thread>

namespace moss {
namespace {

using Clock = Receiver<int>::Clock;

TEST(Channel, FifoAndDisconnectionOnlyWhenDrained) {
    auto [tx, rx] = make_channel<int>();
    EXPECT_TRUE(tx.send(1));
    EXPECT_TRUE(tx.send(2));
    // Dropping the only sender leaves the two queued values in place; the receiver still gets both
    // before it sees the channel closed.
    tx.reset();
    std::optional<int> v;
    EXPECT_EQ(rx.try_recv(v), RecvStatus::Ok);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(rx.recv(), 2);
    EXPECT_EQ(rx.recv(), std::nullopt);
    EXPECT_EQ(rx.try_recv(v), RecvStatus::Disconnected);
}

TEST(Channel, TimedReceiveTimesOutWhileASenderLives) {
    auto [tx, rx] = make_channel<int>();
    std::optional<int> v;
    // With a sender alive and nothing queued, the receive gives up at its deadline, about 5 ms
    // ahead.
    EXPECT_EQ(rx.recv_until(Clock::now() + std::chrono::milliseconds(5), v), RecvStatus::Timeout);
    // An empty queue with a live sender reports Timeout here too, not a separate empty status.
    EXPECT_EQ(rx.try_recv(v), RecvStatus::Timeout);
    Sender<int> clone = tx;
    tx.reset();
    EXPECT_EQ(rx.try_recv(v), RecvStatus::Timeout);  // the clone still holds the channel open
    clone.reset();
    EXPECT_EQ(rx.try_recv(v), RecvStatus::Disconnected);
}

TEST(Channel, SendFailsWhenEveryReceiverIsGone) {
    auto [tx, rx] = make_channel<int>();
    Receiver<int> clone = rx;
    rx.reset();
    // One surviving receiver copy is enough for a send to be accepted.
    EXPECT_TRUE(tx.send(1));
    clone.reset();
    EXPECT_FALSE(tx.send(2));
}

TEST(Channel, LastSenderWakesABlockedReceiver) {
    auto [tx, rx] = make_channel<int>();
    // The only sender moves into the thread, so dropping it there drops the last sender; recv on
    // this thread blocks until then and then returns nullopt.
    std::thread t([s = std::move(tx)]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        s.reset();
    });
    EXPECT_EQ(rx.recv(), std::nullopt);
    t.join();
}

TEST(Channel, WakerEndsWaitsButKeepsQueuedValues) {
    auto [tx, rx] = make_channel<int>();
    // The waker comes from the sender but acts on waiting receivers without sending a value.
    const ChannelWaker waker = tx.waker();
    // The receiver would wait an hour; only the waker can bring it back while the sender lives.
    std::thread t([&waker] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        waker.end_waits();
    });
    std::optional<int> out;
    const auto far = std::chrono::steady_clock::now() + std::chrono::hours(1);
    // Timeout comes long before the hour is up, because end_waits cut the wait short.
    EXPECT_EQ(rx.recv_until(far, out), RecvStatus::Timeout);
    t.join();
    ASSERT_TRUE(tx.send(7));
    EXPECT_EQ(rx.recv_until(far, out), RecvStatus::Ok);
    EXPECT_EQ(out, 7);
    // Returns at once rather than after an hour: waits stay ended after end_waits, and a queued
    // value is still delivered first, as the receive above shows.
    EXPECT_EQ(rx.recv_until(far, out), RecvStatus::Timeout);
    tx.reset();
    EXPECT_EQ(rx.recv_until(far, out), RecvStatus::Disconnected);
}

TEST(Channel, ManyProducersManyConsumersLoseNothing) {
    auto [tx, rx] = make_channel<int>();
    constexpr int PER = 20'000;
    std::vector<std::thread> producers;
    for (int p = 0; p < 4; ++p) {
        // Each producer holds its own copy of the sender, so the reset below closes the channel
        // only after all four have finished sending.
        producers.emplace_back([s = tx]() mutable {
            for (int i = 1; i <= PER; ++i) {
                s.send(i);
            }
        });
    }
    tx.reset();
    std::vector<long long> sums(3, 0);
    std::vector<std::thread> consumers;
    for (int c = 0; c < 3; ++c) {
        // Each consumer holds its own receiver copy and adds only into its own slot of sums, so
        // the sums need no lock.
        consumers.emplace_back([r = rx, &sum = sums[c]]() mutable {
            std::vector<int> batch;
            // With the largest time point the call blocks until values arrive or the channel
            // closes, taking at most 64 values per call.
            while (r.recv_batch_until(Clock::time_point::max(), batch, 64) == RecvStatus::Ok) {
                for (int v : batch) {
                    sum += v;
                }
                batch.clear();
            }
        });
    }
    rx.reset();
    for (auto& t : producers) {
        t.join();
    }
    for (auto& t : consumers) {
        t.join();
    }
    // Each producer sends 1..20000, which sums to 200010000; four producers give 800040000, which
    // fits a long long.
    EXPECT_EQ(sums[0] + sums[1] + sums[2], 4LL * PER * (PER + 1) / 2);
}

// A receiver taking shares gets every value once and in order, whatever the mix of single sends,
// small batches (copied into the tail) and large ones (queued whole) and wherever a share ends.
TEST(Channel, SharesOfAnyLengthKeepOrderAcrossBatches) {
    auto [tx, rx] = make_channel<int>();
    int next = 0;
    // The lengths add up to 1453, so the values sent are 0 to 1452, with length 1 going through
    // send and the rest through send_batch.
    for (const int length : {1, 5, 40, 1, 300, 64, 2, 1000, 33, 7}) {
        std::vector<int> batch;
        for (int i = 0; i < length; ++i) {
            batch.push_back(next++);
        }
        if (length == 1) {
            tx.send(batch.front());
        } else {
            tx.send_batch(batch);
        }
    }
    tx.reset();
    std::vector<int> got;
    std::size_t share = 1;
    for (;;) {
        std::vector<int> batch;
        // The smallest time point means no waiting: the call returns what is queued, and once the
        // queue is empty it reports Disconnected because the sender was dropped.
        const RecvStatus status = rx.recv_batch_until(Clock::time_point::min(), batch, share);
        if (status != RecvStatus::Ok) {
            EXPECT_EQ(status, RecvStatus::Disconnected);
            break;
        }
        ASSERT_LE(batch.size(), share);
        ASSERT_FALSE(batch.empty());
        got.insert(got.end(), batch.begin(), batch.end());
        // From 1 the shares run 4, 13, 40, 25, 76, 35, 9.
        share = share * 3 % 97 + 1;  // lengths that land inside, on and across segment ends
    }
    ASSERT_EQ(got.size(), static_cast<std::size_t>(next));
    for (int i = 0; i < next; ++i) {
        ASSERT_EQ(got[i], i);
    }
}

}  // namespace
}  // namespace moss

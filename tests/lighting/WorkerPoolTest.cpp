// The worker pool and parallelFor: how a range is split into chunks, how many tasks a call submits, the
// inline paths, the wake-up of queued copies, the pool's drain at shutdown, a throwing body, calls from inside a
// body and the staged job.

#include "lighting/WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace kx1 {

namespace {

// A machine with processors to spare, whatever the one running the tests is doing.
WorkerPool::MachineLoad idleMachine() {
    return {[] { return 16; }, [] { return -1; }};
}

using Range = std::pair<size_t, size_t>;

// The ranges one call hands its body, sorted, and the threads that ran them.
struct Recorded {
    std::vector<Range> ranges;
    size_t threads = 0;
};

Recorded record(WorkerPool& pool, size_t count, size_t minimum) {
    std::mutex mutex;
    Recorded out;
    std::vector<std::thread::id> ids;
    parallelFor(
        pool, count,
        [&](size_t begin, size_t end) {
            std::lock_guard<std::mutex> lock(mutex);
            out.ranges.push_back({begin, end});
            if (std::find(ids.begin(), ids.end(), std::this_thread::get_id()) == ids.end())
                ids.push_back(std::this_thread::get_id());
        },
        minimum);
    std::sort(out.ranges.begin(), out.ranges.end());
    out.threads = ids.size();
    return out;
}

TEST(WorkerPool, StartsOneWorkerFewerThanTheHardwareThreadsUpToSeven) {
    const struct {
        unsigned hardware;
        size_t workers;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {8, 7}, {12, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(WorkerPool(c.hardware, idleMachine()).workerCount(), c.workers) << c.hardware;
}

TEST(WorkerPool, SplitsARangeIntoChunksForTheWorkersAndTheCaller) {
    WorkerPool pool(8, idleMachine());
    const struct {
        size_t count, minimum, chunks, chunkSize, tasks;
    } cases[] = {{1000, 4, 32, 32, 7}, {33, 1, 17, 2, 7}, {10, 1, 10, 1, 7}, {3, 1, 3, 1, 2}};
    for (const auto& c : cases) {
        const uint64_t before = pool.submitted();
        const Recorded r = record(pool, c.count, c.minimum);
        EXPECT_EQ(pool.submitted() - before, c.tasks) << c.count;
        ASSERT_EQ(r.ranges.size(), c.chunks) << c.count;
        // Chunk i covers i x size to the next, the last cut at the count: every index exactly once.
        for (size_t i = 0; i < r.ranges.size(); ++i) {
            EXPECT_EQ(r.ranges[i].first, i * c.chunkSize) << c.count;
            EXPECT_EQ(r.ranges[i].second, std::min((i + 1) * c.chunkSize, c.count)) << c.count;
        }
    }
    const Recorded thousand = record(pool, 1000, 4);
    EXPECT_EQ(thousand.ranges.back(), Range(992, 1000));
}

TEST(WorkerPool, SmallLoopsRunInlineOnTheCallingThread) {
    WorkerPool pool(8, idleMachine());
    WorkerPool single(1, idleMachine());
    WorkerPool none(0, idleMachine());
    // A machine whose processors are all taken by others: no worker could run beside the caller.
    WorkerPool busy(8, {[] { return 8; }, [] { return 40; }});
    const struct {
        WorkerPool* pool;
        size_t count, minimum;
    } cases[] = {{&pool, 0, 1},      {&pool, 1, 1},    {&pool, 100, 101}, {&pool, 5000, 8192},
                 {&single, 1000, 1}, {&none, 1000, 1}, {&busy, 1000, 1}};
    for (const auto& c : cases) {
        const uint64_t before = c.pool->submitted();
        std::vector<Range> ranges;
        std::thread::id ranOn;
        parallelFor(
            *c.pool, c.count,
            [&](size_t begin, size_t end) {
                ranges.push_back({begin, end});
                ranOn = std::this_thread::get_id();
            },
            c.minimum);
        EXPECT_EQ(ranges, std::vector<Range>({{0, c.count}})) << c.count;
        EXPECT_EQ(ranOn, std::this_thread::get_id());
        EXPECT_EQ(c.pool->submitted(), before) << c.count;
    }
}

TEST(WorkerPool, TheProcessPoolServesTheFreeFunction) {
    std::atomic<size_t> sum{0};
    parallelFor(
        10000,
        [&](size_t begin, size_t end) {
            size_t local = 0;
            for (size_t i = begin; i < end; ++i)
                local += i;
            sum += local;
        },
        1);
    EXPECT_EQ(sum.load(), size_t{10000} * 9999 / 2);
    EXPECT_EQ(&workerPool(), &workerPool());
    EXPECT_EQ(workerPool().workerCount(), std::clamp(std::thread::hardware_concurrency(), 1u, 8u) - 1);
}

TEST(WorkerPool, CopiesQueuedAtOnceReachEveryWorker) {
    // The caller wakes one worker and the others are woken in turn, so that all seven copies run side by
    // side before the pool's end would wake the rest: each holds its worker until the test lets go.
    std::atomic<int> started{0};
    std::atomic<bool> release{false};
    bool allStarted = false;
    {
        WorkerPool pool(8, idleMachine());
        // Once the workers have gone to sleep on the empty queue.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        pool.submitCopies(7, [&] {
            ++started;
            while (!release.load())
                std::this_thread::yield();
        });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (started.load() < 7 && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        allStarted = started.load() == 7;
        release = true;
        EXPECT_EQ(pool.submitted(), 7u);
    }
    EXPECT_TRUE(allStarted);
}

TEST(WorkerPool, QueuedTasksStillRunWhenThePoolStops) {
    std::atomic<int> ran{0};
    {
        WorkerPool pool(2, idleMachine());
        std::atomic<bool> release{false};
        // The one worker is held while more tasks queue up behind it.
        pool.submit([&] {
            while (!release.load())
                std::this_thread::yield();
            ++ran;
        });
        for (int i = 0; i < 20; ++i)
            pool.submit([&] { ++ran; });
        release = true;
    }
    EXPECT_EQ(ran.load(), 21);
}

TEST(WorkerPool, AThrowingBodyLeavesOnlyOnceEveryChunkIsDone) {
    WorkerPool pool(8, idleMachine());
    std::atomic<int> inside{0};
    std::atomic<int> calls{0};
    bool caught = false;
    try {
        parallelFor(
            pool, 64,
            [&](size_t begin, size_t) {
                ++inside;
                ++calls;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                --inside;
                if (begin == 0)
                    throw std::runtime_error("chunk 0");
            },
            1);
    } catch (const std::runtime_error& e) {
        caught = true;
        EXPECT_STREQ(e.what(), "chunk 0");
        // Nobody is still inside the body, which lives on this thread's stack.
        EXPECT_EQ(inside.load(), 0);
    }
    EXPECT_TRUE(caught);
    EXPECT_GE(calls.load(), 1);
    EXPECT_LE(calls.load(), 32);
    // The pool still serves calls afterwards.
    EXPECT_EQ(record(pool, 1000, 4).ranges.size(), 32u);
}

// A job started on the pool covers its range once while the caller goes on, with workers or without; its
// join takes what is left, and a body's exception leaves through the join.
TEST(WorkerPool, AStagedJobRunsItsItemsOnlyOnceReleasedAndFinishesWithoutWorkers) {
    for (const unsigned hardware : {8u, 1u}) {
        WorkerPool pool(hardware, idleMachine());
        std::vector<std::atomic<int>> seen(64);
        std::atomic<size_t> allowed{0};
        std::atomic<bool> early{false};
        auto body = [&](size_t i) {
            early = early || i >= allowed.load();
            ++seen[i];
        };
        {
            StagedJob<decltype(body)> job(pool, seen.size(), 4, body);
            for (size_t stage = 16; stage <= seen.size(); stage += 16) {
                allowed = stage;
                job.release(stage);
                job.waitFor(stage);
                EXPECT_TRUE(std::all_of(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(stage),
                                        [](const std::atomic<int>& n) { return n == 1; }))
                    << hardware << " " << stage;
            }
        }
        EXPECT_FALSE(early) << hardware;
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](const std::atomic<int>& n) { return n == 1; }))
            << hardware;
    }
    // A job left before all is released runs nothing more, lets its waiting workers go and leaves the pool
    // free for the next call.
    WorkerPool pool(8, idleMachine());
    std::atomic<size_t> ran{0};
    auto count = [&](size_t i) {
        EXPECT_LT(i, 10u);
        ++ran;
    };
    {
        StagedJob<decltype(count)> job(pool, 100, 7, count);
        job.release(10);
        job.waitFor(10);
    }
    EXPECT_EQ(ran.load(), 10u);
    EXPECT_EQ(record(pool, 1000, 1).ranges.size(), 32u);
}

TEST(WorkerPool, ABodyMaySplitItsOwnWorkAgain) {
    WorkerPool pool(8, idleMachine());
    std::atomic<size_t> items{0};
    parallelFor(
        pool, 16,
        [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i)
                parallelFor(
                    pool, 100, [&](size_t b, size_t e) { items += e - b; }, 1);
        },
        1);
    EXPECT_EQ(items.load(), 1600u);
}

TEST(WorkerPool, TasksKeepTheirCallablesWhateverTheirSize) {
    WorkerPool pool(2, idleMachine());
    std::atomic<int> sum{0};
    std::vector<int> big(1000, 1);
    char padding[200] = {1};
    std::atomic<int> finished{0};
    pool.submit([&sum, &finished, big] {
        for (int v : big)
            sum += v;
        ++finished;
    });
    pool.submit([&sum, &finished, padding] {
        sum += padding[0];
        ++finished;
    });
    while (finished.load() < 2)
        std::this_thread::yield();
    EXPECT_EQ(sum.load(), 1001);
}

} // namespace

} // namespace kx1

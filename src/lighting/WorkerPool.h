#pragma once
// The process-wide pool of worker threads behind `parallelFor`, which splits an index range into chunks that
// the pool's workers and the calling thread take first come, first served. The lighting's per-frame loops
// and its background builds share the one pool; any thread may call `parallelFor`, also from inside a body.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace kx1 {

// A task of the pool: a move-only callable taking and answering nothing, kept inside the queue entry when it
// is small (a split call's tasks always are) and on the heap otherwise.
class WorkerTask {
public:
    WorkerTask() = default;
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, WorkerTask>>>
    WorkerTask(F&& f) { // NOLINT: converts any callable
        using Stored = std::decay_t<F>;
        if constexpr (sizeof(Stored) <= kInline && alignof(Stored) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<Stored>) {
            new (buffer) Stored(std::forward<F>(f));
            ops = &inlineOps<Stored>;
        } else {
            *reinterpret_cast<Stored**>(buffer) = new Stored(std::forward<F>(f));
            ops = &heapOps<Stored>;
        }
    }
    WorkerTask(WorkerTask&& other) noexcept { take(other); }
    WorkerTask& operator=(WorkerTask&& other) noexcept {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }
    WorkerTask(const WorkerTask&) = delete;
    WorkerTask& operator=(const WorkerTask&) = delete;
    ~WorkerTask() { reset(); }

    void operator()() { ops->invoke(buffer); }
    explicit operator bool() const { return ops != nullptr; }

private:
    static constexpr size_t kInline = 64;
    struct Ops {
        void (*invoke)(void*);
        void (*move)(void* from, void* to) noexcept;
        void (*destroy)(void*) noexcept;
    };
    template <class T>
    static constexpr Ops inlineOps = {[](void* p) { (*static_cast<T*>(p))(); },
                                      [](void* from, void* to) noexcept {
                                          new (to) T(std::move(*static_cast<T*>(from)));
                                          static_cast<T*>(from)->~T();
                                      },
                                      [](void* p) noexcept { static_cast<T*>(p)->~T(); }};
    template <class T>
    static constexpr Ops heapOps = {
        [](void* p) { (**static_cast<T**>(p))(); },
        [](void* from, void* to) noexcept { *static_cast<T**>(to) = *static_cast<T**>(from); },
        [](void* p) noexcept { delete *static_cast<T**>(p); }};

    void take(WorkerTask& other) noexcept {
        if (other.ops) {
            other.ops->move(other.buffer, buffer);
            ops = std::exchange(other.ops, nullptr);
        }
    }
    void reset() noexcept {
        if (ops)
            std::exchange(ops, nullptr)->destroy(buffer);
    }

    alignas(std::max_align_t) unsigned char buffer[kInline];
    const Ops* ops = nullptr;
};

class WorkerPool {
public:
    // How busy the machine is, for choosing how many workers a call may wake; tests replace it.
    struct MachineLoad {
        int (*processors)() = nullptr; // logical processors; null reads the machine
        int (*runnable)() = nullptr;   // threads runnable now on the machine, -1 unknown; null reads the machine
    };

    // Starts `hardwareThreads` less one workers, the count taken as 1 to 8. A worker that cannot be started
    // leaves the pool smaller.
    explicit WorkerPool(unsigned hardwareThreads);
    WorkerPool(unsigned hardwareThreads, MachineLoad load);
    // Lets the workers drain the queue, then joins them.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues a task for one worker and returns at once; never runs it on the calling thread.
    void submit(WorkerTask task);
    size_t workerCount() const { return threads.size(); }
    // How many of `wanted` helpers a split call may take now: as many as the machine has processors free
    // beside the caller, so that a busy machine runs the call on fewer threads instead of waiting for workers
    // it cannot run.
    size_t freeHelpers(size_t wanted);
    // Tasks submitted so far (for tests).
    uint64_t submitted() const { return submittedCount.load(std::memory_order_relaxed); }

private:
    void workerLoop();
    int processorsOnline() const;

    std::vector<std::thread> threads;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<WorkerTask> tasks;
    bool stopping = false;

    MachineLoad load;
    std::atomic<int> running{0}; // workers inside a task: runnable threads of the pool's own
    std::atomic<int> runnableSample{-1};
    std::atomic<int> processorSample{1}; // processors online, read with runnableSample
    std::atomic<int64_t> sampledAt{INT64_MIN / 2};
    std::atomic<uint64_t> submittedCount{0};
};

// The process's pool, made by the first call with the machine's hardware thread count.
WorkerPool& workerPool();

namespace parallel {

// The state of one split call, held by the caller and by every task it submits.
struct Shared {
    std::atomic<uint64_t> next{0};
    std::atomic<uint64_t> done{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<bool> failed{false};
    std::exception_ptr error; // the first exception of a body, under `mutex`
};

// What the chunk loop carries besides the shared state.
struct Plan {
    void* body;
    void (*call)(void* body, size_t begin, size_t end);
    size_t chunkSize;
    size_t chunks;
    size_t count;
};

// Claims and runs chunks until none is left. A body that throws is caught: the remaining chunks are counted
// without being run, so the caller can wait for every chunk before the exception leaves it.
void runChunks(Shared& shared, const Plan& plan) noexcept;
// Waits until every chunk is done, then rethrows a body's exception.
void finish(Shared& shared, const Plan& plan);

} // namespace parallel

// Calls body(begin, end) for half-open ranges covering 0 to count exactly once, split over the pool's workers
// and the calling thread; returns after the last body call has returned. Below `minimum` items, below 2
// items, without workers or without a free processor the body runs once, inline, over 0 to count.
template <class Body> void parallelFor(WorkerPool& pool, size_t count, Body&& body, size_t minimum) {
    if (count < minimum || count < 2 || pool.workerCount() == 0) {
        body(size_t{0}, count);
        return;
    }
    const size_t workers = pool.workerCount();
    const size_t target = std::min(4 * (workers + 1), count);
    const size_t chunkSize = (count + target - 1) / target;
    const size_t chunks = (count + chunkSize - 1) / chunkSize;
    const size_t helpers = pool.freeHelpers(std::min(chunks - 1, workers));
    if (helpers == 0) {
        body(size_t{0}, count);
        return;
    }
    using Stored = std::remove_reference_t<Body>;
    const parallel::Plan plan{const_cast<void*>(static_cast<const volatile void*>(std::addressof(body))),
                              [](void* b, size_t begin, size_t end) { (*static_cast<Stored*>(b))(begin, end); },
                              chunkSize, chunks, count};
    auto shared = std::make_shared<parallel::Shared>();
    for (size_t t = 0; t < helpers; ++t)
        pool.submit([shared, plan] { parallel::runChunks(*shared, plan); });
    parallel::runChunks(*shared, plan);
    parallel::finish(*shared, plan);
}

template <class Body> void parallelFor(size_t count, Body&& body, size_t minimum) {
    parallelFor(workerPool(), count, std::forward<Body>(body), minimum);
}

// A split call that returns at once: body(begin, end) covers 0 to count on the pool's workers while the caller
// goes on, and `join` runs on the caller the chunks no worker has taken yet, then waits for the rest and
// rethrows a body's exception. Without a worker free the whole call waits for `join`. The job keeps its body,
// so it stays where it was made; going out of scope joins it.
template <class Body> class ParallelJob {
public:
    ParallelJob(WorkerPool& pool, size_t count, Body body) : body_(std::move(body)) {
        if (count == 0)
            return;
        const size_t workers = pool.workerCount();
        const size_t target = std::min(4 * std::max<size_t>(workers, 1), count);
        const size_t chunkSize = (count + target - 1) / target;
        plan_ = {&body_, [](void* b, size_t begin, size_t end) { (*static_cast<Body*>(b))(begin, end); }, chunkSize,
                 (count + chunkSize - 1) / chunkSize, count};
        shared_ = std::make_shared<parallel::Shared>();
        const size_t helpers = workers == 0 ? 0 : pool.freeHelpers(std::min(plan_.chunks, workers));
        for (size_t t = 0; t < helpers; ++t)
            pool.submit([shared = shared_, plan = plan_] { parallel::runChunks(*shared, plan); });
    }
    ParallelJob(const ParallelJob&) = delete;
    ParallelJob& operator=(const ParallelJob&) = delete;
    ~ParallelJob() {
        if (shared_) {
            parallel::runChunks(*shared_, plan_);
            std::unique_lock<std::mutex> lock(shared_->mutex);
            shared_->finished.wait(lock, [&] { return shared_->done.load() == plan_.chunks; });
        }
    }

    void join() {
        if (!shared_)
            return;
        const std::shared_ptr<parallel::Shared> shared = std::move(shared_);
        parallel::runChunks(*shared, plan_);
        parallel::finish(*shared, plan_);
    }

private:
    Body body_;
    parallel::Plan plan_{};
    std::shared_ptr<parallel::Shared> shared_;
};

} // namespace kx1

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
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(_MSC_VER)
#include <intrin.h>
#endif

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
    // Queues `copies` copies of a callable and wakes one worker; a worker that takes a task while more wait
    // wakes the next, so that the caller pays for one wake-up however many helpers it asks for.
    template <class F> void submitCopies(size_t copies, const F& f) {
        if (copies == 0)
            return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (size_t i = 0; i < copies; ++i)
                tasks.emplace_back(F(f));
        }
        submittedCount.fetch_add(copies, std::memory_order_relaxed);
        wake.notify_one();
    }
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
// One step of a wait that spins: it tells the processor so.
inline void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(_MSC_VER)
    _mm_pause();
#endif
}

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
    pool.submitCopies(helpers, [shared, plan] { parallel::runChunks(*shared, plan); });
    parallel::runChunks(*shared, plan);
    parallel::finish(*shared, plan);
}

template <class Body> void parallelFor(size_t count, Body&& body, size_t minimum) {
    parallelFor(workerPool(), count, std::forward<Body>(body), minimum);
}

// A split call whose items the caller makes ready in order while the pool's workers take them: item i may run
// once `release` has passed i. `waitFor(n)` returns once items 0 to n - 1 are done, running released items on
// the caller meanwhile, so that the job finishes without a worker free. Going out of scope runs no further
// items and waits for those begun. body(i) runs once for each item run and must not throw.
template <class Body> class StagedJob {
public:
    StagedJob(WorkerPool& pool, size_t count, size_t helpers, Body body)
        : state_(std::make_shared<State>(count, std::move(body))) {
        helpers = pool.workerCount() == 0 ? 0 : pool.freeHelpers(std::min(helpers, pool.workerCount()));
        pool.submitCopies(helpers, [state = state_] {
            for (size_t i = state->next.fetch_add(1); i < state->count; i = state->next.fetch_add(1)) {
                while (state->released.load(std::memory_order_acquire) <= i &&
                       !state->stopped.load(std::memory_order_acquire))
                    parallel::cpuRelax();
                state->finish(i, !state->stopped.load(std::memory_order_acquire));
            }
        });
    }
    StagedJob(const StagedJob&) = delete;
    StagedJob& operator=(const StagedJob&) = delete;
    ~StagedJob() {
        State& s = *state_;
        s.stopped.store(true, std::memory_order_release);
        const size_t taken = std::min(s.next.exchange(s.count), s.count);
        while (s.finished.load(std::memory_order_acquire) < taken)
            parallel::cpuRelax();
    }

    // Items below n may run (n only grows).
    void release(size_t n) { state_->released.store(std::min(n, state_->count), std::memory_order_release); }

    // Returns once items 0 to n - 1 are done; n must not pass what is released.
    void waitFor(size_t n) {
        State& s = *state_;
        while (s.firstUndone < n) {
            if (s.done[s.firstUndone].load(std::memory_order_acquire)) {
                ++s.firstUndone;
                continue;
            }
            size_t i = s.next.load();
            if (i < s.released.load(std::memory_order_relaxed) && s.next.compare_exchange_weak(i, i + 1))
                s.finish(i, true);
            else
                parallel::cpuRelax();
        }
    }

private:
    struct State {
        State(size_t n, Body b) : count(n), body(std::move(b)), done(n) {}
        void finish(size_t i, bool run) {
            if (run)
                body(i);
            done[i].store(true, std::memory_order_release);
            finished.fetch_add(1, std::memory_order_acq_rel);
        }
        const size_t count;
        Body body;
        std::vector<std::atomic<bool>> done;
        std::atomic<size_t> next{0}, released{0}, finished{0};
        std::atomic<bool> stopped{false};
        size_t firstUndone = 0; // the caller's own
    };
    std::shared_ptr<State> state_;
};

// One call run on the pool while the caller goes on. wait() returns once it ran, running it on the caller when
// no worker took it; going out of scope waits too. The call must not throw.
class PoolTask {
public:
    PoolTask() = default;
    PoolTask(const PoolTask&) = delete;
    PoolTask& operator=(const PoolTask&) = delete;
    ~PoolTask() { wait(); }

    void start(std::function<void()> call) {
        wait();
        job_.emplace(workerPool(), 1, 1, [call = std::move(call)](size_t) { call(); });
        job_->release(1);
    }
    void wait() {
        if (!job_)
            return;
        job_->waitFor(1);
        job_.reset();
    }
    bool pending() const { return job_.has_value(); }

private:
    std::optional<StagedJob<std::function<void(size_t)>>> job_;
};

} // namespace kx1

#include "lighting/WorkerPool.h"

#include "platform/ProcessStats.h"
#include "render/ArtScalerWorkers.h"

#include <chrono>
#include <system_error>
#include <utility>

namespace kx1 {

namespace {

// How often the machine's runnable threads are read again: a frame makes many calls, and a read (opening and
// parsing a file) costs tens of microseconds, so it is read every few frames.
constexpr std::chrono::milliseconds kLoadSample{25};

} // namespace

WorkerPool::WorkerPool(unsigned hardwareThreads) : WorkerPool(hardwareThreads, MachineLoad{}) {}

WorkerPool::WorkerPool(unsigned hardwareThreads, MachineLoad machineLoad) : load(machineLoad) {
    processorSample.store(processorsOnline(), std::memory_order_relaxed);
    const unsigned threadCount = std::clamp(hardwareThreads, 1u, 8u);
    threads.reserve(threadCount - 1);
    for (unsigned i = 1; i < threadCount; ++i) {
        try {
            threads.emplace_back(&WorkerPool::workerLoop, this);
        } catch (const std::system_error&) {
            break; // no more threads to be had: the callers take the chunks the pool cannot
        }
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& t : threads)
        t.join();
}

void WorkerPool::submit(WorkerTask task) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        tasks.push_back(std::move(task));
    }
    submittedCount.fetch_add(1, std::memory_order_relaxed);
    wake.notify_one();
}

void WorkerPool::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !tasks.empty(); });
        if (tasks.empty())
            return; // stopping, and every queued task has run
        WorkerTask task = std::move(tasks.front());
        tasks.pop_front();
        // The next task's worker is woken from here rather than by the caller (see submitCopies).
        const bool more = !tasks.empty();
        lock.unlock();
        if (more)
            wake.notify_one();
        running.fetch_add(1, std::memory_order_relaxed);
        task();
        task = WorkerTask();
        running.fetch_sub(1, std::memory_order_relaxed);
        lock.lock();
    }
}

int WorkerPool::processorsOnline() const {
    return load.processors ? load.processors() : platform::processorCount();
}

size_t WorkerPool::freeHelpers(size_t wanted) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    // The processors online are read with the runnable threads: each reading is a file read, and a frame makes
    // dozens of split calls.
    if (now - sampledAt.load(std::memory_order_relaxed) >=
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(kLoadSample).count()) {
        runnableSample.store(load.runnable ? load.runnable() : platform::runnableThreads(), std::memory_order_relaxed);
        processorSample.store(processorsOnline(), std::memory_order_relaxed);
        sampledAt.store(now, std::memory_order_relaxed);
    }
    const int helpers = RowWorkers::helpersFor(
        static_cast<int>(std::min<size_t>(wanted, 64)), processorSample.load(std::memory_order_relaxed),
        runnableSample.load(std::memory_order_relaxed), running.load(std::memory_order_relaxed));
    return static_cast<size_t>(std::max(helpers, 0));
}

WorkerPool& workerPool() {
    static WorkerPool pool(std::thread::hardware_concurrency());
    return pool;
}

namespace parallel {

void runChunks(Shared& shared, const Plan& plan) noexcept {
    for (uint64_t i = shared.next.fetch_add(1); i < plan.chunks; i = shared.next.fetch_add(1)) {
        if (!shared.failed.load(std::memory_order_relaxed)) {
            const size_t begin = static_cast<size_t>(i) * plan.chunkSize;
            try {
                plan.call(plan.body, begin, std::min(begin + plan.chunkSize, plan.count));
            } catch (...) {
                std::lock_guard<std::mutex> lock(shared.mutex);
                if (!shared.error)
                    shared.error = std::current_exception();
                shared.failed.store(true, std::memory_order_relaxed);
            }
        }
        if (shared.done.fetch_add(1) + 1 == plan.chunks) {
            std::lock_guard<std::mutex> lock(shared.mutex);
            shared.finished.notify_all();
        }
    }
}

void finish(Shared& shared, const Plan& plan) {
    std::unique_lock<std::mutex> lock(shared.mutex);
    shared.finished.wait(lock, [&] { return shared.done.load() == plan.chunks; });
    // The exception leaves with the caller alone: a late task may still hold the shared state.
    if (std::exception_ptr error = std::exchange(shared.error, nullptr)) {
        lock.unlock();
        std::rethrow_exception(error);
    }
}

} // namespace parallel

} // namespace kx1

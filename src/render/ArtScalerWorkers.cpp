#include "render/ArtScalerWorkers.h"

#include "platform/ProcessStats.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kx1 {

namespace {

// At most this many shares run at once on the pool (the caller is one of them).
constexpr int kMaxWorkers = 15;
// How long a worker spins for the next call before it sleeps.
constexpr std::chrono::microseconds kSpin{500};
// How often the machine's runnable threads are read again: calls come in bursts, and a read costs a few
// microseconds.
constexpr std::chrono::milliseconds kLoadSample{4};

inline void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Set on pool workers, and on a caller while it owns the pool: a share that splits its work again runs
// those shares on threads of its own.
thread_local bool inPool = false;

// Shares of one call are claimed through `claim_`, which holds the call's number in its high half and the
// next share in its low half, so a worker that wakes late can claim nothing of a call that has moved on.
// The caller returns once every share is done; it never waits for a worker that claimed none, so a worker
// the system has not yet run costs the call nothing but the shares the others take over.
class Pool {
public:
    bool tryRun(int shares, const std::function<void(int)>& share) {
        std::unique_lock<std::mutex> busy(busy_, std::try_to_lock);
        if (!busy.owns_lock())
            return false;
        const int helpers = freeHelpers(std::min(shares - 1, kMaxWorkers));
        if (helpers == 0) {
            inPool = true;
            for (int s = 0; s < shares; ++s)
                share(s);
            inPool = false;
            return true;
        }
        grow(helpers);
        uint64_t call = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_.store(&share, std::memory_order_relaxed);
            shares_.store(shares, std::memory_order_relaxed);
            done_.store(0, std::memory_order_relaxed);
            call = ++generation_;
            seats_.store(call << 32 | static_cast<uint64_t>(helpers), std::memory_order_relaxed);
            claim_.store(call << 32, std::memory_order_release);
        }
        // Workers still spinning take their seats first; at most one sleeper is woken for each seat.
        for (int i = 0; i < helpers; ++i)
            wake_.notify_one();
        inPool = true;
        work(call, share, shares);
        inPool = false;
        // The shares still running are short: a brief spin before sleeping saves a wake-up.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
        while (done_.load(std::memory_order_acquire) != shares && std::chrono::steady_clock::now() < until)
            pause();
        std::unique_lock<std::mutex> lock(mutex_);
        finished_.wait(lock, [&] { return done_.load(std::memory_order_acquire) == shares; });
        job_.store(nullptr, std::memory_order_relaxed);
        return true;
    }

    int started() {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(count_);
    }

    // The helpers a call may wake beside its caller, from the machine's runnable threads (read again every
    // few milliseconds).
    int freeHelpers(int wanted) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        if (now - sampledAt_.load(std::memory_order_relaxed) >=
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(kLoadSample).count()) {
            runnable_.store(platform::runnableThreads(), std::memory_order_relaxed);
            sampledAt_.store(now, std::memory_order_relaxed);
        }
        return RowWorkers::helpersFor(wanted, platform::processorCount(), runnable_.load(std::memory_order_relaxed),
                                      awake_.load(std::memory_order_relaxed));
    }

private:
    // Claims and runs shares of call `call` until none is left.
    void work(uint64_t call, const std::function<void(int)>& share, int shares) {
        uint64_t seen = claim_.load(std::memory_order_acquire);
        for (;;) {
            if ((seen >> 32) != call || static_cast<int>(seen & 0xFFFFFFFFu) >= shares)
                return;
            if (!claim_.compare_exchange_weak(seen, seen + 1, std::memory_order_acq_rel, std::memory_order_acquire))
                continue;
            share(static_cast<int>(seen & 0xFFFFFFFFu));
            if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == shares) {
                std::lock_guard<std::mutex> lock(mutex_);
                finished_.notify_one();
            }
            seen = claim_.load(std::memory_order_acquire);
        }
    }

    void grow(int wanted) {
        wanted = wanted < kMaxWorkers ? wanted : kMaxWorkers;
        std::lock_guard<std::mutex> lock(mutex_);
        while (count_ < wanted) {
            try {
                awake_.fetch_add(1, std::memory_order_relaxed);
                std::thread(&Pool::loop, this).detach();
            } catch (const std::system_error&) {
                awake_.fetch_sub(1, std::memory_order_relaxed);
                return; // no more threads to be had: the caller takes the shares left over
            }
            ++count_;
        }
    }

    // Waits for a call after `seen`: first spinning on the call number, since calls tend to come one after
    // another (the pictures of a screen, the passes of one) and a sleeping thread here takes from tens of
    // microseconds to milliseconds to wake, longer than a whole call; then asleep. Answers the call's number,
    // job and shares, the job null when the call had ended before this worker saw it.
    uint64_t await(uint64_t seen, bool spin, const std::function<void(int)>*& job, int& shares) {
        const auto until = spin ? std::chrono::steady_clock::now() + kSpin : std::chrono::steady_clock::time_point{};
        for (;;) {
            const uint64_t call = claim_.load(std::memory_order_acquire) >> 32;
            if (call != seen) {
                // Set before the call's number was: this call's, or a later one's, whose claims then fail.
                job = job_.load(std::memory_order_acquire);
                shares = shares_.load(std::memory_order_acquire);
                return call;
            }
            if (std::chrono::steady_clock::now() >= until)
                break;
            for (int i = 0; i < 16; ++i)
                pause();
        }
        std::unique_lock<std::mutex> lock(mutex_);
        awake_.fetch_sub(1, std::memory_order_relaxed);
        wake_.wait(lock, [&] { return generation_ != seen && job_.load(std::memory_order_relaxed); });
        awake_.fetch_add(1, std::memory_order_relaxed);
        job = job_.load(std::memory_order_relaxed);
        shares = shares_.load(std::memory_order_relaxed);
        return generation_;
    }

    // Takes one of the helpers' seats of call `call`; false when they are taken or the call has moved on.
    bool takeSeat(uint64_t call) {
        uint64_t seats = seats_.load(std::memory_order_acquire);
        while ((seats >> 32) == call && (seats & 0xFFFFFFFFu) != 0)
            if (seats_.compare_exchange_weak(seats, seats - 1, std::memory_order_acq_rel, std::memory_order_acquire))
                return true;
        return false;
    }

    void loop() {
        inPool = true;
        uint64_t seen = 0;
        bool joined = false;
        for (;;) {
            const std::function<void(int)>* job = nullptr;
            int shares = 0;
            // A worker that had no seat in the last call sleeps at once: the machine had no processor for
            // it then, and spinning would take one from the threads that have.
            seen = await(seen, joined, job, shares);
            // The job stays valid while a share of its call is unclaimed or running, which is all that
            // work() touches it for; a claim of a call that has ended fails.
            joined = job && takeSeat(seen);
            if (joined)
                work(seen, *job, shares);
        }
    }

    std::mutex busy_; // held by the call that owns the pool
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::atomic<const std::function<void(int)>*> job_{nullptr};
    std::atomic<int> shares_{0};
    std::atomic<uint64_t> claim_{0};
    std::atomic<int> done_{0};
    std::atomic<uint64_t> seats_{0}; // the call's number in the high half, its helpers' seats left below
    std::atomic<int> awake_{0};      // workers spinning or running shares: runnable threads of our own
    std::atomic<int> runnable_{-1};  // the machine's runnable threads when last read
    std::atomic<int64_t> sampledAt_{std::numeric_limits<int64_t>::min() / 2};
    uint64_t generation_ = 0;
    int count_ = 0;
};

// Never destroyed: the detached workers may outlive every static object.
Pool& pool() {
    static Pool* p = new Pool;
    return *p;
}

// Threads of this call alone, for calls that cannot have the pool: as many as the machine has processors
// free, each taking shares from one counter with the caller.
void runOnOwnThreads(int shares, const std::function<void(int)>& share) {
    const int helpers = RowWorkers::helpersFor(shares - 1, platform::processorCount(), platform::runnableThreads(), 0);
    std::atomic<int> next{0};
    auto take = [&] {
        for (int s = next.fetch_add(1, std::memory_order_relaxed); s < shares;
             s = next.fetch_add(1, std::memory_order_relaxed))
            share(s);
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(helpers));
    try {
        for (int t = 0; t < helpers; ++t)
            threads.emplace_back(take);
    } catch (const std::system_error&) {
        // No more threads to be had: the calling thread takes the shares the others leave.
    }
    take();
    for (std::thread& t : threads)
        t.join();
}

} // namespace

namespace RowWorkers {

void run(int shares, const std::function<void(int share)>& share) {
    if (shares <= 0)
        return;
    if (shares == 1) {
        share(0);
        return;
    }
    if (inPool || !pool().tryRun(shares, share))
        runOnOwnThreads(shares, share);
}

int started() {
    return pool().started();
}

int helpersFor(int wanted, int processors, int runnable, int ownAwake) {
    if (wanted <= 0)
        return 0;
    if (runnable < 0)
        return wanted;
    // The threads of others that want a processor now: the runnable ones less the caller and the pool's own.
    const int others = std::max(0, runnable - 1 - std::max(0, ownAwake));
    return std::clamp(processors - others - 1, 0, wanted);
}

} // namespace RowWorkers

} // namespace kx1

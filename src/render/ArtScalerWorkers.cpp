#include "render/ArtScalerWorkers.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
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
        grow(shares - 1);
        uint64_t call = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_.store(&share, std::memory_order_relaxed);
            shares_.store(shares, std::memory_order_relaxed);
            done_.store(0, std::memory_order_relaxed);
            call = ++generation_;
            claim_.store(call << 32, std::memory_order_release);
        }
        wake_.notify_all();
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
                std::thread(&Pool::loop, this).detach();
            } catch (const std::system_error&) {
                return; // no more threads to be had: the caller takes the shares left over
            }
            ++count_;
        }
    }

    // Waits for a call after `seen`: first spinning on the call number, since calls tend to come one after
    // another (the pictures of a screen, the passes of one) and a sleeping thread here takes from tens of
    // microseconds to milliseconds to wake, longer than a whole call; then asleep. Answers the call's number,
    // job and shares, the job null when the call had ended before this worker saw it.
    uint64_t await(uint64_t seen, const std::function<void(int)>*& job, int& shares) {
        const auto until = std::chrono::steady_clock::now() + kSpin;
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
        wake_.wait(lock, [&] { return generation_ != seen && job_.load(std::memory_order_relaxed); });
        job = job_.load(std::memory_order_relaxed);
        shares = shares_.load(std::memory_order_relaxed);
        return generation_;
    }

    void loop() {
        inPool = true;
        uint64_t seen = 0;
        for (;;) {
            const std::function<void(int)>* job = nullptr;
            int shares = 0;
            seen = await(seen, job, shares);
            // The job stays valid while a share of its call is unclaimed or running, which is all that
            // work() touches it for; a claim of a call that has ended fails.
            if (job)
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
    uint64_t generation_ = 0;
    int count_ = 0;
};

// Never destroyed: the detached workers may outlive every static object.
Pool& pool() {
    static Pool* p = new Pool;
    return *p;
}

// Threads of this call alone, for calls that cannot have the pool.
void runOnOwnThreads(int shares, const std::function<void(int)>& share) {
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(shares));
    int started = 1;
    try {
        for (; started < shares; ++started)
            threads.emplace_back(share, started);
    } catch (const std::system_error&) {
        // No more threads to be had: the calling thread does the shares that did not start.
    }
    share(0);
    for (int t = started; t < shares; ++t)
        share(t);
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

} // namespace RowWorkers

} // namespace kx1

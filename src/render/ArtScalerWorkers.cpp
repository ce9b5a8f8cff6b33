#include "render/ArtScalerWorkers.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kx1 {

namespace {

// At most this many shares run at once on the pool (the caller is one of them).
constexpr int kMaxWorkers = 15;

// Set on pool workers, and on a caller while it owns the pool: a share that splits its work again runs
// those shares on threads of its own.
thread_local bool inPool = false;

// Shares of one call are claimed through `next`; the caller returns once every claimed share is done and
// no worker still looks at the call, so a worker never sees the job of a call that has returned.
class Pool {
public:
    bool tryRun(int shares, const std::function<void(int)>& share) {
        std::unique_lock<std::mutex> busy(busy_, std::try_to_lock);
        if (!busy.owns_lock())
            return false;
        grow(shares - 1);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = &share;
            shares_ = shares;
            next_.store(0, std::memory_order_relaxed);
            done_ = 0;
            ++generation_;
        }
        wake_.notify_all();
        inPool = true;
        int mine = work(share, shares);
        inPool = false;
        std::unique_lock<std::mutex> lock(mutex_);
        done_ += mine;
        finished_.wait(lock, [&] { return done_ == shares_ && inside_ == 0; });
        job_ = nullptr;
        return true;
    }

    int started() {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(count_);
    }

private:
    // Claims and runs shares until none is left; answers how many it ran.
    int work(const std::function<void(int)>& share, int shares) {
        int ran = 0;
        for (int t = next_.fetch_add(1, std::memory_order_relaxed); t < shares;
             t = next_.fetch_add(1, std::memory_order_relaxed)) {
            share(t);
            ++ran;
        }
        return ran;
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

    void loop() {
        inPool = true;
        unsigned long seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return generation_ != seen && job_; });
            seen = generation_;
            const std::function<void(int)>* job = job_;
            const int shares = shares_;
            ++inside_;
            lock.unlock();
            int ran = work(*job, shares);
            lock.lock();
            done_ += ran;
            if (--inside_ == 0 && done_ == shares_)
                finished_.notify_one();
        }
    }

    std::mutex busy_; // held by the call that owns the pool
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    const std::function<void(int)>* job_ = nullptr;
    int shares_ = 0;
    std::atomic<int> next_{0};
    int done_ = 0;
    int inside_ = 0;
    unsigned long generation_ = 0;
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

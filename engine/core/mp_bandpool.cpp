#include "core/mp_bandpool.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "core/mp_settings.h"

namespace {

// How long an idle pool thread, or a caller waiting for the last bands of its run, spins before
// it sleeps: long enough to catch the next run of a filter chain or a band about to finish (a
// wake-up through the kernel costs tens of microseconds), short enough that an idle program
// uses no processor time to speak of.
constexpr auto kSpinTime = std::chrono::microseconds(50);

inline void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// Spins until done() holds or the spin time is over; returns done().
template <class Done>
bool spinUntil(Done done) {
    const auto until = std::chrono::steady_clock::now() + kSpinTime;
    for (;;) {
        for (int i = 0; i < 32; ++i) {
            if (done()) return true;
            cpuRelax();
        }
        if (std::chrono::steady_clock::now() >= until) return done();
    }
}

// One run: its bands are handed out through `next`, to the caller and to the pool threads
// attached to it (`helpers`). The run lives on the caller's stack; a pool thread touches it only
// while attached, and the caller returns only once it is listed no more and no thread is
// attached.
struct PoolRun {
    MP_TaskFunc worker = nullptr;
    const TaskFuncParams* templ = nullptr;
    const MP_Band* bands = nullptr;
    int count = 0;
    bool skipIfAborted = false;
    std::atomic<int> next{0};
    std::atomic<int> helpers{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;  // written by the thread that set `failed`

    bool bandsLeft() const { return next.load(std::memory_order_relaxed) < count; }

    void takeBands() {
        for (;;) {
            const int i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= count) return;
            if (skipIfAborted && MP_UI_GetAbort()) continue;
            TaskFuncParams job = *templ;
            job.ystart = bands[i].ystart;
            job.yend = bands[i].yend;
            job.jobindex = bands[i].jobindex;
            try {
                worker(job);
            } catch (...) {
                if (!failed.exchange(true, std::memory_order_relaxed)) error = std::current_exception();
            }
        }
    }
};

class BandPool {
public:
    BandPool() { runs.reserve(64); }

    // Lists the run, wakes sleeping threads for its other bands, takes bands until none is left,
    // then waits for the threads still running one.
    void run(PoolRun& r, int threadsWanted) {
        int wake = 0;
        {
            std::lock_guard<std::mutex> hold(m);
            if (active.load(std::memory_order_relaxed) != threadsWanted) {
                active.store(threadsWanted, std::memory_order_relaxed);
                workCv.notify_all();
                parkCv.notify_all();
            }
            try {
                while (started < threadsWanted) {
                    std::thread(&BandPool::threadMain, this, started).detach();
                    ++started;
                }
            } catch (...) {
                // No further thread: the run goes on with the threads there are.
            }
            runs.push_back(&r);
            posted.fetch_add(1, std::memory_order_relaxed);
            wake = std::min(r.count - 1, sleepingThreads);
        }
        for (int i = 0; i < wake; ++i) workCv.notify_one();

        r.takeBands();
        {
            std::lock_guard<std::mutex> hold(m);
            runs.erase(std::find(runs.begin(), runs.end(), &r));
        }
        // The bands other threads still run: spin, then sleep until the last one has detached.
        if (!spinUntil([&] { return r.helpers.load(std::memory_order_acquire) == 0; })) {
            std::unique_lock<std::mutex> lock(m);
            sleepingCallers.fetch_add(1);
            doneCv.wait(lock, [&] { return r.helpers.load() == 0; });
            sleepingCallers.fetch_sub(1, std::memory_order_relaxed);
        }
    }

    int threads() {
        std::lock_guard<std::mutex> hold(m);
        return started;
    }

private:
    // Attaches to the newest listed run that has bands left (a nested run before the run it
    // serves) and takes its bands; false when there is none.
    bool helpOnce() {
        PoolRun* r = nullptr;
        {
            std::lock_guard<std::mutex> hold(m);
            for (auto it = runs.rbegin(); it != runs.rend(); ++it)
                if ((*it)->bandsLeft()) {
                    r = *it;
                    r->helpers.fetch_add(1, std::memory_order_relaxed);
                    break;
                }
        }
        if (!r) return false;
        r->takeBands();
        // After this the run may be gone: only the pool is touched.
        if (r->helpers.fetch_sub(1) == 1 && sleepingCallers.load() > 0) {
            std::lock_guard<std::mutex> hold(m);
            doneCv.notify_all();
        }
        return true;
    }

    void threadMain(int index) {
        for (;;) {
            const unsigned seen = posted.load(std::memory_order_relaxed);
            const bool isActive = index < active.load(std::memory_order_relaxed);
            if (isActive) {
                while (helpOnce()) {
                }
                if (spinUntil([&] { return posted.load(std::memory_order_relaxed) != seen; })) continue;
            }
            std::unique_lock<std::mutex> lock(m);
            if (index >= active.load(std::memory_order_relaxed)) {
                parkCv.wait(lock, [&] { return index < active.load(std::memory_order_relaxed); });
                continue;
            }
            ++sleepingThreads;
            workCv.wait(lock, [&] {
                return posted.load(std::memory_order_relaxed) != seen ||
                       index >= active.load(std::memory_order_relaxed);
            });
            --sleepingThreads;
        }
    }

    std::mutex m;
    std::condition_variable workCv;  // active threads with nothing to do
    std::condition_variable parkCv;  // threads beyond the thread count
    std::condition_variable doneCv;  // callers waiting for their last bands
    std::vector<PoolRun*> runs;      // under m
    std::atomic<unsigned> posted{0};  // changed under m whenever a run is listed
    std::atomic<int> active{0};       // threads that take bands (changed under m)
    std::atomic<int> sleepingCallers{0};
    int sleepingThreads = 0;  // under m
    int started = 0;          // under m
};

// Never destroyed: its threads run until the program ends.
BandPool& pool() {
    static BandPool* p = new BandPool;
    return *p;
}

int processorLimit() {
    static const int n = std::max(1, QThread::idealThreadCount());
    return n;
}

}  // namespace

void MP_RunBandList(MP_TaskFunc worker, const TaskFuncParams& templ, const MP_Band* bands, int count,
                    bool skipIfAborted) {
    if (!worker || !bands || count <= 0) return;
    PoolRun r;
    r.worker = worker;
    r.templ = &templ;
    r.bands = bands;
    r.count = count;
    r.skipIfAborted = skipIfAborted;
    const int threads = std::min(MP_UI_GetThreadCount(), processorLimit());
    if (count == 1 || threads <= 1)
        r.takeBands();
    else
        pool().run(r, threads - 1);
    if (r.error) std::rethrow_exception(r.error);
}

int MP_BandPoolThreads() { return pool().threads(); }

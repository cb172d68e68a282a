// The engine's band pool: the threads that run the bands of MP_RunBands, MP_RunBandsComplete and
// MP_RunOwnBands together with the calling thread.
#pragma once

#include <vector>

#include "core/mp_tasks.h"

// One band of a run: rows [ystart, yend) as job `jobindex`.
struct MP_Band {
    u32 ystart;
    u32 yend;
    u32 jobindex;
};

// The non-empty bands of passes of N jobs over H rows (MP_BandEnd): a run of up to 64 bands
// needs no allocation.
class MP_BandList {
public:
    explicit MP_BandList(int jobs) {
        if (jobs > kInline) heap.resize((size_t)jobs);
    }
    // The bands of pass p of P from `ystart` on, empty ones left out (job indices kept);
    // `ystart` moves to the end of the last band. Returns the band count.
    int fill(int N, int p, int P, int H, u32& ystart) {
        MP_Band* b = data();
        int count = 0;
        for (int j = 1; j <= N; ++j) {
            const u32 end = MP_BandEnd(j, N, p, P, H);
            if (end > ystart) {
                b[count++] = MP_Band{ystart, end, (u32)(j - 1)};
                ystart = end;
            }
        }
        return count;
    }
    MP_Band* data() { return heap.empty() ? local : heap.data(); }

private:
    static constexpr int kInline = 64;
    MP_Band local[kInline];
    std::vector<MP_Band> heap;
};

// Runs `worker` once per band (a copy of `templ` with the band's rows and index) and returns when
// every band has finished. The calling thread takes bands itself; the pool's threads help when
// there is more than one band and the thread count is above 1, so the 1-thread setting runs on
// the calling thread alone and no run uses more threads than the setting (nor than the
// processors the program may use). Bands are handed out in order through a counter; a waiting
// thread spins briefly before it sleeps, and so does an idle pool thread, so that runs back to
// back do not pay a wake-up each.
//
// With `skipIfAborted` a band that has not started while the abort flag is set is left out.
// Callable from any thread, from several at once and from inside a band (a nested run). An
// exception thrown by a band is rethrown here once every band of the run has finished.
void MP_RunBandList(MP_TaskFunc worker, const TaskFuncParams& templ, const MP_Band* bands, int count,
                    bool skipIfAborted);

// Threads the pool has started so far (they stay for the life of the program).
int MP_BandPoolThreads();

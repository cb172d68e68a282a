// What the glow drivers' lane traces share (Kirlian's streaks, fire's flames, smoke's particles):
// the test that a lane's samples fit 32 bits, the filling of the lanes from a task's start pixels
// and the addition into an accumulator that other tasks add into too.
#pragma once

#include <algorithm>
#include <atomic>

#include "core/mp_types.h"

// How a trace runs: on `tasks` tasks, each with an accumulator of its own when `copies` equals
// `tasks`, else all adding into one they share.
struct MP_GlowTracePlan {
    int tasks;
    int copies;
};

// Own accumulators are fastest, but the copies beside the first may take only `budget` bytes.
// When not every one of `threads` threads can have one, the trace runs on as many tasks as there
// are copies (at least one: the output accumulator itself) and the other threads idle, unless the
// threads are so many that all of them sharing one accumulator is faster. Measured at 24 MP (one
// fire copy 576 MB): fire on 1 thread with its own copy ~54 s, on 2 threads sharing one ~188 s,
// so a sharing thread does ~0.14-0.3 of an own task's work (the atomic adds and the cache lines
// that travel between cores); sharing wins only beyond ~7 threads a copy.
inline MP_GlowTracePlan MP_GlowPlanTrace(size_t copyBytes, int threads, size_t budget) {
    const int T = std::max(1, threads);
    const int k = (int)std::min<size_t>((size_t)T, 1 + budget / std::max(copyBytes, (size_t)1));
    if (T > 7 * k) return {T, 1};
    return {k, k};
}

// Adds v into an accumulator that other tasks add into at the same time. The sums are integers,
// so the total does not depend on the order of the additions.
inline void MP_GlowAddShared(u64* a, u64 v) {
    if (v) std::atomic_ref<u64>(*a).fetch_add(v, std::memory_order_relaxed);
}

// Whether every sample of a trace fits a signed 32-bit lane: a sample is a value within [-3, 3]
// (a colour between the start's and the glow's, or a time) times a weight, the largest weight
// being among the first `steps` of start, start x decay, ..., in fixed point of `one`. False for
// NaN weights.
inline bool MP_GlowLaneSamplesFit(float start, float decay, int steps, float one) {
    float wgt = start, top = 0.0f;
    for (int k = 0; k < steps; ++k) {
        top = std::max(top, wgt);
        wgt *= decay;
    }
    return top * 4.0f * one < 2147483648.0f;
}

// A task's lanes as its traces start and end: `starts.next(lanes, l)` puts the next trace into
// lane l (false when the task has none left).
template <class Starts, class Lanes, int N>
struct MP_GlowLaneFeed {
    Starts& starts;
    Lanes& lanes;
    bool more = true;
    bool idle[N] = {};  // ended, with no start left for the lane
    int live = 0;
    // Every lane takes its first trace; the number of lanes that have one.
    int fill() {
        for (int l = 0; l < N; ++l) {
            idle[l] = !(more && (more = starts.next(lanes, l)));
            live += !idle[l];
        }
        return live;
    }
    // Lane l's trace has ended: the next one comes in, or the lane idles from now on.
    void refill(int l) {
        if (idle[l]) return;
        if (!(more && (more = starts.next(lanes, l)))) {
            idle[l] = true;
            --live;
        }
    }
};

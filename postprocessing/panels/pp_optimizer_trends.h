// The optimiser's learnt trends: the trend file "optimizer.ini" (samples of the user's
// corrections, appended whenever a result is saved), the learning rule that turns the newest
// samples into a learnt trend, and the panel's groove and reset-button rules.
#pragma once

#include <QString>

#include "postprocessing/pp_hooks.h"

class PPOptimizerTrendFile {
public:
    // `path`: "optimizer.ini" in the per-user settings folder.
    explicit PPOptimizerTrendFile(const QString& path) : m_sPath(path) {}

    // "DeNoise", "Gamma", "Contrast", "Color", "Sharpen": the entry's key prefix.
    static QString entryName(int entry);

    // Time-weighted mean of the entry's newest 30 samples (the newest weighs 1, the oldest 1/e);
    // 0 without samples. Samples without a time stamp are left out.
    float loadTrend(const QString& entryName) const;

    // Appends one sample (trend x 100, truncated) with the time `now` for every entry that is
    // on. The file is written as a copy that replaces it only when complete; false (file as it
    // was) on failure. Nothing is written when no entry is on.
    bool appendSamples(const bool on[ePP_OPT_COUNT], const float trend[ePP_OPT_COUNT], quint32 now) const;

    // Forgets all learning: removes the file. False when it exists and cannot be removed.
    bool reset() const;

    QString path() const { return m_sPath; }

private:
    QString m_sPath;
};

// Groove gradient of an entry slider between the estimate a and the slider value b.
QString PPOptimizerTrendGradient(float a, float b);

// The reset button is enabled while any trend or learnt trend reaches +-0.01 or the opacity is
// not at 100 %.
bool PPOptimizerResetEnabled(const float trend[ePP_OPT_COUNT], const float learnt[ePP_OPT_COUNT], float opacity);

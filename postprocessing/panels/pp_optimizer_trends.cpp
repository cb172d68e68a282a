/*
 * Stores the user's slider corrections as numbered samples in an INI file and condenses them into
 * one learnt trend per entry. Appending goes through a temporary copy that takes the place of the
 * real file at the end, while loading reads straight from the path, so both must agree on the
 * keys: entry/amount, entry/index/trend and entry/index/timestamp. The class keeps nothing but the
 * path, so each call sees the file as it is on disk. Two free functions derive the groove colours
 * and the reset button's state from the same values.
 */
#include "postprocessing/panels/pp_optimizer_trends.h"
#include "app/ini_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The window counts sample numbers, so a sample skipped for its time stamp still uses up one of
// the 30 places.
constexpr int kNewestSamples = 30;

}  // namespace

QString PPOptimizerTrendFile::entryName(int entry) {
    // The order has to match the entry numbers, and the texts are keys in existing files: a
    // renamed one would no longer find its samples. An entry out of range yields an empty name,
    // which loadTrend answers with 0.
    static const char* const kNames[ePP_OPT_COUNT] = {"DeNoise", "Gamma", "Contrast", "Color", "Sharpen"};
    return entry >= 0 && entry < ePP_OPT_COUNT ? QString::fromLatin1(kNames[entry]) : QString();
}

float PPOptimizerTrendFile::loadTrend(const QString& name) const {
    if (name.isEmpty() || !QFileInfo(m_sPath).isFile()) return 0.0f;
    QSettings file(m_sPath, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) return 0.0f;
    const int amount = file.value(name + QStringLiteral("/amount"), 0).toInt();
    struct Sample {
        double trend;
        double time;
    };
    std::vector<Sample> samples;  // newest first
    // Sample numbers grow with age reversed, so counting down gives the newest first: with an
    // amount of 45 it visits 44 down to 15.
    for (int i = amount - 1; i >= 0 && i >= amount - kNewestSamples; --i) {
        const QString key = name + QLatin1Char('/') + QString::number(i) + QLatin1Char('/');
        bool ok = false;
        const uint time = file.value(key + QStringLiteral("timestamp")).toUInt(&ok);
        // A sample without a time stamp cannot be weighed: it is left out.
        if (!ok || time == 0) continue;
        samples.push_back({(double)file.value(key + QStringLiteral("trend"), 0).toInt() * 0.01, (double)time});
    }
    if (samples.empty()) return 0.0f;
    const double newest = samples.front().time;
    // At least 1, so that a single sample or equal time stamps do not divide by zero.
    const double span = std::max(newest - samples.back().time, 1.0);
    double sum = 0.0, weights = 0.0;
    for (const Sample& s : samples) {
        // Trends 0.1, 0.2 and 0.3 at times 1000, 1100 and 1200 have a span of 200 and weigh 0.368,
        // 0.607 and 1, which gives about 0.23.
        const double w = std::exp(-(newest - s.time) / span);
        sum += w * s.trend;
        weights += w;
    }
    const double learnt = weights > 0.0 ? sum / weights : 0.0;
    // A time stamp far later than the front sample's can overflow the weight; the quotient is then
    // not finite and counts as nothing learnt.
    return std::isfinite(learnt) ? (float)learnt : 0.0f;
}

bool PPOptimizerTrendFile::appendSamples(const bool on[ePP_OPT_COUNT], const float trend[ePP_OPT_COUNT],
                                         quint32 now) const {
    bool any = false;
    for (int e = 0; e < ePP_OPT_COUNT; ++e) any = any || on[e];
    if (!any) return true;
    const QFileInfo target(m_sPath);
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                             QStringLiteral(".XXXXXX"));
    // The file is removed by hand on each failure below, since after a success its path belongs to
    // the replacement.
    temporary.setAutoRemove(false);
    if (!temporary.open()) return false;
    const QString temporaryPath = temporary.fileName();
    // The samples so far, then the new ones.
    if (target.isFile()) {
        QFile old(m_sPath);
        if (!old.open(QIODevice::ReadOnly) || temporary.write(old.readAll()) < 0) {
            temporary.close();
            QFile::remove(temporaryPath);
            return false;
        }
    }
    temporary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Closing flushes the copied bytes, which QSettings must find when it opens the path.
    temporary.close();
    QSettings::Status status;
    {
        QSettings file(temporaryPath, QSettings::IniFormat);
        for (int e = 0; e < ePP_OPT_COUNT; ++e) {
            if (!on[e]) continue;
            const QString name = entryName(e);
            const int n = std::max(0, file.value(name + QStringLiteral("/amount"), 0).toInt());
            const QString key = name + QLatin1Char('/') + QString::number(n) + QLatin1Char('/');
            // The amount is also the next free number: with samples 0 to 4 it is 5, the new one
            // becomes 5 and the amount 6.
            file.setValue(name + QStringLiteral("/amount"), n + 1);
            const float scaled = trend[e] * 100.0f;
            // The cast cuts towards zero: 0.129 is stored as 12 and read back as 0.12.
            file.setValue(key + QStringLiteral("trend"), std::isfinite(scaled) ? (int)scaled : 0);
            file.setValue(key + QStringLiteral("timestamp"), (uint)now);
        }
        // Written out here so that the status includes write errors before the copy may replace
        // the file.
        file.sync();
        status = file.status();
    }
    if (status != QSettings::NoError ||
        !IniReplaceFile(temporaryPath, m_sPath)) {
        QFile::remove(temporaryPath);
        return false;
    }
    return true;
}

bool PPOptimizerTrendFile::reset() const { return !QFileInfo::exists(m_sPath) || QFile::remove(m_sPath); }

QString PPOptimizerTrendGradient(float a, float b) {
    const QString dark = QStringLiteral("#5f5f5f"), light = QStringLiteral("#bfbfbf"), middle = QStringLiteral("#9f9f9f");
    auto stop = [](float position, const QString& colour) {
        return QStringLiteral(", stop:") + QString::asprintf("%f", position) + QLatin1Char(' ') + colour;
    };
    QString text = QStringLiteral("stop:0 #5f5f5f");
    // The offsets of 0.001 make hard edges. With a = 0.5 and b = 0.7 the groove is light from 0.5
    // to 0.7; with the two swapped the same stretch gets the middle shade, which marks a
    // correction downwards.
    if (a == b)
        text += stop(a - 0.001f, dark) + stop(a, light) + stop(b + 0.001f, dark);
    else if (b > a)
        text += stop(a - 0.001f, dark) + stop(a, light) + stop(b, light) + stop(b + 0.001f, dark);
    else
        text += stop(b - 0.001f, dark) + stop(b, middle) + stop(a, middle) + stop(a + 0.001f, dark);
    return text + QStringLiteral(", stop:1 #5f5f5f");
}

bool PPOptimizerResetEnabled(const float trend[ePP_OPT_COUNT], const float learnt[ePP_OPT_COUNT], float opacity) {
    for (int e = 0; e < ePP_OPT_COUNT; ++e)
        if (std::fabs(trend[e]) >= 0.01f || std::fabs(learnt[e]) >= 0.01f) return true;
    return std::fabs(1.0f - opacity) > 0.001f;
}

/*
 * Holds the calculations around stacking a list of frames: preparing the list, planning threads
 * and memory, choosing frames by sharpness, averaging the sum and naming the result.
 * EvaluateSharpness turns raw measurements into normalised values and limits; LimitOfMode picks
 * one of these, and RemoveBelowLimit drops the frames under it. Statistics and names are matched
 * by index alone, so the list must keep its order from the measurement until the report is made
 * and the frames are removed. The functions share no state beyond what is passed to them.
 */
#include "stacking_core.h"

#include <QSaveFile>
#include <algorithm>
#include <cstring>
#include <cmath>

namespace Stacking {

QStringList CleanFrameList(QStringList names) {
    const int n = std::min<int>(int(names.size()), kMaxFrames);
    // Goes backwards so that a removal does not shift the entries still to be visited. The size
    // test keeps one name: from a.txt and b.txt only b.txt is removed.
    for (int i = n - 1; i >= 0; --i) {
        names[i].replace('\\', '/');
        const QString& name = names[i];
        if ((name.endsWith(".txt") || name.endsWith(".log") || name.endsWith(".dat")) && names.size() > 1)
            names.removeAt(i);
    }
    return names;
}

// Plain character order, not numeric: img10 comes before img2, and upper case before lower case.
void SortFrameList(QStringList& names) { std::sort(names.begin(), names.end()); }

// Calculates with two 6-byte-per-pixel images per thread, in megabytes of 1000000 bytes. A frame
// of 6000 x 4000 takes 144 MB, so 2000 MB available allow int(2000 / 288) = 6 threads; a request
// for 8 is cut to 6.
SMemoryPlan PlanMemory(int threads, int frames, int width, int height, float availableMB, float totalMB,
                       double diskTotalGB, double diskFreeGB) {
    SMemoryPlan plan;
    plan.threads = std::max(1, threads);
    const QString line52 = QString(52, '-') + "\r\n";
    const double s = double(ImageBytes(width, height, 6)) / 1000000.0;
    const double needRam = double(std::min(plan.threads, std::max(frames, 0))) * s * 2.0;
    const double needHd = double(std::max(frames, 0)) * s;
    // At least 1024 MB are assumed, and the report prints this raised figure too.
    const float available = std::max(availableMB, 1024.0f);
    // The frame size in single precision as the division takes it; a frame of 0 bytes fits any
    // number of times.
    const float quotient = s > 0.0 ? available / float(s * 2.0) : 2147483647.0f;
    // The limit is applied before the cast, because converting a float beyond the int range is
    // undefined.
    plan.affordable = quotient >= 2147483647.0f ? 2147483647 : int(quotient);
    QString& t = plan.text;
    t += line52;
    t += QString::asprintf("Threads: %d \r\n", plan.threads);
    t += QString::asprintf("ImageSize: %d/%d - %8.2f MB \r\n", width, height, s);
    t += QString::asprintf("Needed RAM: %8.2f MB \r\n", needRam);
    t += QString::asprintf("Needed HD:  %8.2f MB \r\n", needHd);
    t += QString::asprintf("RAM Available %8.2f MB of %8.2f MB \r\n", double(available), double(totalMB));
    t += QString::asprintf("Enough RAM for %d images \r\n", plan.affordable);
    if (plan.affordable < plan.threads) {
        // A frame too large for even one thread gives affordable = 0, yet one thread remains so
        // that the work can proceed.
        plan.threads = std::max(1, plan.affordable);
        t += QString::asprintf("Reduced to %d threads \r\n", plan.threads);
    }
    t += line52;
    // The disk lines are left out unless both figures are positive.
    if (diskTotalGB > 0.0 && diskFreeGB > 0.0) {
        t += QString::asprintf("Total HD:  %8.2f GB \r\n", diskTotalGB);
        t += QString::asprintf("Free HD:   %8.2f GB \r\n", diskFreeGB);
    }
    t += line52;
    return plan;
}

SSharpnessStats EvaluateSharpness(const std::vector<float>& sharpness, const std::vector<float>& brightness,
                                  const std::vector<bool>& measured) {
    SSharpnessStats st;
    const int n = int(sharpness.size());
    st.normalised.assign(n, 0.0f);
    st.measured.assign(n, false);
    // Starts just above 0 so that the division below is defined even if all measured values are 0.
    float largest = 1e-11f;
    for (int i = 0; i < n; ++i) {
        st.measured[i] = i < int(measured.size()) && measured[i];
        if (!st.measured[i]) continue;
        st.normalised[i] = sharpness[i] / (brightness[i] + 0.00001f);
        largest = std::max(largest, st.normalised[i]);
        ++st.measuredCount;
    }
    float minimum = 1e9f, maximum = 0.0f, sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        if (!st.measured[i]) continue;
        st.normalised[i] /= largest;
        minimum = std::min(minimum, st.normalised[i]);
        maximum = std::max(maximum, st.normalised[i]);
        sum += st.normalised[i];
    }
    // Avoids dividing by 0 when nothing was measured; average and sigma are then 0.
    const int m = std::max(st.measuredCount, 1);
    st.minimum = st.measuredCount ? minimum : 0.0f;
    st.maximum = maximum;
    st.average = sum / float(m);
    float squares = 0.0f;
    for (int i = 0; i < n; ++i)
        if (st.measured[i]) squares += (st.normalised[i] - st.average) * (st.normalised[i] - st.average);
    st.sigma = std::sqrt(squares / float(m));
    st.limitSigma = st.average - 2.0f * st.sigma;
    // Must follow the average and the count, from which PercentileLimit starts. The argument is
    // the share below the limit, so the limit that 90% of the frames reach asks for 0.1.
    st.limit90 = PercentileLimit(st, 1.0f - 0.9f);
    st.limit50 = PercentileLimit(st, 0.5f);
    st.limit10 = PercentileLimit(st, 0.9f);
    for (int i = 0; i < n; ++i) {
        st.countSigma += AtOrAbove(st, i, st.limitSigma);
        st.count90 += AtOrAbove(st, i, st.limit90);
        st.count50 += AtOrAbove(st, i, st.limit50);
        st.count10 += AtOrAbove(st, i, st.limit10);
    }
    return st;
}

float PercentileLimit(const SSharpnessStats& st, float below) {
    float t = st.average;
    if (st.measuredCount < 1) return t;
    // The cap is needed because few frames allow only coarse shares. Four frames can give 0 or
    // 0.25 but not 0.1; the limit then swings closely around the smallest value until the rounds
    // run out.
    for (int iteration = 0; iteration < 2000; ++iteration) {
        int count = 0;
        for (size_t i = 0; i < st.normalised.size(); ++i)
            if (st.measured[i] && st.normalised[i] < t) ++count;
        const float f = float(count) / float(st.measuredCount);
        if (f > below) t *= 0.999f;
        if (f < below) t *= 1.001f;
        if (!(std::fabs(f - below) > 0.001f)) break;
    }
    return t;
}

// The one test behind the counts, the report and the removal, so that they agree. A frame that was
// not measured, or an index out of range, fails at any limit.
bool AtOrAbove(const SSharpnessStats& st, int i, float limit) {
    return i >= 0 && i < int(st.normalised.size()) && st.measured[i] && st.normalised[i] >= limit;
}

float LimitOfMode(const SSharpnessStats& st, int mode) {
    switch (mode) {
    case 1: return st.limit90;
    case 2: return st.limit50;
    case 3: return st.limit10;
    case 4: return st.limitSigma;
    default: return st.average;
    }
}

QStringList SharpnessReport(const SSharpnessStats& st, const QStringList& names) {
    const QString rule(141, '-');
    QStringList l;
    l << rule;
    l << QString::asprintf("Sharpness Minimum  : %9.7f", double(st.minimum));
    l << QString::asprintf("Sharpness Average  : %9.7f", double(st.average));
    l << QString::asprintf("Sharpness Maximum  : %9.7f", double(st.maximum));
    l << QString::asprintf("Standard Derivation: %9.7f", double(st.sigma));
    l << QString();
    l << QString::asprintf("Sigma-percentil: %9.7f", double(st.limitSigma));
    l << QString::asprintf("90-percentil   : %9.7f", double(st.limit90));
    l << QString::asprintf("50-percentil   : %9.7f", double(st.limit50));
    l << QString::asprintf("10-percentil   : %9.7f", double(st.limit10));
    l << rule;
    l << "     | Sharpness | Sigma |  90%  |  50%  |  10%  | Filename";
    l << rule;
    // Same order as the columns in the heading above.
    const float limits[4] = {st.limitSigma, st.limit90, st.limit50, st.limit10};
    for (int i = 0; i < int(st.normalised.size()); ++i) {
        QString row = QString::asprintf("% 4d | %9.7f", i + 1, double(st.normalised[i]));
        for (float limit : limits) row += AtOrAbove(st, i, limit) ? " |   +  " : " |      ";
        // A list shorter than the statistics leaves the name blank instead of reading past its
        // end.
        row += " | " + (i < names.size() ? names[i] : QString());
        if (!st.measured[i]) row += " (not loaded)";
        l << row;
    }
    l << rule;
    return l;
}

bool WriteLinesCrLf(const QString& path, const QStringList& lines) {
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write leaves an existing file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QByteArray data;
    for (const QString& line : lines) data += line.toUtf8() + "\r\n";
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Expects names in the order in which st was measured; going backwards keeps the remaining indices
// valid. Frames not measured are removed as well. If no frame reaches the limit, the first name is
// the one that stays.
void RemoveBelowLimit(QStringList& names, const SSharpnessStats& st, float limit) {
    const int n = std::min<int>(int(st.normalised.size()), int(names.size()));
    for (int i = n - 1; i >= 0; --i)
        if (!AtOrAbove(st, i, limit) && names.size() > 1) names.removeAt(i);
}

// Averages the sum into 16-bit values and into floats where 1.0 means 65535. A sum of 131070 over
// 4 frames gives 32767 in rgb, the half being cut off, and exactly 0.5 in f. samples counts single
// channel values, not pixels.
bool DivideStack(const u32* sum, u64 samples, int count, u16* rgb, float* f) {
    if (count < 1 || !sum || !rgb || !f) return false;
    const u32 c = u32(count);
    const float fc = float(count);
    // Sample k is read before it is written, through bytes: f may be the sum's own memory.
    const unsigned char* from = reinterpret_cast<const unsigned char*>(sum);
    unsigned char* to = reinterpret_cast<unsigned char*>(f);
    // Must run upwards: sum and float values are both 4 bytes, so writing sample k leaves sample k
    // + 1 unread but intact when the memory is shared.
    for (u64 k = 0; k < samples; ++k) {
        u32 v = 0;
        std::memcpy(&v, from + k * 4, 4);
        rgb[k] = u16(std::min<u32>(v / c, 65535u));
        const float value = float(v) / 65535.0f / fc;
        std::memcpy(to + k * 4, &value, 4);
    }
    return true;
}

u64 ImageBytes(int width, int height, int bytesPerPixel) {
    if (width < 1 || height < 1 || bytesPerPixel < 1) return 0;
    // Widened before multiplying, as 50000 x 50000 x 6 is 15000000000 and exceeds 32 bits.
    return u64(width) * u64(height) * u64(bytesPerPixel);
}

// Builds the name from the reference frame, which the number leaves out: C:\shots\a01.tif with 5
// stacked frames gives a01_plus_4, followed by an underscore and the master word if there is one.
QString ProposedName(const QString& referenceName, int stackedCount, const QString& fallback,
                     const QString& masterWord) {
    const int dot = int(referenceName.lastIndexOf('.'));
    QString name = dot >= 0 ? referenceName.left(dot) : referenceName;
    name += QString::asprintf("_plus_%d", stackedCount - 1);
    name.replace('\\', '/');
    name = name.mid(name.lastIndexOf('/') + 1);
    if (name.isEmpty()) name = fallback;
    if (!masterWord.isEmpty()) name += "_" + masterWord;
    return name;
}

namespace {
const char* const kFilters[10] = {"TIF 8-Bit (*.tif)",
                                  "Jpeg 8-Bit (*.jpg)",
                                  "TIFF 16-Bit (*.tiff)",
                                  "Radiance RGBE (*.hdr)",
                                  "Open EXR (*.exr)",
                                  "TIFF 32-Bit (*.tif32 *.tif)",
                                  "Portable Floatmap 32-Bit (*.pfm)",
                                  "PNG 16-Bit (*.png)",
                                  "Jpeg 16-Bit (*.jp2)",
                                  "PPM 16-Bit (*.ppm)"};
// Parallel to kFilters: an index means the same format in both, so entries must be added or moved
// together.
const char* const kEndings[10] = {".tif", ".jpg", ".tiff", ".hdr", ".exr", ".tif32", ".pfm", ".png", ".jp2", ".ppm"};
}  // namespace

// The index is unsigned, so a -1 passed in becomes a huge number and also yields the empty string.
QString FormatFilter(unsigned index) { return index < 10 ? QString::fromLatin1(kFilters[index]) : QString(); }

// None of the endings is the tail of another, so the order of the search does not affect the
// result. A name ending in .tif gives 0, although filter 5 lists that ending too; 32-bit TIFF is
// recognised by .tif32 alone.
int FormatIndexOfName(const QString& name) {
    const QString lower = name.toLower();
    for (int i = 0; i < 10; ++i)
        if (lower.endsWith(QLatin1String(kEndings[i]))) return i;
    return -1;
}

// Ask FormatIndexOfName first: photo.tif32 gives format 5, but the photo.tif returned here would
// give 0.
QString WrittenName(const QString& name) {
    if (name.endsWith(".tif32", Qt::CaseInsensitive)) return name.left(name.size() - 6) + ".tif";
    return name;
}

}  // namespace Stacking

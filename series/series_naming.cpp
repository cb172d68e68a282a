// The series' default result name, proposed by the save, send and project commands, the camera
// description and name, and how well a picture fits the series.
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <cmath>

#include "exposure_series.h"
#include "hdr/mp_align.h"
#include "series_engine.h"

namespace {

// The spelling here is the one shown to the user, since GetCameraDescription replaces other
// spellings with it.
const char* const kCameraMakers[30] = {
    "Canon",   "Fujifilm", "Leica",  "Nikon",          "Olympus", "Panasonic", "Pentax", "Ricoh",
    "Samsung", "Sigma",    "Sony",   "Apple",          "Asus",    "BenQ",      "Casio",  "Epson",
    "Hewlett Packard", "HTC", "JVC", "Kodak",          "Konica",  "Kyocera",   "LG Electronics",
    "Maxell",  "Medion",   "Minolta", "Motorola",      "Sanyo",   "Sony Ericsson", "Toshiba"};

// The space at the end belongs to the set, so words stay apart in a safe name; a dot is not in it
// and becomes "_".
const QString kSafeCameraCharacters =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-+()_ ");

// The part of a file name after its last "." (the whole name without one).
QString NameExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? name.mid(dot + 1) : name;
}

// The host that handed the series over; its sort order decides the name's order.
QString& SourceApplicationStore() {
    // One value for the whole process, not one per series.
    static QString application;
    return application;
}

}  // namespace

void CExposureSeries::SetSourceApplication(const QString& application) { SourceApplicationStore() = application; }

QString CExposureSeries::SourceApplication() { return SourceApplicationStore(); }

// Joins the sorted names with "_" and writes their common beginning only once: IMG_001, IMG_002
// and IMG_003 share "IMG_00" and give "IMG_001_2_3". An empty list gives an empty string.
QString CExposureSeries::ResultFileNameFrom(QStringList names, int maxLength, bool descending) {
    if (names.isEmpty()) return QString();
    // Letter case is ignored for the order, but the search for the common beginning below compares
    // exactly.
    std::stable_sort(names.begin(), names.end(), [descending](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return descending ? c > 0 : c < 0;
    });
    // The longest beginning all names share, at most the shortest name's length.
    qsizetype prefix = names.first().size();
    for (const QString& name : names) {
        // Limiting the prefix to this name's length first keeps the index below inside both
        // strings.
        prefix = std::min(prefix, name.size());
        qsizetype i = 0;
        while (i < prefix && name[i] == names.first()[i]) ++i;
        prefix = i;
    }
    // Starts at 1 because the first name keeps the common beginning.
    for (qsizetype i = 1; i < names.size(); ++i) names[i].remove(0, prefix);
    QString result = names.join(QLatin1Char('_'));
    // A result that is too long keeps the first, second and last name. With IMG_001 to IMG_005 and
    // a limit of 14, the 15 characters of "IMG_001_2_3_4_5" become "IMG_001_2___5".
    if (result.size() > maxLength) {
        result = names.first();
        if (names.size() >= 2) result += QLatin1Char('_') + names[1];
        if (names.size() >= 3) result += QLatin1String("___") + names.last();
    }
    return result;
}

QString CExposureSeries::BuildResultFileName(int maxLength, bool) const {
    QStringList names;
    for (const CExposure* e : m_vecExposures) {
        // Synthetic exposures are left out of the name.
        if (!e || e->m_bSynthetic) continue;
        QString file = e->GetFileName();
        if (file.isEmpty()) file = QFileInfo(e->GetFilePath()).fileName();
        const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
        names.append(dot >= 0 ? file.left(dot) : file);
    }
    // Names handed over by this one host are sorted in descending order, all others ascending.
    return ResultFileNameFrom(names, maxLength, SourceApplication() == QLatin1String("Lightroom"));
}

QString CExposureSeries::GetCameraDescription(bool bWithISO) const {
    QString result;
    for (const CExposure* e : m_vecExposures) {
        if (!e || !e->m_bMaster) continue;
        const int iso = e->m_iISO;
        QString model = e->m_strModel.trimmed();
        QString make = e->m_strMake.trimmed();
        // A make that holds a known maker's name plus a company suffix is cut down to the name in
        // the table.
        for (const char* maker : kCameraMakers)
            if (make.contains(QLatin1String(maker), Qt::CaseInsensitive)) make = QString::fromLatin1(maker);
        for (const char* maker : kCameraMakers)
            if (model.contains(QLatin1String(maker), Qt::CaseInsensitive)) {
                // The model already names its maker, so the make is dropped to avoid showing the
                // name twice.
                make.clear();
                break;
            }
        model.truncate(25);
        make.truncate(20);
        if (make.size() > 1) result += make + QLatin1Char(' ');
        if (model.size() > 1) {
            result += model;
            if (bWithISO && iso > 0) result += QStringLiteral(" - ISO ") + QString::number(iso);
        }
    }
    // The model keeps the camera's own spelling, so maker names in capitals are changed to the
    // table's spelling at the end.
    for (const char* maker : kCameraMakers) {
        const QString name = QString::fromLatin1(maker);
        result.replace(name.toUpper(), name, Qt::CaseSensitive);
    }
    return result;
}

QString CExposureSeries::GetCameraName(bool bSafe) const {
    QString s = GetCameraDescription(true);
    // This is the case when no exposure is a master, or when its make and model are too short to
    // be used.
    if (s.isEmpty()) return QStringLiteral("Unknown");
    if (bSafe) {
        // Each replacement changes all places where that character occurs. The length stays the
        // same and "_" is itself allowed, so the index remains valid.
        for (qsizetype i = 0; i < s.size(); ++i)
            if (!kSafeCameraCharacters.contains(s[i], Qt::CaseSensitive)) s.replace(s[i], QLatin1Char('_'));
        s = s.trimmed();
    }
    return s;
}

// Gives 0 at once when size, file extension or preview size differ. Otherwise the candidate's
// preview is compared with a sample of the series, and the mean is lowered when its capture time
// lies outside the series' time span.
float CExposureSeries::CalcSeriesMatch(CExposure* candidate) const {
    if (!candidate || m_vecExposures.isEmpty() || !m_vecExposures.first()) return 0.0f;
    if (candidate->m_iWidth != m_iWidth || candidate->m_iHeight != m_iHeight) return 0.0f;
    if (NameExtension(candidate->GetFileName()) != NameExtension(m_vecExposures.first()->GetFileName())) return 0.0f;

    float x = 1.0f;
    const i64 t = candidate->m_iCaptureTime;
    // With fewer than three exposures or a negative capture time, the time has no influence and x
    // stays 1.
    if (t >= 0 && m_vecExposures.size() >= 3) {
        i64 lo = INT_MAX, hi = 0;
        for (const CExposure* e : m_vecExposures) {
            if (!e || e->m_iCaptureTime < 0) continue;
            lo = std::min(lo, e->m_iCaptureTime);
            hi = std::max(hi, e->m_iCaptureTime);
        }
        // The factor falls with the distance to the nearer end of the span: 300 before the
        // earliest gives 1 - 300 / 1200 = 0.75, and from 1200 on it is 0.
        if (t < lo) x = 1.0f - float(lo - t) / 1200.0f;
        else if (t > hi) x = 1.0f - float(t - hi) / 1200.0f;
        x = std::max(x, 0.0f);
    }

    const int pw = m_iPreviewWidth, ph = m_iPreviewHeight;
    if (!candidate->m_pPreviewImage || candidate->m_iPreviewWidth != pw || candidate->m_iPreviewHeight != ph)
        return 0.0f;
    // Each allocation is tried only if the one before succeeded, so a non-null bitmap proves that
    // all three exist.
    u8* reference = AllocBytes(pw, ph);
    u8* tmp = reference ? AllocBytes(pw, ph) : nullptr;
    u8* bitmap = tmp ? AllocBytes(pw, ph) : nullptr;
    float result = 0.0f;
    if (bitmap) {
        // Held until the setting is restored, so that other holders of the engine lock do not run
        // with the changed bitmap size.
        SEngineLock lock;
        const int mtbSize = MP_UI_GetAlignMTBSize();
        MP_UI_SetAlignMTBSize(4);
        MP_CalcMTBByMode(-1, candidate->m_pPreviewImage, reference, pw, ph, nullptr, nullptr, nullptr);
        MP_SmoothMTBByMode(-1, 2, pw, ph, reference, tmp);
        const int n = int(m_vecExposures.size());
        // Compares about the square root of the series: nine exposures give step 3 and use 0, 3
        // and 6, while three give step 1 and use all.
        const int step = std::max(1, int(std::sqrt(double(n))));
        float sum = 0.0f;
        int count = 0;
        for (int i = 0; i < n; i += step) {
            const CExposure* e = m_vecExposures[i];
            if (!e || !e->m_pPreviewImage) continue;
            sum += MP_CompareMTBByMode(-1, reference, tmp, bitmap, e->m_pPreviewImage, pw, ph);
            ++count;
        }
        // If no sampled exposure has a preview, the divisor is 1 and the result 0. The square root
        // softens the time factor: 0.75 counts as about 0.87.
        result = sum / float(std::max(1, count)) * std::sqrt(x);
        MP_UI_SetAlignMTBSize(mtbSize);
    }
    delete[] reference;
    delete[] tmp;
    delete[] bitmap;
    return result;
}

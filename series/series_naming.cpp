// The series' default result name, proposed by the save, send and project commands.
#include <QFileInfo>
#include <algorithm>

#include "exposure_series.h"

namespace {

// The host that handed the series over; its sort order decides the name's order.
QString& SourceApplicationStore() {
    static QString application;
    return application;
}

}  // namespace

void CExposureSeries::SetSourceApplication(const QString& application) { SourceApplicationStore() = application; }

QString CExposureSeries::SourceApplication() { return SourceApplicationStore(); }

QString CExposureSeries::ResultFileNameFrom(QStringList names, int maxLength, bool descending) {
    if (names.isEmpty()) return QString();
    std::stable_sort(names.begin(), names.end(), [descending](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return descending ? c > 0 : c < 0;
    });
    // The longest beginning all names share, at most the shortest name's length.
    qsizetype prefix = names.first().size();
    for (const QString& name : names) {
        prefix = std::min(prefix, name.size());
        qsizetype i = 0;
        while (i < prefix && name[i] == names.first()[i]) ++i;
        prefix = i;
    }
    for (qsizetype i = 1; i < names.size(); ++i) names[i].remove(0, prefix);
    QString result = names.join(QLatin1Char('_'));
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
        if (!e || e->m_bSynthetic) continue;
        QString file = e->GetFileName();
        if (file.isEmpty()) file = QFileInfo(e->GetFilePath()).fileName();
        const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
        names.append(dot >= 0 ? file.left(dot) : file);
    }
    return ResultFileNameFrom(names, maxLength, SourceApplication() == QLatin1String("Lightroom"));
}

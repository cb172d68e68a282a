// The post-processing preset file: an INI file written and read through QSettings.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/ini_files.h"
#include "helper_files.h"
#include "postprocessing/pp_catalogue.h"
#include "postprocessing/pp_hooks.h"
#include "postprocessing/pp_postprocessing.h"

namespace {

// Preset files are a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxPresetBytes = 16 * 1024 * 1024;

// value x 1000, truncated toward zero, as the 32-bit two's complement pattern of the result
// (negative values keep their sign through the unsigned key).
quint32 encodeValue(float value) {
    // Three decimals survive: 0.25 becomes 250, and -0.5 becomes -500, stored as 4294966796. A
    // magnitude below 0.001 truncates to 0.
    float scaled = value * 1000.0f;
    // NaN is the one value unequal to itself. It would pass through the clamp, and converting it
    // to an integer is undefined.
    if (!(scaled == scaled)) scaled = 0.0f;
    // 2147483520 is the largest float below 2^31, so the clamped number, infinities included, fits
    // the cast to qint32. A limit of 2147483647 would round up to 2^31 as a float and overflow.
    scaled = std::clamp(scaled, -2147483520.0f, 2147483520.0f);
    return (quint32)(qint32)scaled;
}

// The cast to qint32 has to come before the one to float; otherwise 4294966796 would decode to
// about 4294967 instead of -0.5.
float decodeValue(quint32 stored) { return (float)(qint32)stored * 0.001f; }

}  // namespace

// A preset file must be text that ends with a line end: binary data and a file cut off in the
// middle of a line are refused before QSettings sees them (QSettings would read what it can).
QString CPostProcessing::fileProblem(const QString& path) {
    QFile file(path);
    if (!file.exists()) return QStringLiteral("file does not exist");
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("file cannot be opened: ") + file.errorString();
    // Checked before readAll(), which takes the whole file into memory.
    if (file.size() > kMaxPresetBytes) return QStringLiteral("file is too large for a preset");
    const QByteArray bytes = file.readAll();
    // An empty file passes: load() then finds no groups and yields a preset without operators.
    if (bytes.isEmpty()) return QString();
    if (bytes.contains('\0')) return QStringLiteral("file holds binary data, not a preset");
    // LF and CRLF files both pass, since either line end finishes with LF.
    if (!bytes.endsWith('\n')) return QStringLiteral("file is truncated (its last line is incomplete)");
    return QString();
}

QString CPostProcessing::parameterGroupName(int k) {
    if (k < 0 || k > 15) return QString();
    // Base 16 keeps the suffix to one digit: slot 10 is "Parameter_a". Digits sort before letters,
    // so load() gets slot order from a plain text sort.
    return QStringLiteral("Parameter_") + QString::number(k, 16);
}

// A false result has two meanings. With a loadError() the file was refused and the recipe is
// unchanged; with an empty loadError() some kernels were skipped and the remaining operators were
// taken over.
bool CPostProcessing::load() {
    m_sLoadError.clear();
    const QString path = m_sFilePath;
    const QString problem = fileProblem(path);
    if (!problem.isEmpty()) {
        m_sLoadError = path + QStringLiteral(": ") + problem;
        return false;
    }
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        m_sLoadError = path + QStringLiteral(": not a readable preset (format error)");
        return false;
    }

    // Everything is read into locals first and taken over at the end, so that a refused file
    // leaves the object as it was.
    bool complete = true;
    int timeStamp = 0;
    QString displayName, category, searchTag, searchTagDisplay = QStringLiteral("");
    if (!m_bAppendOnLoad) {
        timeStamp = settings.value(QStringLiteral("TimeStamp"), 0).toInt();
        displayName = settings.value(QStringLiteral("DisplayName")).toString();
        category = settings.value(QStringLiteral("Category")).toString();
        // Key names compare without regard to letter case, as the INI format does elsewhere.
        const QStringList keys = settings.childKeys();
        // save() writes this key as "SearchTag", which an exact comparison with the literal below
        // would miss. The first match wins.
        for (const QString& key : keys)
            if (key.compare(QStringLiteral("Searchtag"), Qt::CaseInsensitive) == 0) {
                searchTag = settings.value(key).toString();
                searchTagDisplay = QCoreApplication::translate("PPPresetCategory", searchTag.toUtf8().constData());
                break;
            }
    }

    std::vector<PPOperator> loaded;
    QStringList groups = settings.childGroups();
    // The zero-padded six-digit numbers make text order equal numeric order, which the comparison
    // by position below relies on.
    std::sort(groups.begin(), groups.end());
    const auto& knowsKernel = PPGetHooks().knowsKernel;
    for (int i = 0; i < groups.size(); ++i) {
        const QString groupName = QString::asprintf("Operator_%06i", i);
        // Operator groups must count up from 0 without a gap and sort before other groups. With
        // 000000 and 000002 in the file, reading stops at position 1.
        if (groups[i] != groupName) break;
        settings.beginGroup(groupName);
        PPOperator op;
        op.Kernel = settings.value(QStringLiteral("Kernel")).toString();
        if (knowsKernel && !knowsKernel(op.Kernel)) {
            std::fprintf(stderr, "%s - Missing Effect: %s\n", path.toLocal8Bit().constData(),
                         op.Kernel.toLocal8Bit().constData());
            complete = false;
            // The group must be left on this path too, or the next beginGroup() would nest inside
            // it.
            settings.endGroup();
            continue;
        }
        // The id is not stored in the file; it is derived again from the kernel name.
        op.id = PPOperatorId(op.Kernel);
        op.eType = settings.value(QStringLiteral("eType"), 0).toInt();
        // Without the key the operator loads switched off, although a new PPOperator starts
        // switched on.
        op.bActive = settings.value(QStringLiteral("bActive"), false).toBool();
        op.iprecalcSmooth = settings.value(QStringLiteral("iprecalcSmooth"), 0).toInt();
        op.bReadBWPoint = settings.value(QStringLiteral("bReadBWPoint"), false).toBool();
        op.bCalcBW = settings.value(QStringLiteral("bCalcBW"), false).toBool();
        op.bCalcGradation = settings.value(QStringLiteral("bCalcGradation"), false).toBool();

        QStringList slotGroups = settings.childGroups();
        std::sort(slotGroups.begin(), slotGroups.end());
        bool hasGeometry = false;
        for (int k = 0; k < slotGroups.size(); ++k) {
            const QString slotName = parameterGroupName(k);
            if (slotName.isEmpty() || slotGroups[k] != slotName) break;
            settings.beginGroup(slotName);
            PPParameter slot;
            slot.eType = settings.value(QStringLiteral("eType"), 0).toInt();
            const int size = settings.beginReadArray(QStringLiteral("pfValues"));
            // The size comes from the file, so it is held between 0 and what the kind may carry
            // before it drives the writes into pfValues.
            const int count = std::clamp(size, 0, PPParameterMaxValues(slot.eType));
            for (int v = 0; v < count; ++v) {
                settings.setArrayIndex(v);
                const QVariant stored = settings.value(QStringLiteral("uiValue"));
                // save() leaves zeros out, so a missing entry is normal and keeps the 0 the slot
                // was initialised with.
                if (stored.isValid()) slot.pfValues[v] = decodeValue(stored.toUInt());
            }
            settings.endArray();
            settings.endGroup();
            // Tested after endArray() and endGroup(), so that the continue leaves the settings at
            // the operator's own group.
            if (PPParameterMaxValues(slot.eType) == 0) continue;  // unknown kind: dropped
            // A slider holds a relative value.
            if (slot.eType == eSLIDER) slot.pfValues[0] = std::clamp(slot.pfValues[0], 0.0f, 1.0f);
            if (slot.eType == eGEO) hasGeometry = true;
            op.params.push_back(slot);
        }
        // The run finds the geometry row by its kind, so an operator stored without one gets it
        // here, behind its other slots.
        if (!hasGeometry) {
            std::fprintf(stderr, "%s - added missing eGEO Param\n", op.Kernel.toLocal8Bit().constData());
            op.addParameter(eGEO);
        }
        settings.endGroup();
        loaded.push_back(std::move(op));
    }

    // Reading is over and nothing below can refuse the file. In append mode the existing operators
    // and the identity stay, and the loaded ones go behind them.
    if (!m_bAppendOnLoad) {
        m_vOperators.clear();
        m_iTimeStamp = timeStamp;
        m_sDisplayName = displayName;
        m_sCategory = category;
        m_sSearchTag = searchTag;
        m_sSearchTagDisplay = searchTagDisplay;
    }
    for (PPOperator& op : loaded) m_vOperators.push_back(std::move(op));
    return complete;
}

// load() works on the members, so the path and the append flag are swapped in for the call and put
// back whatever it returns.
bool CPostProcessing::loadFromFile(const QString& path) {
    const QString keep = m_sFilePath;
    m_sFilePath = path;
    m_bAppendOnLoad = true;
    const bool result = load();
    m_bAppendOnLoad = false;
    m_sFilePath = keep;
    return result;
}

bool CPostProcessing::save(bool asUserPreset) {
    m_sSaveError.clear();
    const QString path = m_sFilePath;
    if (path.isEmpty()) {
        m_sSaveError = QStringLiteral("no preset file path");
        return false;
    }
    const QFileInfo target(path);
    // The temporary file sits in the target's directory, so the final rename stays within one file
    // system. For "soft.ini" the template is ".soft.ini.XXXXXX".
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                             QStringLiteral(".XXXXXX"));
    // The file has to outlive this object's own clean-up to become the preset, so the failure
    // paths after the writing remove it themselves.
    temporary.setAutoRemove(false);
    if (!temporary.open()) {
        m_sSaveError = path + QStringLiteral(": cannot write a temporary file: ") + temporary.errorString();
        return false;
    }
    // The placeholder letters are filled in by open(), so the real name is known from here on.
    const QString temporaryPath = temporary.fileName();
    // A preset is an ordinary user file, not a private one.
    temporary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                             QFileDevice::ReadOther);
    temporary.close();

    // The status is kept outside the block because the QSettings object must be gone, with nothing
    // left to write, before the file is renamed.
    QSettings::Status status;
    {
        QSettings settings(temporaryPath, QSettings::IniFormat);
        settings.clear();
        // Saving a preset of another category as a user preset stamps the current time and "user"
        // into the file; one already in "user" keeps its time. The members themselves do not
        // change.
        const bool toUser = asUserPreset && m_sCategory != QLatin1String("user");
        settings.setValue(QStringLiteral("TimeStamp"), toUser ? (uint)Helper::GetCurrentUtcTime() : (uint)m_iTimeStamp);
        settings.setValue(QStringLiteral("DisplayName"), m_sDisplayName);
        settings.setValue(QStringLiteral("Category"), toUser ? QStringLiteral("user") : m_sCategory);
        settings.setValue(QStringLiteral("SearchTag"), m_sSearchTag);
        settings.setValue(QStringLiteral("VersionMajor"), 4);
        settings.setValue(QStringLiteral("VersionMinor"), 33);
        settings.setValue(QStringLiteral("VersionBuild"), 3822);
        settings.setValue(QStringLiteral("VersionFamily"), 6);
        for (size_t i = 0; i < m_vOperators.size(); ++i) {
            const PPOperator& op = m_vOperators[i];
            // Numbering by position leaves no gaps, which load() needs to read past the first
            // operator.
            settings.beginGroup(QString::asprintf("Operator_%06i", (int)i));
            settings.setValue(QStringLiteral("Kernel"), op.Kernel);
            settings.setValue(QStringLiteral("eType"), op.eType);
            settings.setValue(QStringLiteral("bActive"), op.bActive);
            settings.setValue(QStringLiteral("iprecalcSmooth"), op.iprecalcSmooth);
            settings.setValue(QStringLiteral("bReadBWPoint"), op.bReadBWPoint);
            settings.setValue(QStringLiteral("bCalcBW"), op.bCalcBW);
            settings.setValue(QStringLiteral("bCalcGradation"), op.bCalcGradation);
            // Slots from 16 on have no group name and are not stored.
            for (int k = 0; k < 16 && k < (int)op.params.size(); ++k) {
                const PPParameter& slot = op.params[k];
                settings.beginGroup(parameterGroupName(k));
                settings.setValue(QStringLiteral("eType"), slot.eType);
                int n = 0;
                // n ends up one past the last non-zero value. For 0.5, 0, 0.2 followed by zeros it
                // is 3, and entries 0 and 2 are written.
                for (int v = 0; v < PP_MAX_VALUES; ++v)
                    if (slot.pfValues[v] != 0.0f) n = v + 1;
                settings.beginWriteArray(QStringLiteral("pfValues"), n);
                for (int v = 0; v < n; ++v) {
                    if (slot.pfValues[v] == 0.0f) continue;
                    settings.setArrayIndex(v);
                    settings.setValue(QStringLiteral("uiValue"), (uint)encodeValue(slot.pfValues[v]));
                }
                settings.endArray();
                settings.endGroup();
            }
            settings.endGroup();
        }
        // Writes the file now, so that a write error shows in the status instead of passing
        // unnoticed in the destructor.
        settings.sync();
        status = settings.status();
    }
    if (status != QSettings::NoError) {
        QFile::remove(temporaryPath);
        m_sSaveError = path + QStringLiteral(": the preset could not be written");
        return false;
    }
    // rename() replaces the old file in one step: a reader sees the old or the new preset.
    if (!IniReplaceFile(temporaryPath, path)) {
        QFile::remove(temporaryPath);
        m_sSaveError = path + QStringLiteral(": the preset could not replace the old file");
        return false;
    }
    return true;
}

// Works like loadFromFile(): the path is swapped for the call, and the object keeps its own path
// afterwards.
bool CPostProcessing::saveToFile(const QString& path, bool asUserPreset) {
    const QString keep = m_sFilePath;
    m_sFilePath = path;
    const bool result = save(asUserPreset);
    m_sFilePath = keep;
    return result;
}

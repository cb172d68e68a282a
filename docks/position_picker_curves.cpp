// The tone-curve part of the position picker: the preset combo box of its kind, recognising a
// preset in points set from outside, the two mirrors, the curve clipboard "spline.ini" and the
// curve files the user saves and loads.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QSettings>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>
#include <iostream>

#include "core/mp_settings.h"
#include "docks/curve_presets.h"
#include "docks/hdr_position_picker.h"
#include "gui_buttons.h"
#include "gui_dialogs.h"
#include "gui_inputs.h"

namespace {

// Returns a reference to the pointer, so that SetHost() can assign through it while Host() just
// reads it. The static inside the function starts as null, and nothing here deletes the host, so
// whoever installs it keeps ownership and must reset the slot before destroying it.
IPositionPickerHost*& PickerHostSlot() {
    static IPositionPickerHost* host = nullptr;
    return host;
}

QString CurveTr(const char* text) { return QCoreApplication::translate("HDRPositionPicker", text); }

QString CurveToolTip(const char* key) { return "<H4><p>" + CurveTr(key) + "</p></H4><p></p>"; }

// The per-user settings folder, ending with "/".
QString CurveSettingsFolder() {
    if (const IPositionPickerHost* host = HDRPositionPicker::Host()) return host->UserSettingsPath();
    return QDir::homePath() + "/";
}

// The host's curve-file dialogs; without a host there is nothing to ask.
QString ChooseCurveFile(bool save) {
    // An empty path stands for "nothing chosen": saveButtonClicked() and loadButtonClicked() then
    // return without touching points or files.
    IPositionPickerHost* host = HDRPositionPicker::Host();
    return host ? host->ChooseCurveFile(save) : QString();
}

void CurveFileMessage(QWidget* parent, const char* title, const QString& text) {
    HDRMessageBox box(parent, QMessageBox::Warning, CurveTr(title), text, QString(), CurveTr(QT_TRANSLATE_NOOP("HDRPositionPicker", "OK")));
    GUI::ExecMessageBox(box);
}

// One value of a curve file as a finite float.
bool CurveValue(const QVariant& value, float* out) {
    bool ok = false;
    const float f = value.toFloat(&ok);
    // toFloat() also accepts texts such as "nan" and "inf", so the finite check is needed to keep
    // them out of the curve points. On failure *out is left as it was.
    if (!ok || !std::isfinite(f)) return false;
    *out = f;
    return true;
}

}  // namespace

void HDRPositionPicker::SetHost(IPositionPickerHost* host) { PickerHostSlot() = host; }

IPositionPickerHost* HDRPositionPicker::Host() { return PickerHostSlot(); }

QString HDRPositionPicker::curveClipboardPath() { return CurveSettingsFolder() + "spline.ini"; }

// Kinds other than 0 and 1 have no combo box and give null, so callers have to check the result.
GUI::CComboBox* HDRPositionPicker::presetComboBox(int kind) const {
    return kind == 0 ? m_pGradationComboBox : (kind == 1 ? m_pEffectComboBox : nullptr);
}

void HDRPositionPicker::buildCurveControls(QVBoxLayout*) {
    if (m_iPresetKind != 0 && m_iPresetKind != 1) return;
    auto* combo = new GUI::CComboBox(m_pStack, false);
    // Entry 0 is the custom entry and entries 1 to kPresets are the presets, so a combo index can
    // be used directly as a preset index.
    for (int i = 0; i <= CurvePresets::kPresets; ++i) combo->addItem(CurveTr(CurvePresets::EntryText(m_iPresetKind, i)));
    combo->setMaxVisibleItems(12);
    if (MP_UI_GetScreenWidth() >= 3840) combo->setFixedHeight(32);
    m_pStack->addWidget(combo);
    // Connected only after the entries are in: the first addItem() moves the current index from -1
    // to 0 and would otherwise already call the slot.
    connect(combo, &QComboBox::currentIndexChanged, this, &HDRPositionPicker::comboBoxIndexChanged);
    (m_iPresetKind == 0 ? m_pGradationComboBox : m_pEffectComboBox) = combo;
}

void HDRPositionPicker::addCurveButtonRow(QVBoxLayout* vertical) {
    const bool fourK = MP_UI_GetScreenWidth() >= 3840;
    struct SCurveButton {
        const char* icon;
        const char* toolTip;
        void (HDRPositionPicker::*slot)();
    };
    const SCurveButton buttons[6] = {
        {"Spline_toClipboard", QT_TRANSLATE_NOOP("HDRPositionPicker", "tooltip SplineToClipboard"),
         &HDRPositionPicker::toClipboardButtonClicked},
        {"Spline_fromClipboard", QT_TRANSLATE_NOOP("HDRPositionPicker", "tooltip SplineFromClipboard"),
         &HDRPositionPicker::fromClipboardButtonClicked},
        {"Spline_MirrorHir", QT_TRANSLATE_NOOP("HDRPositionPicker", "tooltip HorMirror Button"),
         &HDRPositionPicker::horMirrorButtonClicked},
        {"Spline_MirrorVer", QT_TRANSLATE_NOOP("HDRPositionPicker", "tooltip VerMirror Button"),
         &HDRPositionPicker::verMirrorButtonClicked},
        {"Spline_save", QT_TRANSLATE_NOOP("HDRPositionPicker", "tooltip SaveSpline"),
         &HDRPositionPicker::saveButtonClicked},
        {"Spline_load", QT_TRANSLATE_NOOP("HDRPositionPicker", "tooltip LoadSpline"),
         &HDRPositionPicker::loadButtonClicked},
    };
    auto* row = new QHBoxLayout();
    const Qt::Alignment alignments[3] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter,
                                         Qt::AlignRight | Qt::AlignVCenter};
    for (int g = 0; g < 3; ++g) {
        auto* group = new QHBoxLayout();
        group->setSpacing(2);
        for (int k = 0; k < 2; ++k) {
            // Six buttons form three groups of two, aligned left, centre and right. Group 1 with k
            // = 0 gives index 2, the horizontal mirror; the same index addresses m_pCurveButtons.
            const int i = 2 * g + k;
            auto* button = new GUI::CPushButton(this);
            button->setCheckable(false);
            button->setIcon(QIcon::fromTheme(buttons[i].icon, QIcon()));
            button->setToolTip(CurveToolTip(buttons[i].toolTip));
            if (!fourK) button->setFixedSize(30, 24);
            else button->setFixedSize(40, i < 4 ? 34 : 32);
            connect(button, &QPushButton::clicked, this, buttons[i].slot);
            group->addWidget(button);
            m_pCurveButtons[i] = button;
        }
        row->addLayout(group);
        row->setAlignment(group, alignments[g]);
    }
    vertical->addLayout(row);
}

// Selects entry 0 after the points were changed by something other than a preset. If that changes
// the index, comboBoxIndexChanged() runs but returns early for 0, so the points stay and no
// valueUpdated comes from there; the callers redraw and emit themselves.
void HDRPositionPicker::setCurveCombosToCustom() {
    for (GUI::CComboBox* combo : {m_pGradationComboBox, m_pEffectComboBox})
        if (combo) combo->setCurrentIndex(0);
}

// Makes a preset the curve and its reset value. In mode 3 the combo box does the work:
// setCurrentIndex() calls comboBoxIndexChanged() before it returns. If the index is already
// current, no signal comes and the present points are kept.
void HDRPositionPicker::setPreset(int kind, int index) {
    if (m_iMode == 3) {
        // A changed index applies the preset through comboBoxIndexChanged.
        if (GUI::CComboBox* combo = presetComboBox(kind))
            if (index >= 0 && index < combo->count()) combo->setCurrentIndex(index);
    }
    m_iPresetKind = kind;
    m_iPresetIndex = index;
    // Must follow the combo change above, because the points copied as defaults are those the
    // preset has just set.
    std::copy(m_afPoints, m_afPoints + kFloatCount, m_afDefaultPoints);
}

// Sets the points without redrawing or emitting; comboBoxIndexChanged() does both once after the
// last point.
void HDRPositionPicker::applyPreset(int kind, int index) {
    for (int p = 0; p < kPointCount; ++p) {
        float x = 0.0f, y = 0.0f;
        CurvePresets::Point(kind, index, p, &x, &y);
        setPosition(x, y, p);
    }
}

void HDRPositionPicker::comboBoxIndexChanged(int index) {
    if (m_iMode != 3) return;
    QObject* from = sender();
    // The kind comes from the combo box that sent the signal. A direct call has no sender and
    // gives -1, in which case no preset is applied and the view is just refreshed and the change
    // reported.
    const int kind = from && from == m_pGradationComboBox ? 0 : (from && from == m_pEffectComboBox ? 1 : -1);
    if (kind >= 0) {
        // The custom entry 0 leaves the points alone and reports nothing, since no value changed.
        if (index < 1 || index > CurvePresets::kPresets) return;
        applyPreset(kind, index);
    }
    updateView();
    emit valueUpdated();
}

// Finds the combo entry that fits the current points: the first preset whose coordinates all lie
// within 0.05 of them. A preset y of 0.25 accepts 0.29 but not 0.31. Without a match the combo
// shows the custom entry 0.
void HDRPositionPicker::detectPreset() {
    if (m_iMode != 3) return;
    GUI::CComboBox* combo = presetComboBox(m_iPresetKind);
    if (!combo) return;
    int found = 0;
    for (int index = 1; index <= CurvePresets::kPresets && found == 0; ++index) {
        bool match = true;
        for (int p = 0; p < kPointCount && match; ++p) {
            float x = 0.0f, y = 0.0f;
            CurvePresets::Point(m_iPresetKind, index, p, &x, &y);
            match = std::fabs(m_afPoints[2 * p] - x) <= 0.05f && std::fabs(m_afPoints[2 * p + 1] - y) <= 0.05f;
        }
        if (match) found = index;
    }
    // Without the blocker the new index would run comboBoxIndexChanged(), which would replace
    // points that merely lie near the preset by the exact preset and emit valueUpdated.
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(found);
}

void HDRPositionPicker::horMirrorButtonClicked() {
    f32 old[12];
    // The loop reads from the opposite end of the array, so it needs a copy; in place, points 3 to
    // 5 would be built from points already overwritten.
    std::copy(m_afPoints, m_afPoints + 12, old);
    for (int i = 0; i < 6; ++i) {
        // Mirroring x reverses the order along the axis, so the points are taken from last to
        // first and rising x values stay rising. If old point 4 is (0.7, 0.9), new point 1 becomes
        // (0.3, 0.9).
        m_afPoints[2 * i] = 1.0f - old[2 * (5 - i)];
        m_afPoints[2 * i + 1] = old[2 * (5 - i) + 1];
    }
    setCurveCombosToCustom();
    updateView();
    emit valueUpdated();
}

void HDRPositionPicker::verMirrorButtonClicked() {
    // Flipping y leaves the order of the points unchanged, so this works in place: 0.2 becomes
    // 0.8.
    for (int i = 0; i < 6; ++i) m_afPoints[2 * i + 1] = 1.0f - m_afPoints[2 * i + 1];
    setCurveCombosToCustom();
    updateView();
    emit valueUpdated();
}

// Reads the keys x1, y1 to x6, y6 into local arrays first and reports how that went. A value that
// is not a finite number rejects the whole file, while a missing pair just leaves that point where
// it is.
HDRPositionPicker::ECurveFileRead HDRPositionPicker::readCurveFile(const QString& path) {
    ECurveFileRead result = eCURVE_READ;
    float values[12];
    bool present[6] = {};
    int pairs = 0;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        result = eCURVE_MISSING;
    } else {
        QSettings file(path, QSettings::IniFormat);
        if (file.status() != QSettings::NoError) result = eCURVE_DAMAGED;
        for (int n = 1; n <= 6 && result == eCURVE_READ; ++n) {
            const QString kx = QString("x%1").arg(n), ky = QString("y%1").arg(n);
            // Both keys of a pair are needed; a lone x or y is skipped. Pair n = 3 goes to
            // values[4] and values[5] and is marked in present[2].
            if (!file.contains(kx) || !file.contains(ky)) continue;
            if (!CurveValue(file.value(kx), &values[2 * n - 2]) || !CurveValue(file.value(ky), &values[2 * n - 1])) {
                result = eCURVE_DAMAGED;
                break;
            }
            present[n - 1] = true;
            ++pairs;
        }
        // A readable file without a single complete pair is not a curve, so it gets its own result
        // instead of passing as read.
        if (result == eCURVE_READ && pairs == 0) result = eCURVE_NO_KEYS;
    }
    // The points change only when the whole file could be read.
    if (result == eCURVE_READ)
        for (int i = 0; i < 6; ++i)
            if (present[i]) setPosition(values[2 * i], values[2 * i + 1], i);
    setCurveCombosToCustom();
    return result;
}

bool HDRPositionPicker::writeCurveFile(const QString& path) {
    if (path.isEmpty()) return false;
    // The settings file is replaced through a temporary file once it is complete.
    QSettings file(path, QSettings::IniFormat);
    file.setAtomicSyncRequired(true);
    for (int n = 1; n <= 6; ++n) {
        const float x = m_afPoints[2 * n - 2], y = m_afPoints[2 * n - 1];
        file.setValue(QString("x%1").arg(n), x);
        file.setValue(QString("y%1").arg(n), y);
        std::cout << "x" << n << ": " << x << " - y" << n << ": " << y << std::endl;
    }
    // sync() writes the file now. Otherwise the write would wait until later and status() could
    // not yet report that it failed.
    file.sync();
    return file.status() == QSettings::NoError;
}

void HDRPositionPicker::toClipboardButtonClicked() { writeCurveFile(curveClipboardPath()); }

void HDRPositionPicker::fromClipboardButtonClicked() {
    readCurveFile(curveClipboardPath());
    updateView();
    emit valueUpdated();
}

void HDRPositionPicker::saveButtonClicked() {
    const QString path = ChooseCurveFile(true);
    // A cancelled dialog ends here without a message.
    if (path.isEmpty()) return;
    if (!writeCurveFile(path))
        CurveFileMessage(this, QT_TRANSLATE_NOOP("HDRPositionPicker", "Kurvendatei speichern"),
                         CurveTr(QT_TRANSLATE_NOOP("HDRPositionPicker",
                                                   "Die Kurvendatei \"%1\" konnte nicht geschrieben werden."))
                             .arg(QFileInfo(path).fileName().toHtmlEscaped()));
}

void HDRPositionPicker::loadButtonClicked() {
    const QString path = ChooseCurveFile(false);
    if (path.isEmpty()) return;
    // Any result but eCURVE_READ leaves the points unchanged and leads to the same message below,
    // whether the file was missing, damaged or without keys.
    const ECurveFileRead result = readCurveFile(path);
    updateView();
    emit valueUpdated();
    if (result != eCURVE_READ)
        CurveFileMessage(this, QT_TRANSLATE_NOOP("HDRPositionPicker", "Kurvendatei einladen"),
                         CurveTr(QT_TRANSLATE_NOOP("HDRPositionPicker",
                                                   "Die Datei \"%1\" enthält keine lesbare Kurve."))
                             .arg(QFileInfo(path).fileName().toHtmlEscaped()));
}

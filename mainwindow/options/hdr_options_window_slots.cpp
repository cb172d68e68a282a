// What the options dialog does while the user works in it: the common change handler, the
// information texts of the tabs, the options that reach the engine at once, the exclusive
// buttons, the previews the engine draws, the luminance weights and the editor and path rows.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

#include "app/app_state.h"
#include "core/mp_helpers.h"
#include "core/mp_settings.h"
#include "core/mp_widget_render.h"
#include "gui/gui_buttons.h"
#include "gui/gui_common.h"
#include "gui/gui_dialogs.h"
#include "gui/gui_inputs.h"
#include "gui/gui_services.h"
#include "gui/gui_spinbox.h"
#include "gui/hdrslider.h"
#include "hdr_options_window.h"
#include "gui/gui_pixmap.h"

namespace {

using OptFileChooser = QString (*)(QWidget*, const QString&, const QString&, const QString&, bool);
// One pointer for the whole process, not one per dialog: it stays in force for every later chooser
// call until SetFileChooser is given another function or null.
OptFileChooser g_optFileChooser = nullptr;

// An empty result means the user cancelled. Both callers test for it and then leave their field as
// it was, so a replacement chooser has to report a cancel the same way.
QString OptChooseFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                      bool folder) {
    if (g_optFileChooser) return g_optFileChooser(parent, caption, start, filter, folder);
    if (folder) return QFileDialog::getExistingDirectory(parent, caption, start, QFileDialog::ShowDirsOnly);
    return QFileDialog::getOpenFileName(parent, caption, start, filter);
}

constexpr int kOptSupersampling = 0x2221;

// The characters allowed in the export prefix and suffix; every other one becomes "_".
QString OptFilterName(const QString& text) {
    static const QString allowed =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-+()_ #");
    QString result = text;
    // Characters are replaced one for one, so the result has the length of the input: "a/b.c"
    // becomes "a_b_c". anythingChanged relies on that when it puts the cursor back.
    for (QChar& c : result)
        if (!allowed.contains(c, Qt::CaseSensitive)) c = QLatin1Char('_');
    return result;
}

}  // namespace

void HDROptionsWindow::SetFileChooser(OptFileChooser chooser) { g_optFileChooser = chooser; }

void HDROptionsWindow::showWarning(const QString& text) {
    HDRMessageBox box(this, QMessageBox::Warning, QString(), text, QString(), tr("Ok"));
    box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                           : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    GUI::ExecMessageBox(box);
}

// ---- The common change handler ------------------------------------------------------------

void HDROptionsWindow::anythingChanged() {
    // Other slots of the dialog end by calling this one directly, and sender() then still names
    // the control that triggered them. It is null when no signal is being handled, hence the extra
    // test of from before each comparison.
    QObject* from = sender();
    if (from && from == m_pLanguageComboBox) showWarning(tr("Messagebox Erfordert einen Neustart des Programms."));
    // Asked only when the box has been switched off and the dialog is on screen, so filling the
    // controls while the dialog is hidden does not bring up the message.
    if (from && from == m_pAutoSafeBoxCheckBox && !m_pAutoSafeBoxCheckBox->isChecked() && isVisible())
        showWarning(tr("Das Abschalten der Sicherheitsabfragen ist gefährlich."));

    const bool shown = m_pUseOriginalPathCheckBox->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_pExportPrefixLabel, m_pExportPrefixLineEdit,
                                                      m_pExportSuffixLabel, m_pExportSuffixLineEdit,
                                                      m_pExportExampleLabel})
        w->setVisible(shown);

    for (GUI::CLineEdit* edit : {m_pExportPrefixLineEdit, m_pExportSuffixLineEdit}) {
        const QString filtered = OptFilterName(edit->text());
        // The text is written back only if the filter changed something. A filtered text passes
        // the filter unchanged, so a change signal that leads back here comes to rest after one
        // more round.
        if (filtered != edit->text()) {
            // setText moves the cursor to the end, so the position is read first and restored
            // afterwards. Otherwise a forbidden character typed in the middle of the name would
            // throw the user to its end.
            const int cursor = edit->cursorPosition();
            edit->setText(filtered);
            edit->setCursorPosition(cursor);
        }
    }
    const QString prefix = m_pExportPrefixLineEdit->text(), suffix = m_pExportSuffixLineEdit->text();
    // Each underscore comes only with a part that is not empty: prefix "A", suffix "B" and ".tif"
    // give A_Dateiname_B.tif (with the translated middle word), while two empty fields give just
    // Dateiname.tif.
    m_pExportExampleLabel->setText("-> <b>" + (prefix.isEmpty() ? QString() : prefix + "_") + tr("Dateiname") +
                                   (suffix.isEmpty() ? QString() : "_" + suffix) + exportFormat() + "</b>");

    // The name array is the master and the check box captions are copies refreshed here, so code
    // that changes a name must write the array and then call this handler.
    for (int i = 0; i < kEditorCount; ++i) m_pExternalEditorCheckBox[i]->setText(m_sExternalEditorName[i]);

    // No editor field may name this program itself. Both sides are brought to backslashes and
    // compared without regard to case, and a match anywhere in the field counts, so a path with
    // quotes or arguments around it is found too.
    QString self = QCoreApplication::applicationFilePath();
    self.replace(QLatin1Char('/'), QLatin1Char('\\'));
    bool cleared = false;
    for (GUI::CLineEdit* edit : m_pExternalEditorLineEdit) {
        QString text = edit->text();
        text.replace(QLatin1Char('/'), QLatin1Char('\\'));
        // Every string contains the empty string, so without the test of self an unknown program
        // path would clear every filled field.
        if (!self.isEmpty() && !text.isEmpty() && text.contains(self, Qt::CaseInsensitive)) {
            edit->setText(QString());
            cleared = true;
        }
    }
    // Shown after the loop, so there is one message however many fields were cleared.
    if (cleared) showWarning(tr("Unzulässiger Export exe Pfad gefunden"));

    m_pApplyButton->setEnabled(true);
}

// ---- Tabs, showing and closing ------------------------------------------------------------

QString HDROptionsWindow::tabInfoText(int index) const {
    switch (index) {
        case 0:
        case 1:
            return tr("HDROptionsWindow Programm lumora") + tr("HDROptionsWindow ToolTips") +
                   tr("HDROptionsWindow Compression") + tr("HDROptionsWindow Undo") +
                   tr("HDROptionsWindow Previewsize");
        case 2: return tr("HDROptionsWindow Berechnung lumora");
        case 3: return tr("HDROptionsWindow Fileformat");
        case 4: return tr("HDROptionsWindow Automatics");
        default: return QString();
    }
}

// With main window services the text takes a detour: it is put into the information dock and read
// back from there as HTML, so both show the same. Without services the tab's text goes straight to
// the dialog's browser. An index outside 0..4 leaves the dock as it is.
void HDROptionsWindow::tabChanged(int index) {
    GUI::IMainWindowServices* services = GUI::MainWindowServices();
    if (index >= 0 && index <= 4 && services) services->SetInfoDockText(tabInfoText(index));
    if (infoBrowser()) infoBrowser()->setHtml(services ? services->InfoDockHtml() : tabInfoText(index));
}

void HDROptionsWindow::showEvent(QShowEvent* event) {
    m_bApplied = false;
    GUI::IMainWindowServices* services = GUI::MainWindowServices();
    // Must be taken before tabChanged below replaces the dock's text, because done() puts this
    // copy back.
    if (services) m_sSavedInfoText = services->InfoDockHtml();
    // QTabWidget reports a change only when the index really changes. If page 0 is already
    // current, setCurrentIndex(0) would stay silent and the help text would not be refreshed,
    // hence the direct call.
    if (m_pTabWidget->currentIndex() == 0)
        tabChanged(0);
    else
        m_pTabWidget->setCurrentIndex(0);
    // Filling the controls may have run anythingChanged and enabled the button; each showing
    // starts with nothing to apply.
    m_pApplyButton->setEnabled(false);
    HDRInfoDialog::showEvent(event);
    // The base showed the dock's text; the dialog's help shows the tab's.
    if (infoBrowser()) infoBrowser()->setHtml(services ? services->InfoDockHtml() : tabInfoText(0));
}

// QDialog's accept and reject both end in done, so restoring the dock here covers confirming as
// well as cancelling.
void HDROptionsWindow::done(int r) {
    if (GUI::IMainWindowServices* services = GUI::MainWindowServices()) services->SetInfoDockText(m_sSavedInfoText);
    HDRInfoDialog::done(r);
}

// ---- Options that reach the engine at once ------------------------------------------------

void HDROptionsWindow::CompressionLevelChanged() {
    // The cast cuts off the fraction: a slider value of 0.5 gives 2.5 and so level 2, and level 5
    // is reached only at the full value 1.0.
    MP_UI_SetCompressionLevel(int(m_pCompressionSlider->GetRelValue() * 5.0f));
    anythingChanged();
}

void HDROptionsWindow::UndoSaveChanged() {
    MP_UI_SetUndoSave(m_pUndoSaveCheckBox->isChecked() ? 1 : 0);
    anythingChanged();
}

void HDROptionsWindow::TM3dChanged() {
    // Truncated like the compression level: 0.5 gives 10 iterations, 0.99 gives 19, and 20 needs
    // the full value 1.0.
    MP_UI_SetTM3dIterations(int(m_pTM3dRSlider->GetRelValue() * 20.0f));
    anythingChanged();
}

void HDROptionsWindow::luminanceAutoPerPixelCheckBoxClicked() {
    MP_UI_SetSupersampling(m_pLuminancePerPixelCheckBox->isChecked() ? kOptSupersampling : 0);
    anythingChanged();
}

// ---- Exclusive buttons --------------------------------------------------------------------

void HDROptionsWindow::previewSizeClicked() {
    QObject* from = sender();
    // Only the other button is released; the clicked one keeps the state the click gave it. Both
    // can therefore be off, and that is the state in which the spin box is enabled and its value
    // counts.
    if (from == m_pPreviewSize1to1Button) m_pPreviewSizeFastButton->setChecked(false);
    if (from == m_pPreviewSizeFastButton) m_pPreviewSize1to1Button->setChecked(false);
    m_pPreviewSizeSpinBox->setEnabled(!m_pPreviewSize1to1Button->isChecked() &&
                                      !m_pPreviewSizeFastButton->isChecked());
    anythingChanged();
}

void HDROptionsWindow::sampleRateClicked() {
    QObject* from = sender();
    // The clicked button is set to checked even if the click had just switched it off, so a click
    // cannot leave the row without a selection.
    for (int i = 0; i < kSampleRateCount; ++i) m_pSampleRateButton[i]->setChecked(m_pSampleRateButton[i] == from);
    if (from == m_pSampleRateButton[4]) showWarning(tr("Achtung: Abtastdichte Stufe 5"));
    if (from == m_pSampleRateButton[5]) showWarning(tr("Achtung: Abtastdichte Stufe 6"));
    anythingChanged();
}

// ---- Previews -----------------------------------------------------------------------------

void HDROptionsWindow::setPixmapFromBuffer(QLabel* label, const uint32_t* pixels, int width, int height) {
    // QImage only wraps the pixels and does not copy them, so the caller's buffer must stay alive
    // while the image is in use. The rows are expected without gaps, width * 4 bytes each.
    const QImage image(reinterpret_cast<const uchar*>(pixels), width, height, width * 4, QImage::Format_ARGB32);
    const ThreadSafePixmap pixmap(&image);
    label->setPixmap(pixmap.pixmap());
}

void HDROptionsWindow::qualityChanged() {
    // The pattern is drawn at 0.4 to 0.95 of the label's size, depending on the quality slider: at
    // 0.5 the factor is 0.675, and a label 100 pixels wide gets a pattern of 67. The exponent e
    // runs the other way, from 7 at slider value 0 down to 0 at 1.
    const float s = m_pQualitySlider->GetRelValue() * 0.55f + 0.4f;
    const float e = (1.0f - m_pSuperquadricSlider->GetRelValue()) * 7.0f;
    const int W = m_pQualityLabel->width(), H = m_pQualityLabel->height();
    const int w = MP_ClampI(int(float(W) * s), 5, W), h = MP_ClampI(int(float(H) * s), 5, H);
    if (w > 0 && h > 0) {
        std::unique_ptr<uint32_t[]> buffer(new uint32_t[size_t(w) * size_t(h)]());
        MP_UI_RenderQualityPattern(buffer.get(), w, h, w, e);
        setPixmapFromBuffer(m_pQualityLabel, buffer.get(), w, h);
    }
    anythingChanged();
}

void HDROptionsWindow::optimizeChanged() {
    // A higher slider value gives a smaller g: 4.0 at 0, 2.125 at 0.5 and 0.25 at 1.
    const float g = (1.0f - m_pOptimizeSlider->GetRelValue()) * 3.75f + 0.25f;
    const int w = m_pOptimizeLabel->width(), h = m_pOptimizeLabel->height();
    if (w > 0 && h > 0) {
        std::unique_ptr<uint32_t[]> buffer(new uint32_t[size_t(w) * size_t(h)]());
        MP_UI_RenderOptimizePattern(buffer.get(), w, h, w, g);
        setPixmapFromBuffer(m_pOptimizeLabel, buffer.get(), w, h);
    }
    anythingChanged();
}

void HDROptionsWindow::luminanceUpdated() {
    const int w = m_pLuminanceColorLabel->width(), h = m_pLuminanceColorLabel->height();
    if (w > 0 && h > 0) {
        // The colour pattern does not depend on the weights, so it is drawn once, at the first
        // call where the label has a size, and kept in the member. It comes from new[] and must be
        // released with delete[]. The grey version depends on the sliders and is drawn anew at
        // every call.
        if (!m_pLuminanceColorPattern) {
            m_pLuminanceColorPattern = new uint32_t[size_t(w) * size_t(h)]();
            MP_UI_RenderLuminancePattern(m_pLuminanceColorPattern, w, h, w);
            setPixmapFromBuffer(m_pLuminanceColorLabel, m_pLuminanceColorPattern, w, h);
        }
        std::unique_ptr<uint32_t[]> grey(new uint32_t[size_t(w) * size_t(h)]());
        MP_UI_RenderLuminanceGreyPattern(grey.get(), w, h, w, m_pLuminanceRSlider->GetRelValue(),
                                         m_pLuminanceGSlider->GetRelValue(), m_pLuminanceBSlider->GetRelValue());
        setPixmapFromBuffer(m_pLuminanceGrayLabel, grey.get(), w, h);
    }
    anythingChanged();
}

// ---- Luminance weights --------------------------------------------------------------------

void HDROptionsWindow::luminancePresetSelected() {
    // Entry 0 stands for weights set by hand; luminanceSliderUpdated selects it while a slider is
    // moved. Returning here keeps that selection from overwriting the sliders. The test also
    // covers -1, no selection.
    if (m_pLuminancePresetsComboBox->currentIndex() <= 0) return;
    float r = 0.0f, g = 0.0f, b = 0.0f;
    MP_GetLuminanceWeightsPreset(m_pLuminancePresetsComboBox->currentData().toInt(), &r, &g, &b);
    m_pLuminanceRSlider->SetRelValue(r);
    m_pLuminanceGSlider->SetRelValue(g);
    m_pLuminanceBSlider->SetRelValue(b);
    luminanceUpdated();
}

// Keeps the three weights at a sum of 1: the moved slider s keeps its value, and the other two
// share the rest in their previous proportion. With R, G, B at 0.2, 0.6, 0.2 and R moved to 0.6,
// the rest is 0.4, the shares are 0.75 and 0.25, and G and B become 0.3 and 0.1. It works only as
// a slot, since s is taken from sender().
void HDROptionsWindow::luminanceSliderUpdated() {
    HDRSlider* s = qobject_cast<HDRSlider*>(sender());
    if (s != m_pLuminanceRSlider && s != m_pLuminanceGSlider && s != m_pLuminanceBSlider) return;
    HDRSlider* a = s == m_pLuminanceRSlider ? m_pLuminanceGSlider : m_pLuminanceRSlider;
    HDRSlider* b = s == m_pLuminanceBSlider ? m_pLuminanceGSlider : m_pLuminanceBSlider;
    m_pLuminancePresetsComboBox->setCurrentIndex(0);
    const float rest = 1.0f - s->GetRelValue();
    const float sum = a->GetRelValue() + b->GetRelValue();
    float fa = 0.5f, fb = 0.5f;
    // With both other sliders near zero there is no usable proportion and the division could be by
    // zero, so the rest is split in halves.
    if (sum > 0.01f) {
        fa = a->GetRelValue() / sum;
        fb = b->GetRelValue() / sum;
    }
    a->SetRelValue(fa * rest);
    b->SetRelValue(fb * rest);
    // Computed from the values read back from the other two sliders, so that s takes up any
    // difference between what was set and what they hold.
    s->SetRelValue(1.0f - (a->GetRelValue() + b->GetRelValue()));
    luminanceUpdated();
}

void HDROptionsWindow::luminanceAutoCheckBoxClicked() {
    if (!m_pLuminanceAutoCheckBox->isChecked()) {
        // setChecked emits no clicked signal, so the engine's supersampling word is set to 0 here
        // as well.
        m_pLuminancePerPixelCheckBox->setChecked(false);
        MP_UI_SetSupersampling(0);
    }
    // This has to come before publishProgramOptions: switching the automatic on selects a preset
    // and moves the sliders, and the published copies should hold those weights.
    updateLuminanceControls();
    publishProgramOptions();
    anythingChanged();
}

// Brings the luminance controls in line with the automatic box. When it is on, preset entry 1 is
// forced and the manual controls are locked; per-pixel mode is available only then. Forcing the
// preset runs through luminanceUpdated to anythingChanged, so calling this can enable the apply
// button.
void HDROptionsWindow::updateLuminanceControls() {
    const bool sca = m_pLuminanceAutoCheckBox->isChecked();
    if (sca) {
        m_pLuminancePresetsComboBox->setCurrentIndex(1);
        luminancePresetSelected();
    }
    m_pLuminancePerPixelCheckBox->setEnabled(sca);
    m_pLuminancePresetsComboBox->setEnabled(!sca);
    for (HDRSlider* slider : {m_pLuminanceRSlider, m_pLuminanceGSlider, m_pLuminanceBSlider})
        slider->SetEnabledSilent(!sca);
    m_pLuminanceColorLabel->setEnabled(!sca);
    m_pLuminanceGrayLabel->setEnabled(!sca);
}

void HDROptionsWindow::selectCurrentLanguage() {
    CAppState* state = AppStateSingleton();
    if (!state) return;
    for (int i = 0; i < m_pLanguageComboBox->count(); ++i)
        if (m_pLanguageComboBox->itemData(i).toString() == state->m_sLocale) {
            // Without blocking, selecting the entry could reach anythingChanged and show the
            // restart message although the user changed nothing. The earlier blocking state is
            // restored rather than simply cleared, so a caller's own blocking stays in force. A
            // locale without an entry leaves the selection alone.
            const bool blocked = m_pLanguageComboBox->blockSignals(true);
            m_pLanguageComboBox->setCurrentIndex(i);
            m_pLanguageComboBox->blockSignals(blocked);
            return;
        }
}

// ---- Default folders and external editors -------------------------------------------------

void HDROptionsWindow::selectPathClicked() {
    int row = 0;
    for (int i = 0; i < kPathCount; ++i)
        if (sender() == m_pPathButton[i]) row = i;
    const QString folder = OptChooseFile(this, tr("Pfad auswählen"), m_pPathLineEdit[row]->text(), QString(), true);
    // A cancelled choice keeps the folder already entered.
    if (!folder.isEmpty()) m_pPathLineEdit[row]->setText(folder);
}

void HDROptionsWindow::selectExternalCheckboxClicked() {
    int k = 0;
    for (int i = 0; i < kEditorCount; ++i)
        if (sender() == m_pExternalEditorCheckBox[i]) k = i;
    for (int i = 0; i < kEditorCount; ++i)
        if (i != k) m_pExternalEditorCheckBox[i]->setChecked(false);
    m_iCurrentExternalEditor = k;
    // One editor is always left checked. Unchecking the current one, say editor 3, falls back to
    // editor 0, and unchecking editor 0 itself just checks it again.
    if (!m_pExternalEditorCheckBox[k]->isChecked()) {
        m_pExternalEditorCheckBox[0]->setChecked(true);
        m_iCurrentExternalEditor = 0;
    }
    anythingChanged();
}

void HDROptionsWindow::selectRenameExternalClicked() {
    int k = -1;
    for (int i = 0; i < kEditorCount; ++i)
        if (sender() == m_pExternalEditorRenameButton[i]) k = i;
    // Unlike the path row, there is no default row here: a call that does not come from a rename
    // button does nothing.
    if (k < 0) return;
    HDRInputDialog dialog(this, tr("Exportfeld umbenennen"), tr("Vergeben Sie einen Namen:"),
                          m_pExternalEditorCheckBox[k]->text(), tr("OK"), tr("Abbrechen"));
    dialog.setStyleSheet(GUI::IsLargeScreen()
                             ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px} QLineEdit{min-height: 30px};")
                             : QStringLiteral("QPushButton{min-width:80px; min-height: 25px} QLineEdit{min-height: 22px};"));
    if (dialog.exec() != QDialog::Accepted) return;
    m_sExternalEditorName[k] = dialog.textValue();
    // Runs before the signal so that the check box already shows the new name when receivers read
    // the controls.
    anythingChanged();
    emit editorNamesChanged();
}

void HDROptionsWindow::selectExternalClicked() {
    int k = -1;
    for (int i = 0; i < kEditorCount; ++i)
        if (sender() && sender() == m_pExternalEditorButton[i]) k = i;
    // Called without one of the row buttons as sender, the choice goes to the checked editor (the
    // last one, if several are checked), or to the current one if none is checked.
    if (k < 0) {
        k = m_iCurrentExternalEditor;
        for (int i = 0; i < kEditorCount; ++i)
            if (m_pExternalEditorCheckBox[i]->isChecked()) k = i;
    }
#ifdef Q_OS_WIN
    const QString filter = QStringLiteral("EXE (*.exe)");
#else
    // Programs here carry no ending: every file is offered; the accessor takes executable files only.
    const QString filter;
#endif
    const QString path = OptChooseFile(this, tr("Programm auswählen"), m_pExternalEditorLineEdit[k]->text(), filter, false);
    // Qt's file dialogs return forward slashes; the field shows the path with the platform's own
    // separators.
    if (!path.isEmpty()) m_pExternalEditorLineEdit[k]->setText(QDir::toNativeSeparators(path));
}

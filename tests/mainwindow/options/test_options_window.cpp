// The options window as the program's store of options: "options.ini" written at the first
// start, every control carried through the file into a fresh window, damaged and hand-edited
// files, the engine values of applying, OK and Cancel, the accessors other code reads, the
// editor rows, and a result sent through the options (prefix, suffix, time stamp, editor).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHelpEvent>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>

#include "../../app/virtual_display.h"
#include "app/progress.h"
#include "core/mp_settings.h"
#include "gui/gui_buttons.h"
#include "gui/gui_dialogs.h"
#include "gui/gui_inputs.h"
#include "gui/gui_services.h"
#include "gui/gui_spinbox.h"
#include "gui/hdrslider.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/texture_library.h"
#include "mainwindow/options/hdr_options_window.h"
#include "series/series_options.h"
#include "mainwindow/resultwriterhost.h"
#include "mainwindow_test_env.h"
#include "series/exposure_series.h"

using namespace MainWindowTest;

namespace {

// Counts the tool-tip events that reach it.
struct SOptToolTipCounter : QObject {
    int count = 0;
    // The count rises when a tip is delivered, not when it is sent: QCoreApplication::sendEvent
    // runs the application's event filters first, so a tip swallowed there leaves the count
    // unchanged.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ToolTip) ++count;
        return QObject::event(e);
    }
};

QString OptIniPath() { return SettingsFolder() + "options.ini"; }

// Every message box text shown while the object lives; the boxes are answered at once.
struct SOptMessages {
    // The runner captures nothing and finds the list through a static pointer that each
    // constructor points at its own list. With two objects alive the newer one would collect every
    // text, so keep one at a time.
    SOptMessages() {
        static QStringList* s_list = nullptr;
        s_list = &texts;
        GUI::SetMessageBoxRunner([](QMessageBox& box) { s_list->append(box.text()); });
    }
    // The destructor body runs before the members are destroyed, so the runner is gone before the
    // list it appends to.
    ~SOptMessages() { GUI::SetMessageBoxRunner(nullptr); }
    QStringList texts;
};

// The message collector is a member and so exists before SetUp runs; boxes raised while a test
// builds its window are caught too and cannot block the run.
class OptionsWindowTest : public ::testing::Test {
protected:
    // The calculation mode belongs to the engine and outlives a window, so the mode found here is
    // remembered and 0 is set as a common starting point. The folder is created again so that the
    // tests can put their own ini file there.
    void SetUp() override {
        ClearSettingsFolder();
        QDir().mkpath(SettingsFolder());
        m_iForceMode = MP_UI_GetCalcForceMode();
        MP_UI_SetCalcForceMode(0);
    }
    // The file chooser and the calculation mode are shared by the whole process. Without this step
    // a chooser set by one test would still answer in the next.
    void TearDown() override {
        HDROptionsWindow::SetFileChooser(nullptr);
        MP_UI_SetCalcForceMode(m_iForceMode);
    }
    // The window has no parent, so the returned pointer is its sole owner. Building it is enough
    // to read the ini file, apply the values and write the file, which is why many tests call
    // nothing else.
    static std::unique_ptr<HDROptionsWindow> NewOptions() { return std::make_unique<HDROptionsWindow>(nullptr); }
    // QSettings can be neither copied nor moved; returning it by value works because the object is
    // built directly in the caller's place (C++17).
    static QSettings Ini() { return QSettings(OptIniPath(), QSettings::IniFormat); }

    SOptMessages m_Messages;
    int m_iForceMode = 0;
};

// One control of the table: a value that differs from its default, put in and read out.
struct SOptControl {
    // Used in failure messages only. Several rows share a name, such as "paths" or "automatics
    // box", so the messages also print the row index.
    const char* name;
    // The check box rows flip the present state, so calling a setter twice would bring the old
    // value back. Each test run calls it once per window.
    std::function<void(HDROptionsWindow&)> set;
    // Controls of different kinds are compared through one QVariant; rows that cover several
    // controls join their states into one string.
    std::function<QVariant(const HDROptionsWindow&)> get;
};

// The setters run in table order on the same window, so a row may meet a state that an earlier row
// has changed. A new row needs a value that differs from the default, or the round trip proves
// nothing for it.
std::vector<SOptControl> OptControlTable() {
    std::vector<SOptControl> table;
    // The helper itself works on the local table by reference, but the stored functions copy the
    // member pointer and the value. They stay valid after the table has been returned.
    const auto text = [&](const char* name, GUI::CLineEdit* HDROptionsWindow::*edit, const QString& value) {
        table.push_back({name, [=](HDROptionsWindow& w) { (w.*edit)->setText(value); },
                         [=](const HDROptionsWindow& w) { return QVariant((w.*edit)->text()); }});
    };
    // Flipping needs no knowledge of the default: the result differs from it whether the box
    // starts on or off.
    const auto check = [&](const char* name, QCheckBox* HDROptionsWindow::*box) {
        table.push_back({name, [=](HDROptionsWindow& w) { (w.*box)->setChecked(!(w.*box)->isChecked()); },
                         [=](const HDROptionsWindow& w) { return QVariant((w.*box)->isChecked()); }});
    };
    const auto combo = [&](const char* name, GUI::CComboBox* HDROptionsWindow::*box, int index) {
        table.push_back({name, [=](HDROptionsWindow& w) { (w.*box)->setCurrentIndex(index); },
                         [=](const HDROptionsWindow& w) { return QVariant((w.*box)->currentIndex()); }});
    };
    // The value is a slider position, while the file holds the relative place in the slider's
    // range. Position 4 of the compression slider, which runs from 0 to 5, is stored as 0.8.
    const auto slider = [&](const char* name, HDRSlider* HDROptionsWindow::*s, int value) {
        table.push_back({name, [=](HDROptionsWindow& w) { (w.*s)->SetValue(value); },
                         [=](const HDROptionsWindow& w) { return QVariant((w.*s)->GetValue()); }});
    };
    const auto spin = [&](const char* name, GUI::CDoubleSpinBox* HDROptionsWindow::*box, double value) {
        table.push_back({name, [=](HDROptionsWindow& w) { (w.*box)->setValue(value); },
                         [=](const HDROptionsWindow& w) { return QVariant((w.*box)->value()); }});
    };
    // The index is captured by value, so each row keeps its own path field. Row 3 carries "/p/3
    // x", which also takes a blank through the ini file.
    for (int i = 0; i < HDROptionsWindow::kPathCount; ++i)
        table.push_back({"paths", [=](HDROptionsWindow& w) { w.m_pPathLineEdit[i]->setText(QString("/p/%1 x").arg(i)); },
                         [=](const HDROptionsWindow& w) { return QVariant(w.m_pPathLineEdit[i]->text()); }});
    check("external/useoriginalpath", &HDROptionsWindow::m_pUseOriginalPathCheckBox);
    combo("external/saveformat", &HDROptionsWindow::m_pExportFormatComboBox, 1);
    for (int i = 0; i < HDROptionsWindow::kEditorCount; ++i) {
        // These paths need no program behind them. The field keeps the text as it is; whether it
        // can be started is asked later by externalEditorPath.
        table.push_back({"editor path",
                         [=](HDROptionsWindow& w) { w.m_pExternalEditorLineEdit[i]->setText(QString("/bin/e%1").arg(i)); },
                         [=](const HDROptionsWindow& w) { return QVariant(w.m_pExternalEditorLineEdit[i]->text()); }});
        // The name is a plain member without an input field, so it is assigned directly. This also
        // reaches rows 1 to 3, whose rename buttons are disabled.
        table.push_back({"editor name", [=](HDROptionsWindow& w) { w.m_sExternalEditorName[i] = QString("Ed %1").arg(i); },
                         [=](const HDROptionsWindow& w) { return QVariant(w.m_sExternalEditorName[i]); }});
    }
    table.push_back({"external/index", [](HDROptionsWindow& w) { w.setCurrentExternalEditor(7); },
                     [](const HDROptionsWindow& w) {
                         // Number and box state are read together, so a current editor whose box
                         // is not ticked shows up as a difference: "0 0" by default, "7 1" after
                         // the change.
                         return QVariant(QString("%1 %2").arg(w.m_iCurrentExternalEditor).arg(
                             w.m_pExternalEditorCheckBox[7]->isChecked()));
                     }});
    text("external/exportprefix", &HDROptionsWindow::m_pExportPrefixLineEdit, "Pre (1)");
    text("external/exportsuffix", &HDROptionsWindow::m_pExportSuffixLineEdit, "web");
    spin("gamma/value", &HDROptionsWindow::m_pGammaSpinBox, 1.8);
    check("gamma/view", &HDROptionsWindow::m_pGammaViewCheckBox);
    slider("compression/level", &HDROptionsWindow::m_pCompressionSlider, 4);
    check("compression/multithreadcompression", &HDROptionsWindow::m_pMultithreadCompressionCheckBox);
    check("compression/undosave", &HDROptionsWindow::m_pUndoSaveCheckBox);
    combo("compression/undoamountindex", &HDROptionsWindow::m_pUndoMaxAmount, 2);
    spin("previewsize/value", &HDROptionsWindow::m_pPreviewSizeSpinBox, 2.5);
    // A click is used instead of setChecked because it also emits clicked, as a user's press does,
    // and the spin box has to follow the button.
    table.push_back({"previewsize/mode", [](HDROptionsWindow& w) { w.m_pPreviewSizeFastButton->click(); },
                     [](const HDROptionsWindow& w) {
                         // The default reads "0 0 1", no button down and the megapixels editable.
                         // After the click it reads "0 1 0", the fast button down and the spin box
                         // locked.
                         return QVariant(QString("%1 %2 %3").arg(w.m_pPreviewSize1to1Button->isChecked())
                                             .arg(w.m_pPreviewSizeFastButton->isChecked())
                                             .arg(w.m_pPreviewSizeSpinBox->isEnabled()));
                     }});
    check("ToolTips/enabled", &HDROptionsWindow::m_pToolTipsCheckBox);
    combo("ProgressBar", &HDROptionsWindow::m_pProgressBarComboBox, 1);
    slider("quality/quality", &HDROptionsWindow::m_pQualitySlider, 150);
    slider("quality/kernelexp", &HDROptionsWindow::m_pSuperquadricSlider, 20);
    table.push_back({"quality/samplerate", [](HDROptionsWindow& w) { w.m_pSampleRateButton[3]->click(); },
                     [](const HDROptionsWindow& w) {
                         QString s;
                         // One digit per button makes a second pressed button visible as well. The
                         // default rate 0.65 reads "010000", and the click on button 3 gives
                         // "000100".
                         for (QPushButton* b : w.m_pSampleRateButton) s += b->isChecked() ? "1" : "0";
                         return QVariant(s);
                     }});
    table.push_back({"luminance", [](HDROptionsWindow& w) {
                         // The order matters: the weights have to be released before the preset is
                         // chosen, since the automatic mode holds its own preset, index 1.
                         w.m_pLuminanceAutoCheckBox->click();  // off: the weights are free
                         w.m_pLuminancePresetsComboBox->setCurrentIndex(3);  // HDTV
                     },
                     [](const HDROptionsWindow& w) {
                         // The sliders are read along with the preset, because choosing a preset
                         // moves them; the preset and its weights have to come back from the file
                         // together.
                         return QVariant(QString("%1 %2 %3 %4 %5").arg(w.m_pLuminanceAutoCheckBox->isChecked())
                                             .arg(w.m_pLuminancePresetsComboBox->currentIndex())
                                             .arg(w.m_pLuminanceRSlider->GetValue())
                                             .arg(w.m_pLuminanceGSlider->GetValue())
                                             .arg(w.m_pLuminanceBSlider->GetValue()));
                     }});
    combo("mask/vrmode", &HDROptionsWindow::m_pVRMaskComboBox, 1);
    // The JPG slider runs from 10 to 100, so position 61 is stored as 51/90 and the default 95 as
    // 85/90.
    slider("fileformat jpg quality", &HDROptionsWindow::m_pFFjpgQualitySlider, 61);
    check("fileformat progressive", &HDROptionsWindow::m_pFFjpgProgressiveCheckBox);
    check("fileformat optimize", &HDROptionsWindow::m_pFFjpgOptimizeCheckBox);
    combo("fileformat tif", &HDROptionsWindow::m_pFFtifCompressionComboBox, 3);
    combo("fileformat png", &HDROptionsWindow::m_pFFpngCompressionComboBox, 0);
    check("fileformat interlace", &HDROptionsWindow::m_pFFpngInterlaceCheckBox);
    combo("automatics first image", &HDROptionsWindow::m_pAutoFirstImageComboBox, 0);
    // All these boxes go through the same flip and share one name; the row index in a failure
    // message tells which box it was.
    for (QCheckBox* HDROptionsWindow::*box :
         {&HDROptionsWindow::m_pResetPPOptimizerCheckBox, &HDROptionsWindow::m_pResetGrainEngineCheckBox,
          &HDROptionsWindow::m_pResetVirtualDetailCheckBox, &HDROptionsWindow::m_pAutoSafeBoxCheckBox,
          &HDROptionsWindow::m_pAutoInfoBoxCheckBox, &HDROptionsWindow::m_pAutoUndoRAWCheckBox,
          &HDROptionsWindow::m_pAutoUndoHDRpaintCheckBox, &HDROptionsWindow::m_pAutoUndoStencilCheckBox,
          &HDROptionsWindow::m_pAutoUndoSelectivePaintCheckBox, &HDROptionsWindow::m_pAutoUndoColorModuleCheckBox,
          &HDROptionsWindow::m_pAutoRawDevOnImportCheckBox, &HDROptionsWindow::m_pAutoSaveImagePreviewModeCheckBox,
          &HDROptionsWindow::m_pAutoSaveImageCropWindowCheckBox, &HDROptionsWindow::m_pBatchRecsursiveCheckBox,
          &HDROptionsWindow::m_pBatchAutoLoadCheckBox, &HDROptionsWindow::m_pBatchAutoAddExtensionCheckBox,
          &HDROptionsWindow::m_pVideoSettingsResetCheckBox, &HDROptionsWindow::m_pVideoTimelineReducedCheckBox})
        check("automatics box", box);
    return table;
}

// An executable script that writes each argument it was started with on a line of its own.
QString OptRecordingEditor(const QString& folder, const QString& record) {
    // The blank in the file name makes sure that the editor path is started as one program and not
    // split into a program and an argument.
    const QString script = folder + "/bin/record editor";
    QDir().mkpath(folder + "/bin");
    QFile file(script);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in
    // a function that returns a QString.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The arguments go into a side file first, which is then renamed to the record. OptWaitForFile
    // looks for mere existence, so the record must not appear before its content is complete.
    file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.part\"\nmv \"$0.part\" \"" +
               QFile::encodeName(record) + "\"\n");
    // Closing writes the buffered text out, and Linux refuses to execute a file that is still open
    // for writing.
    file.close();
    // The executable bit is what externalEditorPath asks for; without it the row would count as
    // having no program.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

// Polls every 20 ms for up to 10 seconds. On a timeout the result is empty, so the caller's
// comparison fails instead of the run hanging. No event loop runs meanwhile, which is fine because
// the writer is another process.
QByteArray OptWaitForFile(const QString& path) {
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(path) && timer.elapsed() < 10000) QThread::msleep(20);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST_F(OptionsWindowTest, TheFirstStartWritesAllKeysWithTheirDefaults) {
    // Guards the precondition: with a file left over, the checks below would test reading instead
    // of the first writing.
    ASSERT_FALSE(QFile::exists(OptIniPath()));
    auto window = NewOptions();
    ASSERT_TRUE(QFile::exists(OptIniPath()));
    QSettings ini = Ini();
    // The number of keys is part of the expectation here and in three other tests. Adding or
    // dropping an option means changing 81 in all of them; the list printed on failure shows which
    // key it is.
    EXPECT_EQ(ini.allKeys().size(), 81) << ini.allKeys().join(' ').toStdString();
    struct SExpect {
        const char* key;
        QVariant value;
    };
    const SExpect expected[] = {
        {"paths/projects", ""},
        {"external/useoriginalpath", true},
        {"external/saveformat", 2},
        {"external/editorname", "Bildbearbeiter"},
        {"external/editorname_cs6", "Bildbearbeiter CS6"},
        {"external/editorname_lr4", "Bildbearbeiter LR4"},
        {"external/editorname_ele11", "Bildbearbeiter ELE11"},
        {"external/editorname5", "---"},
        {"external/editorname12", "---"},
        {"external/index", 0},
        {"external/exportprefix", ""},
        {"external/exportsuffix", "LUMORA"},
        {"gamma/view", false},
        {"OpenCL/activated", 2},
        {"compression/multithreadcompression", true},
        {"compression/undosave", true},
        {"compression/undoamountindex", 5},
        {"previewsize/mode", 0},
        {"ToolTips/enabled", 2},
        {"ProgressBar/m_pProgressBarComboBox", 3},
        {"luminance/auto", true},
        {"luminance/perpixel", false},
        {"luminance/preset", 1},
        {"mask/vrmode", 0},
        {"fileformat/m_pFFtifCompressionComboBox", 0},
        {"fileformat/m_pFFpngCompressionComboBox", 2},
        {"automatics/m_pAutoFirstImageComboBox", 1},
        {"automatics/m_pResetPPOptimizerCheckBox", false},
        {"automatics/m_pAutoSafeBoxCheckBox", true},
        {"automatics/m_pBatchRecsursiveCheckBox", false},
        {"automatics/m_pBatchAutoAddExtensionCheckBox", true},
        {"automatics/m_pVideoTimelineReducedCheckBox", false},
    };
    // Both sides are compared as text, because an ini file holds text: the expected bool true
    // matches a stored "true", and the number 2 a stored "2".
    for (const SExpect& e : expected)
        EXPECT_EQ(ini.value(e.key).toString(), e.value.toString()) << e.key;
    struct SFloat {
        const char* key;
        double value;
    };
    // Sliders are stored as their relative place between the ends. Quality 100 of 1 to 200 gives
    // 99/199, the exponent slider at 50 of 1 to 100 gives 49/99, compression 1 of 0 to 5 gives
    // 0.2.
    const SFloat floats[] = {{"gamma/value", 2.2},
                             {"compression/level", 0.2},
                             {"previewsize/value", 1.0},
                             {"quality/quality", 99.0 / 199.0},
                             {"quality/kernelexp", 49.0 / 99.0},
                             {"quality/samplerate", 0.65},
                             {"luminance/r", 1.0 / 3.0},
                             {"luminance/g", 1.0 / 3.0},
                             {"luminance/b", 1.0 / 3.0},
                             {"fileformat/m_pFFjpgQualitySlider", 85.0 / 90.0}};
    // A tolerance is needed, since values such as one third have no exact binary form and pass
    // through the text of the file.
    for (const SFloat& f : floats) EXPECT_NEAR(ini.value(f.key).toDouble(), f.value, 1e-5) << f.key;
    // The controls and the engine after the start-up applies.
    EXPECT_EQ(window->m_pCompressionSlider->GetValue(), 1);
    EXPECT_EQ(window->m_pQualitySlider->GetValue(), 100);
    EXPECT_EQ(window->m_pFFjpgQualitySlider->GetValue(), 95);
    EXPECT_NEAR(MP_UI_GetUnitKernelMultiplier(), 0.5003f, 1e-4);
    // The exponent falls from 7 to 0 along the slider. Position 50 lies 49/99 along it, and 7
    // times the remaining 50/99 is 3.5354.
    EXPECT_NEAR(MP_UI_GetKernelExponent(), 3.5354f, 1e-4);
    EXPECT_FLOAT_EQ(MP_UI_GetSampleRate(), 0.65f);
    EXPECT_EQ(MP_UI_GetCompressionLevel(), 1);
    EXPECT_EQ(MP_UI_GetCalcForceMode(), 0);
    EXPECT_FLOAT_EQ(MP_UI_GetGamma(), 2.2f);
    // Box 3 shows the name stored under "editorname_ele11", so the keys with special endings have
    // to stay in step with the row numbers.
    EXPECT_EQ(window->m_pExternalEditorCheckBox[3]->text(), "Bildbearbeiter ELE11");
    // Building the window publishes it in this global pointer, through which the rest of the
    // program reaches the options. It is null again once the window is destroyed.
    EXPECT_EQ(g_pOptionsWindow, window.get());
    EXPECT_TRUE(m_Messages.texts.isEmpty()) << m_Messages.texts.join('|').toStdString();
}

TEST_F(OptionsWindowTest, EveryControlGoesThroughTheFileIntoAFreshWindow) {
    const std::vector<SOptControl> table = OptControlTable();
    std::vector<QVariant> defaults, changed;
    {
        // The first window lives in its own block and is gone before the second is built, so the
        // values can reach the fresh window through nothing but the file and the engine.
        auto window = NewOptions();
        // All defaults are read before the first setter runs, because setters touch each other's
        // controls; the luminance preset, for example, moves three sliders.
        for (const SOptControl& c : table) defaults.push_back(c.get(*window));
        for (const SOptControl& c : table) c.set(*window);
        window->applyClicked();
        // The expected values are read back after applying, not taken from the table, so rounding
        // by a control or a correction while applying is already included.
        for (const SOptControl& c : table) changed.push_back(c.get(*window));
    }
    auto fresh = NewOptions();
    for (size_t i = 0; i < table.size(); ++i) {
        // Checks the table itself: a row that sets the default would pass the comparison below
        // even if its key were never written.
        EXPECT_NE(changed[i], defaults[i]) << table[i].name << " " << i << " (the table must change it)";
        EXPECT_EQ(table[i].get(*fresh), changed[i]) << table[i].name << " " << i;
    }
    EXPECT_EQ(Ini().allKeys().size(), 81);
    // The compression level 4 and the samples reach the engine.
    EXPECT_EQ(MP_UI_GetCompressionLevel(), 4);
    // Button 3 stands for the rate 1.7, and the fast preview button for mode 2 on the next line.
    EXPECT_FLOAT_EQ(MP_UI_GetSampleRate(), 1.7f);
    EXPECT_EQ(MP_UI_GetPreviewSizeMode(), 2);
    EXPECT_FLOAT_EQ(MP_UI_GetGamma(), 1.8f);
}

TEST_F(OptionsWindowTest, DamagedOrMissingFilesReadAsTheDefaults) {
    std::vector<QVariant> defaults;
    const std::vector<SOptControl> table = OptControlTable();
    {
        auto window = NewOptions();
        for (const SOptControl& c : table) defaults.push_back(c.get(*window));
    }
    // An empty file, binary rubbish, and a readable file with unusable values. The second states
    // its length, since it begins with a zero byte at which a plain C string would end. In the
    // third, saveformat=-4 has to read as the default 2.
    const QByteArray damaged[] = {
        QByteArray(),
        QByteArray("\x00\x01\xff\xfe[[[\n=\n\x00", 12),
        QByteArray("[external]\nindex=not a number\nsaveformat=-4\n[compression]\nundoamountindex=77\n"
                   "undosafetymem=nan\n[gamma]\nvalue=inf\n"),
    };
    for (const QByteArray& content : damaged) {
        // The content has to be in place before the window is built, because reading happens in
        // the constructor. The window of the previous round is already destroyed by then.
        WriteFile(OptIniPath(), content);
        auto window = NewOptions();
        for (size_t i = 0; i < table.size(); ++i)
            EXPECT_EQ(table[i].get(*window), defaults[i]) << table[i].name << " " << i << " file " << content.size();
        // Building the window also repairs the file: whatever stood in it, it holds the full set
        // of keys afterwards.
        EXPECT_EQ(Ini().allKeys().size(), 81);
    }
    // Missing altogether.
    QFile::remove(OptIniPath());
    auto window = NewOptions();
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].get(*window), defaults[i]) << table[i].name;
}

TEST_F(OptionsWindowTest, HandEditedValuesAreReadByTheirRules) {
    // Each case gives just the lines it is about; everything missing from the file takes its
    // default.
    struct SCase {
        const char* ini;
        std::function<void(HDROptionsWindow&)> check;
    };
    // There are twelve editor rows, so 11 is the last valid index. The values 12, 99 and -1 fall
    // back to row 0 and are not clamped to the nearest row.
    const SCase cases[] = {
        {"[external]\nindex=12\n", [](HDROptionsWindow& w) { EXPECT_EQ(w.m_iCurrentExternalEditor, 0); }},
        {"[external]\nindex=99\n", [](HDROptionsWindow& w) { EXPECT_EQ(w.m_iCurrentExternalEditor, 0); }},
        {"[external]\nindex=-1\n", [](HDROptionsWindow& w) { EXPECT_EQ(w.m_iCurrentExternalEditor, 0); }},
        {"[external]\nindex=11\n",
         [](HDROptionsWindow& w) {
             EXPECT_EQ(w.m_iCurrentExternalEditor, 11);
             for (int i = 0; i < 12; ++i) EXPECT_EQ(w.m_pExternalEditorCheckBox[i]->isChecked(), i == 11) << i;
         }},
        {"[quality]\nsamplerate=1.695\n",
         [](HDROptionsWindow& w) {
             // A stored rate is matched with some tolerance: 1.695 still selects the button for
             // 1.7.
             EXPECT_TRUE(w.m_pSampleRateButton[3]->isChecked());
             EXPECT_FALSE(w.m_pSampleRateButton[1]->isChecked());
         }},
        {"[quality]\nsamplerate=1.2\n",
         [](HDROptionsWindow& w) {
             // A rate of 1.2 lies too far from every button's rate, so the default button 1 (0.65)
             // is chosen, and it alone.
             for (int i = 0; i < 6; ++i) EXPECT_EQ(w.m_pSampleRateButton[i]->isChecked(), i == 1) << i;
         }},
        {"[previewsize]\nmode=2\n",
         [](HDROptionsWindow& w) {
             EXPECT_TRUE(w.m_pPreviewSizeFastButton->isChecked());
             EXPECT_FALSE(w.m_pPreviewSizeSpinBox->isEnabled());
         }},
        {"[luminance]\nauto=false\nr=0.5\n",
         [](HDROptionsWindow& w) { EXPECT_EQ(w.m_pLuminanceRSlider->GetValue(), 33); }},
        {"[luminance]\nauto=false\npreset=0\nr=0.5\ng=0.5\nb=0.5\n",
         [](HDROptionsWindow& w) {
             // Applied as a third each: the engine and the file hold the normalised weights.
             for (HDRSlider* s : {w.m_pLuminanceRSlider, w.m_pLuminanceGSlider, w.m_pLuminanceBSlider})
                 EXPECT_EQ(s->GetValue(), 33);
             // The weights 0.5 add up to 1.5, and 0.5 / 1.5 is one third. The sliders can show
             // just whole steps, here 33, so the exact value is checked in the engine and in the
             // file.
             float r = 0, g = 0, b = 0;
             MP_UI_GetLuminanceWeights(&r, &g, &b);
             EXPECT_NEAR(r, 1.0f / 3.0f, 1e-6);
             EXPECT_NEAR(QSettings(OptIniPath(), QSettings::IniFormat).value("luminance/g").toDouble(), 1.0 / 3.0, 1e-6);
         }},
        {"[OpenCL]\nactivated=0\n", [](HDROptionsWindow& w) { EXPECT_TRUE(w.m_pOpenCLCheckBox->isChecked()); }},
        {"[compression]\nlevel=0.2\n", [](HDROptionsWindow& w) { EXPECT_EQ(w.m_pCompressionSlider->GetValue(), 1); }},
        {"[compression]\nlevel=0.6\n", [](HDROptionsWindow& w) {
             // The level is stored in fifths: 0.6 times 5 gives level 3.
             EXPECT_EQ(w.m_pCompressionSlider->GetValue(), 3);
             EXPECT_EQ(MP_UI_GetCompressionLevel(), 3);
         }},
        {"[paths]\nprojects=/somewhere\n[unknown]\nkey=1\n",
         [](HDROptionsWindow& w) {
             EXPECT_EQ(w.m_pPathLineEdit[0]->text(), "/somewhere");
             EXPECT_EQ(w.m_pExportSuffixLineEdit->text(), "LUMORA");
             QSettings ini(OptIniPath(), QSettings::IniFormat);
             // The file is written anew from the known options, not merged, so a foreign key is
             // lost at the first start after it was added.
             EXPECT_FALSE(ini.contains("unknown/key"));
             EXPECT_EQ(ini.allKeys().size(), 81);
         }},
        {"[quality]\nquality=-3\nkernelexp=7\n",
         [](HDROptionsWindow& w) {
             // Slider positions outside 0..1 are clamped to the ends.
             EXPECT_EQ(w.m_pQualitySlider->GetValue(), 1);
             EXPECT_EQ(w.m_pSuperquadricSlider->GetValue(), 100);
         }},
        {"[automatics]\nm_pAutoSafeBoxCheckBox=false\n",
         [](HDROptionsWindow& w) {
             EXPECT_FALSE(w.m_pAutoSafeBoxCheckBox->isChecked());
             // The program-wide settings provider answers from this window's boxes; the
             // information box is not in the file and keeps its default, on.
             EXPECT_FALSE(GUI::SettingsProvider().AlwaysShowSecurityQueries());
             EXPECT_TRUE(GUI::SettingsProvider().AlwaysShowInformation());
         }},
    };
    for (const SCase& c : cases) {
        WriteFile(OptIniPath(), c.ini);
        auto window = NewOptions();
        // Adds the ini text of the case to each failure below, since the checks inside the case
        // functions do not say which file they belong to.
        SCOPED_TRACE(c.ini);
        c.check(*window);
    }
    // Unusable values are replaced silently; none of the files above may raise a message box.
    EXPECT_TRUE(m_Messages.texts.isEmpty()) << m_Messages.texts.join('|').toStdString();
}

TEST_F(OptionsWindowTest, ApplyingHandsTheEngineItsValues) {
    auto window = NewOptions();
    struct SCase {
        int quality, superquadric;
        float multiplier, exponent;
    };
    // The middle row is followed by both ends of the sliders. The multiplier does not rise evenly:
    // halfway between 0.1314 and 1 would be about 0.56, but position 100 gives 0.5003. The
    // exponent does fall evenly, from 7 to 0.
    const SCase cases[] = {{100, 50, 0.5003f, 3.5354f}, {1, 1, 0.1314f, 7.0f}, {200, 100, 1.0f, 0.0f}};
    for (const SCase& c : cases) {
        window->m_pQualitySlider->SetValue(c.quality);
        window->m_pSuperquadricSlider->SetValue(c.superquadric);
        window->applyClicked();
        EXPECT_NEAR(MP_UI_GetUnitKernelMultiplier(), c.multiplier, 1e-4) << c.quality;
        EXPECT_NEAR(MP_UI_GetKernelExponent(), c.exponent, 1e-4) << c.superquadric;
    }
    // The two ends of the slider and a value between them; the engine takes the level as a whole
    // number, not as the fraction in the file.
    for (int level : {0, 3, 5}) {
        window->m_pCompressionSlider->SetValue(level);
        window->applyClicked();
        EXPECT_EQ(MP_UI_GetCompressionLevel(), level);
    }
    // Weights all zero stay zero.
    window->m_pLuminanceAutoCheckBox->setChecked(false);
    // setChecked emits toggled but not clicked, so the controls are brought up to date by hand
    // here; elsewhere click() does both.
    window->updateLuminanceControls();
    for (HDRSlider* s : {window->m_pLuminanceRSlider, window->m_pLuminanceGSlider, window->m_pLuminanceBSlider})
        s->SetValue(0);
    window->applyClicked();
    // Starting from 1 shows that the call really writes. A sum of zero must not be used as a
    // divisor when normalising; a NaN would fail the comparison below.
    float r = 1, g = 1, b = 1;
    MP_UI_GetLuminanceWeights(&r, &g, &b);
    EXPECT_EQ(r + g + b, 0.0f);
    EXPECT_EQ(Ini().value("luminance/r").toFloat(), 0.0f);
    // The post-processing run takes the fixed weights from the options' published copy.
    window->m_pLuminanceRSlider->SetValue(30);
    window->m_pLuminanceGSlider->SetValue(50);
    window->m_pLuminanceBSlider->SetValue(20);
    window->applyClicked();
    // The automatic weights were switched off above, so the published copy has to say that the
    // fixed weights count.
    EXPECT_FALSE(SeriesProgramOptions().m_bSmartColorspace);
    EXPECT_FLOAT_EQ(SeriesProgramOptions().m_afLuminanceWeights[0], window->m_pLuminanceRSlider->GetRelValue());
    EXPECT_FLOAT_EQ(SeriesProgramOptions().m_afLuminanceWeights[1], window->m_pLuminanceGSlider->GetRelValue());
    EXPECT_FLOAT_EQ(SeriesProgramOptions().m_afLuminanceWeights[2], window->m_pLuminanceBSlider->GetRelValue());
    // Rules out a hollow match: the step before left all weights at zero, and two zeros would also
    // compare equal.
    EXPECT_GT(SeriesProgramOptions().m_afLuminanceWeights[1], 0.0f);
    // The 1:1 button: mode 1, the megapixels still passed on.
    window->m_pPreviewSizeSpinBox->setValue(3.0);
    // Switching to 1:1 locks the megapixels field but does not clear it, so the 3.0 still has to
    // arrive at the engine.
    window->m_pPreviewSize1to1Button->click();
    window->applyClicked();
    EXPECT_EQ(MP_UI_GetPreviewSizeMode(), 1);
    EXPECT_EQ(Ini().value("previewsize/mode").toInt(), 1);
    EXPECT_FLOAT_EQ(MP_UI_GetPreviewSize(), 3.0f);
    // OpenCL off forces the CPU.
    window->m_pOpenCLCheckBox->setChecked(false);
    window->applyClicked();
    EXPECT_EQ(MP_UI_GetCalcForceMode(), 1);
    EXPECT_EQ(Ini().value("OpenCL/activated").toInt(), 0);
    MP_UI_SetCalcForceMode(0);
}

TEST_F(OptionsWindowTest, CancelReadsTheFileBackAndOkApplies) {
    auto window = NewOptions();
    // This applied value is the state in the file to which Cancel has to return.
    window->m_pExportPrefixLineEdit->setText("Kept");
    window->applyClicked();
    window->show();
    // Showing the dialog starts a new round: the applied flag is cleared and the Apply button
    // stays disabled until a control changes.
    EXPECT_FALSE(window->m_bApplied);
    EXPECT_FALSE(window->m_pApplyButton->isEnabled());

    window->m_pExportPrefixLineEdit->setText("Changed");
    // A rename is not a control change of its own, so Cancel has to read the name back and also
    // set the label of the box again, both checked below.
    window->m_sExternalEditorName[5] = "Renamed";
    window->setCurrentExternalEditor(5);
    window->m_pFFtifCompressionComboBox->setCurrentIndex(2);
    window->m_pUndoMaxAmount->setCurrentIndex(0);
    EXPECT_TRUE(window->m_pApplyButton->isEnabled());
    window->m_pCancelButton->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->m_pExportPrefixLineEdit->text(), "Kept");
    EXPECT_EQ(window->m_sExternalEditorName[5], "---");
    EXPECT_EQ(window->m_pExternalEditorCheckBox[5]->text(), "---");
    EXPECT_EQ(window->m_iCurrentExternalEditor, 0);
    EXPECT_TRUE(window->m_pExternalEditorCheckBox[0]->isChecked());
    EXPECT_FALSE(window->m_pExternalEditorCheckBox[5]->isChecked());
    EXPECT_EQ(window->m_pFFtifCompressionComboBox->currentIndex(), 0);
    // Index 0 would allow a single undo step; after Cancel the default index 5 counts again, with
    // its limit of 134217727.
    EXPECT_EQ(window->maxUndoPoints(), 134217727);
    EXPECT_FALSE(window->m_bApplied);

    // Apply, then Cancel: applied stays set; OK applies and closes.
    window->show();
    window->m_pExportSuffixLineEdit->setText("web");
    window->m_pApplyButton->click();
    // Cancel reads the file back here too, but Apply has already written "web" to it. The flag
    // stays set, so whoever opened the dialog can see that options changed although it ended with
    // Cancel.
    window->m_pCancelButton->click();
    EXPECT_TRUE(window->m_bApplied);
    EXPECT_EQ(window->m_pExportSuffixLineEdit->text(), "web");
    window->show();
    window->m_pUndoMaxAmount->setCurrentIndex(1);
    window->m_pConfirmButton->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->m_bApplied);
    EXPECT_EQ(Ini().value("compression/undoamountindex").toInt(), 1);
    EXPECT_EQ(window->maxUndoPoints(), 5);
}

TEST_F(OptionsWindowTest, TheDefaultButtonResetsTheVisiblePageOnly) {
    auto window = NewOptions();
    window->m_pPathLineEdit[0]->setText("/keep");
    window->m_pExportSuffixLineEdit->setText("x");
    window->m_pExternalEditorLineEdit[4]->setText("/bin/sh");
    window->m_pFFpngInterlaceCheckBox->setChecked(true);
    window->applyClicked();
    window->show();
    // Page 1 holds the editors and the export fields. The path field and the PNG box lie on other
    // pages and must survive the reset.
    window->m_pTabWidget->setCurrentIndex(1);
    window->m_pDefaultButton->click();
    EXPECT_EQ(window->m_pExportSuffixLineEdit->text(), "LUMORA");
    EXPECT_EQ(window->m_pExternalEditorLineEdit[4]->text(), "");
    EXPECT_EQ(window->m_pPathLineEdit[0]->text(), "/keep");
    EXPECT_TRUE(window->m_pFFpngInterlaceCheckBox->isChecked());
    EXPECT_EQ(Ini().value("external/exportsuffix").toString(), "x");  // nothing written until applied
    window->close();

    // The calculation reset of the main window applies at once.
    window->m_pSampleRateButton[0]->click();
    window->m_pQualitySlider->SetValue(3);
    // The third flag selects the calculation options. Unlike the default button, this call also
    // applies and saves, so the rate 0.65 is in the file straight away while the path stays.
    window->resetDefaultsAndApply(false, false, true, false, false);
    EXPECT_EQ(window->m_pQualitySlider->GetValue(), 100);
    EXPECT_TRUE(window->m_pSampleRateButton[1]->isChecked());
    EXPECT_FALSE(window->m_pSampleRateButton[0]->isChecked());
    EXPECT_FLOAT_EQ(Ini().value("quality/samplerate").toFloat(), 0.65f);
    EXPECT_EQ(window->m_pPathLineEdit[0]->text(), "/keep");
}

TEST_F(OptionsWindowTest, TheAccessorsAnswerFromTheControls) {
    QTemporaryDir dir;
    auto window = NewOptions();
    // Default folders.
    window->m_pPathLineEdit[3]->setText(dir.path());
    window->m_pPathLineEdit[4]->setText(dir.path() + "/missing");
    EXPECT_EQ(window->defaultPath(0), "");
    EXPECT_EQ(window->projectFolderPath(), "");
    // Field 3 is the results folder and field 4 the presets folder. An existing folder is returned
    // as entered.
    EXPECT_EQ(window->resultsPath(), dir.path());
    // The folder entered does not exist, so the working folder is returned instead; an empty
    // project path, by contrast, stays empty.
    EXPECT_EQ(window->presetsPath(), QDir::currentPath());

    // Editor programs: executable files only.
    const QString program = dir.path() + "/tool.EXE";
    WriteFile(program, "#!/bin/sh\n");
    // The executable bit decides, not the ending: "tool.EXE" is accepted with it, while
    // "notes.exe" is written without it and refused.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString plain = dir.path() + "/notes.exe";
    WriteFile(plain, "text");
    struct SCase {
        QString text;
        bool accepted;
    };
    // A folder is refused as well, although folders carry the same permission bit.
    const SCase cases[] = {{program, true}, {plain, false}, {dir.path() + "/none.exe", false},
                           {dir.path(), false}, {QString(), false}};
    for (const SCase& c : cases) {
        window->m_pExternalEditorLineEdit[2]->setText(c.text);
        EXPECT_EQ(window->externalEditorPath(2), c.accepted ? c.text : QString()) << c.text.toStdString();
    }
    EXPECT_EQ(window->externalEditorPath(12), "");
    window->setCurrentExternalEditor(2);
    window->m_pExternalEditorLineEdit[2]->setText(program);
    EXPECT_EQ(window->currentExternalEditorPath(), program);
    // A wrong row number from code is ignored and row 2 stays current, unlike a wrong number in
    // the file, which selects row 0.
    for (int bad : {12, -1}) {
        window->setCurrentExternalEditor(bad);
        EXPECT_EQ(window->currentExternalEditor(), 2);
    }
    // Prefix and suffix are filtered; the example follows.
    window->m_pExportPrefixLineEdit->setText("a/b:c");
    window->m_pExportSuffixLineEdit->setText(QString::fromUtf8("x (1)+#_-ä"));
    // Characters outside the allowed set each become one underscore. The umlaut takes two bytes in
    // UTF-8 but is one character, so it gives a single underscore.
    EXPECT_EQ(window->exportPrefix(), "a_b_c");
    EXPECT_EQ(window->exportSuffix(), "x (1)+#_-_");
    window->m_pExportPrefixLineEdit->setText("");
    window->m_pExportSuffixLineEdit->setText("");
    window->m_pExportFormatComboBox->setCurrentIndex(0);
    // With prefix and suffix empty the separating underscores disappear too. The word in the
    // middle goes through tr(), so the check holds in any language.
    EXPECT_EQ(window->m_pExportExampleLabel->text(), "-> <b>" + HDROptionsWindow::tr("Dateiname") + ".tif</b>");
    window->m_pExportPrefixLineEdit->setText("Export");
    window->m_pExportSuffixLineEdit->setText("web");
    window->m_pExportFormatComboBox->setCurrentIndex(2);
    EXPECT_EQ(window->m_pExportExampleLabel->text(),
              "-> <b>Export_" + HDROptionsWindow::tr("Dateiname") + "_web.tiff</b>");
    EXPECT_EQ(window->exportFormat(), ".tiff");
    // Undo limits.
    const int counts[6] = {1, 5, 10, 20, 50, 134217727};
    for (int i = 0; i < 6; ++i) {
        window->m_pUndoMaxAmount->setCurrentIndex(i);
        EXPECT_EQ(window->maxUndoPoints(), counts[i]);
    }
    window->m_pUndoSafetyMemSpinBox->setValue(1.0);
    EXPECT_EQ(window->undoSafetyMemGB(), 1.0);
    // Luminance weights for the consumers.
    window->setLuminanceWeights(0.2f, 0.2f, 0.6f);
    // The weights already add up to 1, so normalising leaves them as they are. They reach the
    // engine without applyClicked.
    float r = 0, g = 0, b = 0;
    MP_UI_GetLuminanceWeights(&r, &g, &b);
    EXPECT_NEAR(r, 0.2f, 1e-6);
    EXPECT_NEAR(b, 0.6f, 1e-6);
}

TEST_F(OptionsWindowTest, TheWriterAndTheToolTipsFollowTheirControls) {
    // Asked before any window exists, the writer host has to answer with the defaults.
    EXPECT_EQ(DefaultResultWriterHost().fileFormatOptions().pngCompression, 2);
    {
        auto window = NewOptions();
        window->m_pFFjpgQualitySlider->SetValue(55);
        window->m_pFFjpgProgressiveCheckBox->setChecked(true);
        window->m_pFFtifCompressionComboBox->setCurrentIndex(3);
        window->m_pFFpngCompressionComboBox->setCurrentIndex(0);
        window->m_pFFpngInterlaceCheckBox->setChecked(true);
        // Nothing has been applied here: the writer host reads the controls as they stand at the
        // moment of the call.
        const SFileFormatOptions options = DefaultResultWriterHost().fileFormatOptions();
        // Position 55 on the slider from 10 to 100 is 45/90, so the writer receives 0.5 and not
        // 55.
        EXPECT_FLOAT_EQ(float(options.jpgQualityRel), 45.0f / 90.0f);
        EXPECT_TRUE(options.jpgProgressive);
        EXPECT_FALSE(options.jpgOptimize);
        EXPECT_EQ(options.tifCompression, 3);
        EXPECT_EQ(options.pngCompression, 0);
        EXPECT_TRUE(options.pngInterlace);

        SOptToolTipCounter target;
        QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
        QCoreApplication::sendEvent(&target, &tip);
        EXPECT_EQ(target.count, 1);
        // The switch works at once, without applying. The same event is sent again, so the state
        // of the box is the one difference.
        window->m_pToolTipsCheckBox->setChecked(false);
        QCoreApplication::sendEvent(&target, &tip);
        EXPECT_EQ(target.count, 1);
        window->m_pToolTipsCheckBox->setChecked(true);
        QCoreApplication::sendEvent(&target, &tip);
        EXPECT_EQ(target.count, 2);
    }
    // Without the window: the defaults, and tool tips pass.
    EXPECT_EQ(g_pOptionsWindow, nullptr);
    EXPECT_EQ(DefaultResultWriterHost().fileFormatOptions().tifCompression, 0);
    SOptToolTipCounter target;
    QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    QCoreApplication::sendEvent(&target, &tip);
    EXPECT_EQ(target.count, 1);
}

TEST_F(OptionsWindowTest, EditorRowsKeepOneCurrentEditor) {
    QTemporaryDir dir;
    auto window = NewOptions();
    window->show();
    // Clicking an unchecked box makes it the only current one; clicking the current one falls
    // back to editor 0.
    window->m_pExternalEditorCheckBox[6]->click();
    EXPECT_EQ(window->m_iCurrentExternalEditor, 6);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(window->m_pExternalEditorCheckBox[i]->isChecked(), i == 6) << i;
    // The second click unticks the current box, which would leave no editor at all; the window
    // falls back to row 0.
    window->m_pExternalEditorCheckBox[6]->click();
    EXPECT_EQ(window->m_iCurrentExternalEditor, 0);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(window->m_pExternalEditorCheckBox[i]->isChecked(), i == 0) << i;
    // The click itself unticks box 0, and because row 0 is also the fallback the window has to
    // tick it again.
    window->m_pExternalEditorCheckBox[0]->click();
    EXPECT_EQ(window->m_iCurrentExternalEditor, 0);
    EXPECT_TRUE(window->m_pExternalEditorCheckBox[0]->isChecked());

    // Rows 1 to 3 keep their names; renaming row 0 to an empty text.
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(window->m_pExternalEditorRenameButton[i]->isEnabled());
    // The rename button opens a modal dialog and click() does not return until it closes. The
    // answer is therefore queued beforehand and runs inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(input, nullptr);
        input->setTextValue(QString());
        input->accept();
    });
    window->m_pExternalEditorRenameButton[0]->click();
    // An accepted empty text is stored as the name; it is not treated like a cancelled dialog.
    EXPECT_EQ(window->m_sExternalEditorName[0], "");
    EXPECT_EQ(window->m_pExternalEditorCheckBox[0]->text(), "");

    // The program chooser fills the row it belongs to; called directly, the current row.
    static QString s_chosen;
    // The chooser below captures nothing, so the path it returns is kept in a static variable.
    s_chosen = dir.path() + "/prog";
    // One chooser serves both kinds of button; the last argument tells whether a folder or a
    // program is wanted.
    HDROptionsWindow::SetFileChooser([](QWidget*, const QString&, const QString&, const QString&, bool folder) {
        return folder ? QString("/chosen/folder") : s_chosen;
    });
    // Row 9 is not the current row here, which shows that a row's button fills its own field.
    window->m_pExternalEditorButton[9]->click();
    EXPECT_EQ(window->m_pExternalEditorLineEdit[9]->text(), s_chosen);
    window->setCurrentExternalEditor(4);
    window->selectExternalClicked();
    EXPECT_EQ(window->m_pExternalEditorLineEdit[4]->text(), s_chosen);
    window->m_pPathButton[3]->click();
    EXPECT_EQ(window->m_pPathLineEdit[3]->text(), "/chosen/folder");

    // This program itself is refused, whatever the case and slashes.
    m_Messages.texts.clear();
    window->m_pExternalEditorLineEdit[7]->setText(QCoreApplication::applicationFilePath().toUpper());
    // The text is refused while it is being set, so the field is already empty when setText
    // returns.
    EXPECT_EQ(window->m_pExternalEditorLineEdit[7]->text(), "");
    EXPECT_TRUE(m_Messages.texts.contains(HDROptionsWindow::tr("Unzulässiger Export exe Pfad gefunden")));
    // Another file in the program's own folder is allowed; the whole path is compared, not just
    // the folder.
    window->m_pExternalEditorLineEdit[7]->setText(QFileInfo(QCoreApplication::applicationFilePath()).path() + "/other");
    EXPECT_FALSE(window->m_pExternalEditorLineEdit[7]->text().isEmpty());

    // Switching the security queries off while the dialog is open warns; on does not.
    m_Messages.texts.clear();
    window->m_pAutoSafeBoxCheckBox->setChecked(false);
    window->m_pAutoSafeBoxCheckBox->setChecked(true);
    // Comparing the whole list proves that there was exactly one warning, for switching off.
    // Reading the same value from the file into a window that is not shown gives no warning.
    EXPECT_EQ(m_Messages.texts, QStringList{HDROptionsWindow::tr("Das Abschalten der Sicherheitsabfragen ist gefährlich.")});
    window->close();
}

TEST_F(OptionsWindowTest, PreviewAndSampleRateButtonsAreExclusive) {
    auto window = NewOptions();
    window->show();
    window->m_pPreviewSizeFastButton->click();
    window->m_pPreviewSize1to1Button->click();
    EXPECT_TRUE(window->m_pPreviewSize1to1Button->isChecked());
    EXPECT_FALSE(window->m_pPreviewSizeFastButton->isChecked());
    EXPECT_FALSE(window->m_pPreviewSizeSpinBox->isEnabled());
    // Pressing the active preview button again releases it, which is mode 0: the megapixels in the
    // spin box count again.
    window->m_pPreviewSize1to1Button->click();
    EXPECT_FALSE(window->m_pPreviewSize1to1Button->isChecked());
    EXPECT_TRUE(window->m_pPreviewSizeSpinBox->isEnabled());
    window->m_pSampleRateButton[2]->click();
    // The sample rate buttons behave differently: a second press keeps the button down, since one
    // rate has to be selected.
    window->m_pSampleRateButton[2]->click();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(window->m_pSampleRateButton[i]->isChecked(), i == 2) << i;
    // Luminance: red at 100 % leaves nothing to the others; back to 0 splits evenly.
    window->m_pLuminanceAutoCheckBox->click();
    ASSERT_FALSE(window->m_pLuminanceAutoCheckBox->isChecked());
    EXPECT_TRUE(window->m_pLuminanceRSlider->isEnabled());
    window->m_pLuminanceRSlider->SetValue(100);
    // The signal is emitted by hand after SetValue, standing in for the user's move; the window
    // then shares out the rest of the 100 percent.
    emit window->m_pLuminanceRSlider->valueUpdated();
    EXPECT_EQ(window->m_pLuminanceGSlider->GetValue(), 0);
    EXPECT_EQ(window->m_pLuminanceBSlider->GetValue(), 0);
    // A weight moved by hand no longer matches a preset, so the list goes to entry 0.
    EXPECT_EQ(window->m_pLuminancePresetsComboBox->currentIndex(), 0);
    window->m_pLuminanceRSlider->SetValue(0);
    emit window->m_pLuminanceRSlider->valueUpdated();
    // Green and blue were both 0 and give no ratio to keep, so the free 100 percent is split into
    // 50 and 50.
    EXPECT_EQ(window->m_pLuminanceGSlider->GetValue(), 50);
    EXPECT_EQ(window->m_pLuminanceBSlider->GetValue(), 50);
    window->m_pLuminanceAutoCheckBox->click();
    // Returning to automatic selects its preset again and locks the sliders.
    EXPECT_EQ(window->m_pLuminancePresetsComboBox->currentIndex(), 1);
    EXPECT_FALSE(window->m_pLuminanceRSlider->isEnabled());
    window->close();
}

// The result sent through the options: beside the source with the options' prefix and suffix,
// a time stamp when the name is taken, and the editor of the current row started with exactly
// the written file.
TEST(OptionsSendResult, PrefixSuffixStampAndTheEditorsArgument) {
    ClearSettingsFolder();
    QTemporaryDir dir;
    SetProgressDisplayQuery([]() { return 0; });
    // Created before the main window and destroyed after it, so boxes raised during start-up and
    // closing are answered as well.
    SOptMessages messages;
    auto window = NewMainWindow();
    window->textures().setSystemTexturesLoaded();
    // The blank in the name matters: passed on unquoted, the path would reach the editor as two
    // arguments and be recorded on two lines.
    const QString photo = dir.path() + "/photos/Beach day.jpg";
    QDir().mkpath(dir.path() + "/photos");
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    ASSERT_TRUE(picture.save(photo, "JPG"));
    window->loadImage(photo);
    ASSERT_NE(window->exposureSeries(), nullptr);

    HDROptionsWindow* options = WindowPart<HDROptionsWindow>(*window, "options_window");
    ASSERT_EQ(options, g_pOptionsWindow);
    const QString record = dir.path() + "/record.txt";
    options->m_pExternalEditorLineEdit[5]->setText(OptRecordingEditor(dir.path(), record));
    options->m_sExternalEditorName[5] = "Recorder";
    options->m_pExportPrefixLineEdit->setText("pre");
    options->m_pExportSuffixLineEdit->setText("post");
    options->m_pExportFormatComboBox->setCurrentIndex(1);
    options->applyClicked();
    window->updateSendToActionTexts();
    // The actions count from 1 and the rows from 0, so row 5 belongs to action 6. Its text changes
    // when updateSendToActionTexts is called.
    EXPECT_EQ(window->actionByName("sendResultImageToNo6Act")->text(), "Recorder");
    // Choosing the row after applying is enough; sending uses the window's current row and not the
    // one in the file.
    options->setCurrentExternalEditor(5);

    const auto send = [&] {
        window->sendResultImageTo();
        return true;
    };
    ASSERT_TRUE(send());
    const QString expected = dir.path() + "/photos/pre_Beach day_post.jpg";
    // The script writes one line per argument, so this equality also proves that the file was the
    // sole argument.
    EXPECT_EQ(OptWaitForFile(record), (expected + "\n").toUtf8());
    EXPECT_TRUE(QFileInfo::exists(expected));
    // Without this the next wait would find the old record at once and read the first path again.
    QFile::remove(record);
    ASSERT_TRUE(send());
    // Cuts the line end that the script writes after the argument.
    const QString stamped = QString::fromUtf8(OptWaitForFile(record)).chopped(1);
    // The plain name is taken by the first send, so the second gets the date in eight digits and
    // the time in six before the ending.
    EXPECT_TRUE(QRegularExpression("/photos/pre_Beach day_post_\\d{8}_\\d{6}\\.jpg$").match(stamped).hasMatch())
        << stamped.toStdString();
    EXPECT_TRUE(QFileInfo::exists(stamped));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();

    // An editor without a program: the chooser is offered, and a cancel sends nothing.
    options->setCurrentExternalEditor(8);
    HDROptionsWindow::SetFileChooser([](QWidget*, const QString&, const QString&, const QString&, bool) {
        return QString();
    });
    // The record is removed first, and the number of entries in the folder is compared before and
    // after, so a written result would be noticed.
    QFile::remove(record);
    const int filesBefore = QDir(dir.path() + "/photos").count();
    window->sendResultImageTo();
    EXPECT_EQ(QDir(dir.path() + "/photos").count(), filesBefore);
    // This test has no fixture to clean up after it, so the process-wide chooser and progress
    // query are taken back by hand.
    HDROptionsWindow::SetFileChooser(nullptr);
    SetProgressDisplayQuery(nullptr);
    CloseAndDestroy(window);
}

// The dialog's five pages photographed on a virtual X server: the test starts its own program
// again there, where the child builds the window and grabs each page.
TEST(OptionsWindowShot, OnTheVirtualScreen) {
    // The child inherits this variable; skipping on it keeps the child from starting further
    // children.
    if (!qEnvironmentVariableIsEmpty("LUMORA_OPTIONS_SHOT")) GTEST_SKIP() << "inside the child";
    TestVirtualDisplay display(420, 40, 500);
    if (display.Display().isEmpty()) GTEST_SKIP() << "no virtual X server (Xvfb) could be started";
    const QString folder = qEnvironmentVariable("LUMORA_TEST_OUTPUT", ArtefactFolder());
    QDir().mkpath(folder);
    const QString png = folder + "/options_window";
    // Old pictures are removed first, otherwise the check at the end could pass on files from an
    // earlier run.
    for (int i = 0; i < 5; ++i) QFile::remove(png + QString("_%1.png").arg(i));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child needs a real window system, whatever platform this process runs on, so both the
    // platform and the display are set for it.
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display.Display());
    env.insert("LUMORA_OPTIONS_SHOT", png);
    child.setProcessEnvironment(env);
    // Error output is merged in, so the failure message below shows everything the child printed.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=OptionsWindowShot.Child"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    // A skipped test also ends with exit code 0, so the exit code alone does not prove that
    // pictures were taken; the files are checked as well.
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(QImage(png + QString("_%1.png").arg(i)).isNull()) << i;
}

TEST(OptionsWindowShot, Child) {
    const QString png = qEnvironmentVariable("LUMORA_OPTIONS_SHOT");
    // In a normal run of all tests the variable is missing and nothing is done here.
    if (png.isEmpty()) GTEST_SKIP() << "started by OnTheVirtualScreen only";
    ClearSettingsFolder();
    auto window = NewMainWindow();
    HDROptionsWindow* options = WindowPart<HDROptionsWindow>(*window, "options_window");
    window->show();
    options->show();
    // Grabbing waits until the window system has really put the window on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
    for (int i = 0; i < 5; ++i) {
        options->m_pTabWidget->setCurrentIndex(i);
        // qWait keeps the event loop running, which gives the newly selected page time to lay out
        // and paint before it is grabbed.
        QTest::qWait(300);
        const QImage shot = options->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        ASSERT_TRUE(shot.save(png + QString("_%1.png").arg(i)));
    }
    options->close();
    CloseAndDestroy(window);
}

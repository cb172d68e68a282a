// Stand-ins for the module and auxiliary windows (colour module, RAW module, selective painter,
// stencil painter and sequence player, batch window and the small dialogs) until their subsystems
// provide them.
#pragma once

#include <QDialog>
#include <QDir>
#include <QMap>
#include <QPointF>

#include "docks/pp_stencil_store.h"
#include "modules/auxiliary/hdr_algorithm_browser.h"
#include "modules/auxiliary/preset_pickers.h"
#include "mainwindow/options/hdr_options_window.h"
#include "modules/auxiliary/texture_selector.h"
#include "standin_reset_log.h"

class CShortcutTable;
class HDROperatorDockWidget;
class HDRPresetsDockWidget;

class CColorModule : public QDialog {
    Q_OBJECT
public:
    explicit CColorModule(QWidget* parent = nullptr) : QDialog(parent) {}
    void SetUpShortcuts(CShortcutTable*) {}
    void Clear() { RecordStandInReset("CColorModule::Clear"); }
};

class CRawModule : public QDialog {
    Q_OBJECT
public:
    explicit CRawModule(QWidget* parent = nullptr) : QDialog(parent) {}
    void SetUpShortcuts(CShortcutTable*) {}
    void Clear() { RecordStandInReset("CRawModule::Clear"); }
};

class CSelectivePainter : public QDialog {
    Q_OBJECT
public:
    explicit CSelectivePainter(QWidget* parent = nullptr) : QDialog(parent) {}
    void SetUpShortcuts(CShortcutTable*) {}
    void Clear() { RecordStandInReset("CSelectivePainter::Clear"); }
    // The masks follow a crop of the series (x1, y1, x2, y2 in full-size pixels).
    void Crop(int, int, int, int) { RecordStandInReset("CSelectivePainter::Crop"); }
    // The masks follow the geometry commands of the series.
    void Mirror() { RecordStandInReset("CSelectivePainter::Mirror"); }
    void Flip() { RecordStandInReset("CSelectivePainter::Flip"); }
    void RotateLeft() { RecordStandInReset("CSelectivePainter::RotateLeft"); }
    void RotateRight() { RecordStandInReset("CSelectivePainter::RotateRight"); }
};

// The stand-in keeps the painter's stencil slots (indices 0..499) so that projects carry them.
class CStencilPainter : public QDialog, public IPPStencilStore {
    Q_OBJECT
public:
    explicit CStencilPainter(QWidget* parent = nullptr) : QDialog(parent) {}
    void SetUpShortcuts(CShortcutTable*) {}
    void Reset() {
        RecordStandInReset("CStencilPainter::Reset");
        m_stencils.clear();
    }
    void ResetStencils() override { Reset(); }
    int GetStencilCount() const override { return (int)m_stencils.size(); }
    SStencil GetStencil(int index) const override { return m_stencils.value(index); }
    void SetStencil(int index, const SStencil& stencil) override {
        if (index >= 0 && index < kMaxStencils) m_stencils.insert(index, stencil);
    }

private:
    QMap<int, SStencil> m_stencils;
};

class CSequencePlayer : public QDialog {
    Q_OBJECT
public:
    explicit CSequencePlayer(QWidget* parent = nullptr) : QDialog(parent) {}
    void Reset() { RecordStandInReset("CSequencePlayer::Reset"); }
};

class HDRBatchWindow : public QDialog {
    Q_OBJECT
public:
    HDRBatchWindow(QWidget* parent, HDROperatorDockWidget*, HDRPresetsDockWidget*) : QDialog(parent) {}
};

class HDRWelcomeWindow : public QDialog {
    Q_OBJECT
public:
    HDRWelcomeWindow(const QString& text, const QString& settingsFolder, QWidget* parent)
        : QDialog(parent), m_sText(text), m_sSettingsFolder(settingsFolder) {}

private:
    QString m_sText;
    QString m_sSettingsFolder;
};

class HDRAboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit HDRAboutWindow(QWidget* parent = nullptr) : QDialog(parent) {}
};

class HDRShortcutWindow : public QDialog {
    Q_OBJECT
public:
    explicit HDRShortcutWindow(QWidget* parent = nullptr) : QDialog(parent) {}
    void createShortcutList(CShortcutTable*) {}
};

class HDRStyleSelectWindow : public QDialog {
    Q_OBJECT
public:
    explicit HDRStyleSelectWindow(QWidget* parent = nullptr) : QDialog(parent) {}
};

class HDRHistoryView : public QDialog {
    Q_OBJECT
public:
    explicit HDRHistoryView(QWidget* parent = nullptr) : QDialog(parent) {}
    void setUpShortcuts(CShortcutTable*) {}
    // Marks the project list (true) or the image list for rebuilding when next shown.
    void resetListState(bool projectList) { (projectList ? m_fProjectListState : m_fImageListState) = -1.0f; }
    float m_fProjectListState = 0.0f;
    float m_fImageListState = 0.0f;
};

class HDRBenchmarkWindow : public QDialog {
    Q_OBJECT
public:
    explicit HDRBenchmarkWindow(QWidget* parent = nullptr) : QDialog(parent) {}
};

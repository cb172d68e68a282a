// The preset combiner: a new user preset from two presets of the dock, the operators of A
// followed by those of B ("Addieren"), shown as three tiles rendered on the current image. The
// result is a user preset file while the dialog is open; only a confirmation keeps it.
#pragma once

#include <QString>

#include "hdrinfodialog.h"

class HDRPresetGroupBox;
class HDRPresetsDockWidget;
class QPushButton;
class QTabWidget;
namespace GUI {
class CComboBox;
class IWindowServices;
}  // namespace GUI

class HDRPresetCombineWindow : public HDRInfoDialog {
    Q_OBJECT
public:
    // The tiles' and the window's usage counts and style go to `services`, which must outlive it.
    HDRPresetCombineWindow(QWidget* parent, HDRPresetsDockWidget* dock, GUI::IWindowServices& services);

    // The scratch copies of A and B in the user settings folder.
    static QString tempPathA();
    static QString tempPathB();

    HDRPresetsDockWidget* m_pDock = nullptr;
    QPushButton* m_pConfirmButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    QTabWidget* m_pTabWidget = nullptr;
    GUI::CComboBox* m_pComboA = nullptr;
    GUI::CComboBox* m_pComboB = nullptr;
    HDRPresetGroupBox* m_pTileA = nullptr;
    HDRPresetGroupBox* m_pTileB = nullptr;
    HDRPresetGroupBox* m_pResultTile = nullptr;
    QString m_sResultPath;
    bool m_bConfirmed = false;

public slots:
    void confirmClicked();
    void cancelClicked();
    void tabChanged(int index);
    void presetSelected(int index);
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    GUI::IWindowServices& m_rServices;
    QString m_sSavedInfoText;
    void showHelp();
};

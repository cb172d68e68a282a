// The information assistant ("Informations-Assistent") of the expert mode: one row for each
// finishing effect that is on; a row's icon returns to the finish mode, its clear button
// switches the effect off through its panel's reset button. With it, the two editing-mode
// buttons ("Finalisieren", "Experte"), exactly one of which is checked.
#pragma once

#include <QGroupBox>
#include <functional>

class QAbstractButton;
class QLabel;
class QPushButton;
namespace GUI {
class CPushButton;
}  // namespace GUI

enum PPInfoRow {
    ePP_INFO_FILMTYPE = 0,
    ePP_INFO_OPTIMIZER,
    ePP_INFO_HSLBLEND,
    ePP_INFO_COLORTONE,
    ePP_INFO_VIRTUALDETAIL,
    ePP_INFO_GRAIN_NATURAL,
    ePP_INFO_GRAIN_FRACTAL,
    ePP_INFO_LUT,
    ePP_INFO_FOCUSPEAKING,
    ePP_INFO_COUNT
};

class PPInfoAssistantPanel : public QGroupBox {
    Q_OBJECT
public:
    // The construction step of the dock (InitializeExpertInfoArea).
    PPInfoAssistantPanel(int screenWidth, QWidget* parent = nullptr);

    // What a row shows and what its clear button clicks; set by the dock once its panels exist.
    // A row without a condition is never shown; a clear button without a target does nothing.
    void setRow(int row, std::function<bool()> isOn, QAbstractButton* clearTarget);
    // Shows the rows whose effect is on, the "none" label when no row is shown.
    void updateInfoArea();
    bool isRowShown(int row) const;

    GUI::CPushButton* indicatorButton(int row) const { return m_pIndicator[row]; }
    GUI::CPushButton* clearButton(int row) const { return m_pClear[row]; }
    QLabel* rowLabel(int row) const { return m_pLabel[row]; }
    QLabel* m_pInfoAreaNoneLabel = nullptr;

signals:
    // An indicator button: back to the finish mode (the dock's finishModeButtonClicked).
    void finishModeRequested();

public slots:
    void infoAreaClearButtonClicked();

private:
    GUI::CPushButton* m_pIndicator[ePP_INFO_COUNT] = {};
    QLabel* m_pLabel[ePP_INFO_COUNT] = {};
    GUI::CPushButton* m_pClear[ePP_INFO_COUNT] = {};
    std::function<bool()> m_isOn[ePP_INFO_COUNT];
    QAbstractButton* m_pTarget[ePP_INFO_COUNT] = {};
    bool m_bShown[ePP_INFO_COUNT] = {};
};

// The two editing-mode buttons in one row; updateEditingMode is the dock's (which panels each
// mode shows), updateInfoArea the information assistant's refresh.
class PPEditingModeButtons : public QWidget {
    Q_OBJECT
public:
    PPEditingModeButtons(int screenWidth, QWidget* parent = nullptr);

    bool isExpertMode() const;
    std::function<void()> updateEditingMode;
    std::function<void()> updateInfoArea;

    QPushButton* m_pFinishModeButton = nullptr;
    QPushButton* m_pExpertModeButton = nullptr;

public slots:
    void modeButtonClicked();
    void finishModeButtonClicked();

private:
    void modeClicked(QPushButton* sender);
};

// The preset pickers: small modal dialogs with a grid of picture buttons (56 gradient presets,
// 2 grain presets, 5 HDR style presets). A picker only records which button was pressed; the
// caller runs it with exec() and then reads chosenIndex(), -1 when no preset was chosen.
#pragma once

#include <QList>

#include "docks/hdr_postprocessing_dock_host.h"
#include "gui/hdrinfodialog.h"

class QLabel;
class QShowEvent;

namespace GUI {
class CPushButton;
}

// What the three pickers share: the chosen position, the preset buttons and their layout.
class CPresetPickerDialog : public HDRInfoDialog {
    Q_OBJECT
public:
    ~CPresetPickerDialog() override;

    // The position of the pressed button (0 for the first), -1 when the dialog was closed
    // otherwise since it was last shown.
    int chosenIndex() const { return m_iSelected; }
    int presetCount() const { return int(m_lButtons.size()); }
    GUI::CPushButton* presetButton(int index) const { return m_lButtons.value(index); }
    // The question above the buttons and the name label of preset `index` (null for the
    // gradient picker).
    QLabel* questionLabel() const { return m_pQuestionLabel; }
    QLabel* nameLabel(int index) const { return m_lNameLabels.value(index); }

public slots:
    void done(int r) override;

protected:
    explicit CPresetPickerDialog(QWidget* parent);
    void showEvent(QShowEvent* event) override;

    // One kind of picker: its presets, their rows and sizes, icons, texts and styles. The texts
    // are source texts of the picker's translation context.
    struct SLayout {
        const char* context;
        int count;
        int perRow;
        QSize buttonSize;
        QSize iconSize;
        const char* iconFormat;        // the icon name with the preset number from 1 ("%02d")
        const char* question;          // null: no question and no name labels
        const char* const* names;      // one per preset
        const char* const* tooltips;   // one per preset, or one for all
        int tooltipCount;
        const char* questionStyle;     // below a screen width of 3840
        const char* nameStyle;         // below a screen width of 3840
    };
    // Builds the picker's vertical layout into the main layout: the question and a spacing of 10,
    // then the rows of buttons, each under its name label.
    void build(const SLayout& layout);
    // The position of the sender among the preset buttons becomes the chosen one; closes.
    void takeSender(QObject* sender);

    int m_iSelected = -1;
    QList<GUI::CPushButton*> m_lButtons;
    QList<QLabel*> m_lNameLabels;
    QLabel* m_pQuestionLabel = nullptr;
    QVBoxLayout* m_pPickerLayout = nullptr;
};

// The 56 gradient presets of the post-processing dock's geometry editing, 8 in a row, with a
// close button.
class HDRGradientWindow : public CPresetPickerDialog, public IPPGradientChooser {
    Q_OBJECT
public:
    explicit HDRGradientWindow(QWidget* parent = nullptr);
    ~HDRGradientWindow() override;
    // Runs the picker modally and answers chosenIndex().
    int ChooseGradientPreset() override {
        exec();
        return chosenIndex();
    }
    GUI::CPushButton* closeButton() const { return m_pCloseButton; }

public slots:
    void gradientButtonClicked();
    // Closes without changing the chosen position.
    void confirmClicked();

private:
    GUI::CPushButton* m_pCloseButton = nullptr;
};

// The two grain presets (grain off, grain on) under their question.
class HDRGrainDefaultWindow : public CPresetPickerDialog {
    Q_OBJECT
public:
    explicit HDRGrainDefaultWindow(QWidget* parent = nullptr);
    ~HDRGrainDefaultWindow() override;

public slots:
    void graindefaultButtonClicked();
};

// The five HDR style presets under their question, a row of three and a row of two.
class HDRTMStyleWindow : public CPresetPickerDialog {
    Q_OBJECT
public:
    explicit HDRTMStyleWindow(QWidget* parent = nullptr);
    ~HDRTMStyleWindow() override;

public slots:
    void tmstyleButtonClicked();
};

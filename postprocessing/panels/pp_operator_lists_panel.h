// The operator lists of the post-processing dock: the tone-mapping section (hidden in this
// system, its state kept) and the "Post-Processing Filter" section with importance buttons, a
// search line and the row of category toggles that the list's context menu drives. The panel
// applies the filtering rules: search text, category by the item's colour, panorama-capable
// operators only, importance class.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class HDRCollapsible;
class QAbstractButton;
class QHBoxLayout;
class QListWidget;
class QListWidgetItem;
class QPushButton;
namespace GUI {
class CLineEdit;
class CPushButton;
}  // namespace GUI

// What the filter needs of one list item. The default reads the item's roles: the catalogue's
// background colour gives the category, PPOperatorListsPanel::eClassRole the importance class
// (1, 2 or 3) and eNoPanoRole whether the operator's catalogue flag pano is 0.
struct PPListItemInfo {
    QString name;         // the text the search field is matched against (default: the item's)
    int category = 0;     // catalogue type 0..7
    int kernelClass = 1;  // 1, 2 or 3
    bool pano = true;
};

class PPOperatorListsPanel : public QWidget {
    Q_OBJECT
public:
    enum : int { eClassRole = 0x0100 + 40, eNoPanoRole = 0x0100 + 41 };
    // Makes one of the two lists (`effects`: the effect list) as a child of `parent`; the dock
    // gives its list classes with their context menus. Without it the lists are plain.
    using ListFactory = std::function<QListWidget*(QWidget* parent, bool effects)>;
    // The construction step of the dock (InitializeTonemappingPostprocessList).
    PPOperatorListsPanel(int screenWidth, QWidget* parent = nullptr, const ListFactory& makeList = {});
    ~PPOperatorListsPanel() override;

    // The category toggles in the order of the category row after all-on: mask, enhance,
    // geometry, exposure, colorize, smooth, artistic, panorama.
    enum Category { eMASK = 0, eENHANCE, eGEOMETRY, eEXPOSURE, eCOLORIZE, eSMOOTH, eARTISTIC, ePANORAMA, eCATEGORY_COUNT };

    std::function<PPListItemInfo(const QListWidgetItem*)> itemInfo;

    HDRCollapsible* m_pToneMappingSection = nullptr;
    HDRCollapsible* m_pPostProcessSection = nullptr;
    QListWidget* m_pTonemappingList = nullptr;
    QListWidget* m_pPostProcessList = nullptr;
    GUI::CPushButton* m_pTMImportanceButton[3] = {};  // all, 1, 2
    GUI::CPushButton* m_pImportanceButton[4] = {};    // all, 1, 2, 3
    QHBoxLayout* m_pFilterButtonRow = nullptr;
    GUI::CPushButton* m_pAllFiltersButton = nullptr;
    QPushButton* m_pCategoryButton[eCATEGORY_COUNT] = {};
    GUI::CPushButton* m_pNoFiltersButton = nullptr;
    GUI::CLineEdit* m_pSearchLineEdit = nullptr;

signals:
    // Every click on a category-row button (the main window's highlightPostProcessingDockWidget).
    void highlightRequested();

public slots:
    void filterTMImportanceButtonClicked();
    void filterImportanceButtonClicked();
    void filterButtonClicked();
    void updateFilterList();
    void updateFilterTMList();
    void updateListHeader();

private:
    int screenStepK() const;
    int m_iScreenWidth;
};

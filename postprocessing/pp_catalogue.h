// The operator catalogue of the post-processing dock: the operators of the embedded
// "PPOperators.xml" and of the add-on catalogues, each turned into a list item, a template
// operator, the description of its parameter elements and (filled by the dock's page builder)
// a controls record, all sharing one index, the catalogue index (load order).
#pragma once

#include <QColor>
#include <QDomDocument>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVector>
#include <functional>

#include "postprocessing/pp_postprocessing.h"

class QAbstractButton;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QDoubleSpinBox;
class QWidget;

// The operator id: the 32-bit string hash of the kernel name as Qt 4 computed it (unseeded, so
// stable across runs and versions). Shared by the catalogue, the stack and the preset reader.
quint32 PPOperatorId(const QString& kernel);

// Operator types in catalogue order; an operator's eType is its index here.
extern const char* const kPPOperatorTypeWords[8];
// Maps a "type" word to its number; -1 for a word that is none of the eight.
int PPOperatorTypeOf(const QString& word);
// List-item background of each operator type, plus a ninth entry the dock's panels use.
extern const QColor OperatorTypeColors[9];

// One parameter element of a catalogue operator, as read from the document.
struct PPCatalogueElement {
    int kind = eSLIDER;   // PPParameterKind
    bool visible = false; // "visible" is "1" and "version" is 3 or less
    QString tooltip;      // translated
    QString name;         // translated
    // Slider.
    bool isRadius = false;
    bool hasTexture = false;
    QString style, low, high, unit;
    int min = 0, max = 0, grating = 0;
    float defaultValue = 0.0f;  // relative 0..1
    // Position: x, y; line: x1, y1, x2, y2; colour: r, g, b.
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    unsigned markerType = 0;      // position
    unsigned category = 0;        // spline: preset kind
    unsigned presetIndex = 0;     // spline: preset index
    unsigned curveColor = 0;      // spline: 0..3
};

// The widgets of one catalogue operator (not owned: the parameter page owns them). Entry i of a
// list belongs to the i-th element of that kind.
struct PPOperatorControls {
    QVarLengthArray<QComboBox*, 256> apComboBox;
    QVarLengthArray<QDoubleSpinBox*, 256> apOpacitySpinBox;
    QVarLengthArray<QWidget*, 256> apSlider;
    QVarLengthArray<QAbstractButton*, 256> apSliderButton;
    QVarLengthArray<QWidget*, 256> apPositionPicker;
    QVarLengthArray<QWidget*, 256> apLinePicker;
    QVarLengthArray<QWidget*, 256> apColorPicker;
    QVarLengthArray<QWidget*, 256> apSplinePicker;
    QVarLengthArray<QWidget*, 256> apGeometryPicker;
    QVarLengthArray<QAbstractButton*, 256> apGeometryEditButton;
    QVarLengthArray<QAbstractButton*, 256> apGeometryCopyButton;
    QVarLengthArray<QAbstractButton*, 256> apGeometryPasteButton;
    QVarLengthArray<QAbstractButton*, 256> apGeometryDeleteButton;
    QVarLengthArray<QAbstractButton*, 256> apGeometryPresetButton;
};

// Counts and summed milliseconds of one document's load, by phase (the order of the log lines).
struct PPCatalogueLoadStats {
    enum Phase { Init, Base, Combo, Geo, Slider, Spline, Line, Pos, Color, PhaseCount };
    int count[PhaseCount] = {};
    double ms[PhaseCount] = {};
};

class PPOperatorCatalogue {
public:
    PPOperatorCatalogue();
    ~PPOperatorCatalogue();
    PPOperatorCatalogue(const PPOperatorCatalogue&) = delete;
    PPOperatorCatalogue& operator=(const PPOperatorCatalogue&) = delete;

    // The embedded catalogue document (empty document when it cannot be read or parsed; the
    // reason goes to `error`).
    static QDomDocument embeddedDocument(QString* error = nullptr);

    // Appends the accepted operators of one document and writes its timing block through `log`
    // (standard output when absent). Returns the counts of this document.
    PPCatalogueLoadStats loadOperatorCatalogue(const QDomDocument& document);

    // Inserts every catalogue item into the two lists: grouped by type in first-seen order,
    // alphabetically (case-insensitive) within a type; "tonemapping" items go to `toneMapping`.
    // An item put into a list belongs to that list from then on.
    void addEffectsToListWidgets(QListWidget* toneMapping, QListWidget* effects);

    // Catalogue index of the first item with this id; 0 when none has it or the catalogue is
    // empty. Use containsId to tell "not found" apart.
    int catalogueIndexOf(quint32 id) const;
    bool containsId(quint32 id) const;
    // Whether a kernel name is loaded (case-insensitive).
    bool knowsKernel(const QString& kernel) const;

    // A new stack operator of catalogue entry `index`: the template with one slot per element in
    // slot order, filled with the elements' defaults. False for an index outside the catalogue
    // or more elements than Params has rows.
    bool newOperator(int index, PPOperator* out) const;

    // The tool tip that a list shows over an item of operator `id`.
    QString listToolTip(quint32 id) const;

    int size() const { return m_aCatalogueOperators.size(); }
    // The list item of entry `index` (valid while it is ours or its list lives).
    QListWidgetItem* item(int index) const { return m_apCatalogueItems.value(index); }
    const PPOperator& templateOperator(int index) const { return m_aCatalogueOperators[index]; }
    const QVector<PPCatalogueElement>& elements(int index) const { return m_aElements[index]; }
    // Whether the page of entry `index` has anything to edit (else it shows the "no parameters"
    // label).
    bool hasParameters(int index) const { return m_abHasParameters.value(index); }
    PPOperatorControls& controls(int index) { return m_aCatalogueControls[index]; }
    const QStringList& loadedKernels() const { return m_asLoadedKernels; }
    const QStringList& operatorTypes() const { return m_asOperatorTypes; }
    const QMap<QString, QList<QListWidgetItem*>>& itemsByType() const { return m_mapItemsByType; }

    // Log sink of the loader (lines without line end); standard output when empty.
    std::function<void(const QString&)> log;

private:
    QVector<QListWidgetItem*> m_apCatalogueItems;
    QSet<QListWidgetItem*> m_ownedItems;  // items not yet given to a list
    QVector<PPOperator> m_aCatalogueOperators;
    QVector<QVector<PPCatalogueElement>> m_aElements;
    QVector<PPOperatorControls> m_aCatalogueControls;
    QVector<bool> m_abHasParameters;
    QStringList m_asLoadedKernels;
    QStringList m_asOperatorTypes;
    QMap<QString, QList<QListWidgetItem*>> m_mapItemsByType;
};

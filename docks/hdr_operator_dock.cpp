/*
 * Builds a dock panel for picking an HDR operator and tuning its parameters, with further groups
 * for ghost correction, depth map, compression and export. An XML catalogue supplies the
 * operators; one list row, one stack page and one row of slider pointers belong to each listed
 * operator, so the three must stay in step. A preset writes slider values and then selects its
 * operator, and a changed list row passes through operatorSelected, which ends in the
 * operatorUpdated signal. Code on other threads reads a mutex-guarded snapshot instead of the
 * widgets, and refreshSnapshot renews it on the widget thread. Project settings store the state as
 * relative slider values under keys built from row numbers.
 */
#include "docks/hdr_operator_dock.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <vector>

#include "docks/deghost_controls.h"
#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrslider.h"
#include "gui/gui_pixmap.h"
#include "mp_engine.h"

// Q_INIT_RESOURCE declares an external function, so it has to be expanded outside any namespace;
// this helper gives it a place at global scope. It must run before the catalogue is opened through
// its ":/" path.
static void InitOperatorCatalogResource() { Q_INIT_RESOURCE(HDROperators); }

// Set at the end of the constructor, when the widgets exist, and cleared by the destructor of the
// same instance. It is null outside that span, so users have to test it.
HDROperatorDockWidget* g_pHDROperatorDock = nullptr;

// Each row holds an operator row, the values for that operator's first five parameters, and the
// text key. Row 0 is a placeholder with operator -1 and no text, so combo box index i stands for
// row i + 1. Operator rows must stay in ascending order: fillPresetCombo leaves out presets whose
// operator is not listed, and the index arithmetic holds only if those form the tail. With two
// operators listed, rows 1 to 5 remain, as combo box indexes 0 to 4.
const SHDRPreset g_HDRPresets[HDR_PRESET_ROWS] = {
    {-1.0f, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, nullptr},
    {0.0f, {0.01f, 0.0f, 0.2f, 0.5f, 0.0f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Durchschintt")},
    {1.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.0f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Entropie scharf")},
    {1.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.1f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Entropie normal")},
    {1.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.2f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Entropie weich")},
    {1.0f, {0.01f, 0.5f, 0.1f, 0.5f, 0.5f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Entropie sehr weich")},
    {2.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.0f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset LumDist scharf")},
    {2.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.1f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset LumDist normal")},
    {2.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.2f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset LumDist weich")},
    {2.0f, {0.01f, 0.5f, 0.1f, 0.5f, 0.5f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset LumDist sehr weich")},
    {3.0f, {0.01f, 0.2f, 0.0f, 0.5f, 0.25f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Farbmix scharf")},
    {3.0f, {0.01f, 0.2f, 0.0f, 0.5f, 0.5f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Farbmix weich")},
    {3.0f, {0.01f, 0.2f, 0.1f, 0.5f, 1.0f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Farbmix sehr weich")},
    {4.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.25f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset LumEntr scharf")},
    {4.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.5f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset LumEntr weich")},
    {4.0f, {0.01f, 0.5f, 0.1f, 0.5f, 1.0f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset LumEntr sehr weich")},
    {5.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.25f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset LumRGB scharf")},
    {5.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.5f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset LumRGB weich")},
    {5.0f, {0.01f, 0.5f, 0.1f, 0.5f, 1.0f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset LumRGB sehr weich")},
    {6.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.25f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset linLum scharf")},
    {6.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.5f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset linLum weich")},
    {6.0f, {0.01f, 0.5f, 0.1f, 0.5f, 1.0f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset linLum sehr weich")},
    {7.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.25f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset logLum scharf")},
    {7.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.5f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset logLum weich")},
    {7.0f, {0.01f, 0.5f, 0.1f, 0.5f, 1.0f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset logLum sehr weich")},
    {8.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.25f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset quadLum scharf")},
    {8.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.5f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset quadLum weich")},
    {8.0f, {0.01f, 0.5f, 0.1f, 0.5f, 1.0f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset quadLum sehr weich")},
    {9.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.25f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Sat scharf")},
    {9.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.5f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Sat weich")},
    {9.0f, {0.01f, 0.5f, 0.1f, 0.5f, 1.0f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Sat sehr weich")},
    {10.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.0f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset absDist scharf")},
    {10.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.1f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset absDist normal")},
    {10.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.2f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset absDist weich")},
    {10.0f, {0.01f, 0.5f, 0.1f, 0.5f, 0.5f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset absDist sehr weich")},
    {11.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.25f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Detail scharf")},
    {11.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.5f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Detail weich")},
    {11.0f, {0.01f, 0.5f, 0.1f, 0.5f, 1.0f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset Detail sehr weich")},
    {12.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.25f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset rgbDetail scharf")},
    {12.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.5f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset rgbDetail weich")},
    {12.0f, {0.01f, 0.5f, 0.1f, 0.5f, 1.0f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset rgbDetail sehr weich")},
    {13.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.0f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset RGBabsDist scharf")},
    {13.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.25f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset RGBabsDist normal")},
    {13.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.5f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset RGBabsDist weich")},
    {13.0f, {0.01f, 0.5f, 0.1f, 0.5f, 0.75f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset RGBabsDist sehr weich")},
    {14.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.25f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset MaxEntropie scharf")},
    {14.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.5f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset MaxEntropie normal")},
    {14.0f, {0.01f, 0.5f, 0.0f, 0.5f, 0.75f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset MaxEntropie weich")},
    {14.0f, {0.01f, 0.5f, 0.1f, 0.5f, 1.0f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset MaxEntropie sehr weich")},
    {15.0f, {0.75f, 0.0f, 0.0f, 0.0f, 0.25f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackMSE scharf")},
    {15.0f, {0.75f, 0.0f, 0.0f, 0.0f, 0.5f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackMSE weich")},
    {15.0f, {0.75f, 0.0f, 0.0f, 0.0f, 1.0f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackMSE sehr weich")},
    {16.0f, {0.75f, 0.0f, 0.0f, 0.0f, 0.25f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackMCE scharf")},
    {16.0f, {0.75f, 0.0f, 0.0f, 0.0f, 0.5f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackMCE weich")},
    {16.0f, {0.75f, 0.0f, 0.0f, 0.0f, 1.0f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackMCE sehr weich")},
    {17.0f, {0.5f, 0.5f, 0.0f, 0.0f, 0.25f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPMSE scharf")},
    {17.0f, {0.5f, 0.5f, 0.0f, 0.0f, 0.5f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPMSE weich")},
    {17.0f, {0.5f, 0.5f, 0.0f, 0.0f, 1.0f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPMSE sehr weich")},
    {18.0f, {0.5f, 0.5f, 0.0f, 0.0f, 0.25f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPMCE scharf")},
    {18.0f, {0.5f, 0.5f, 0.0f, 0.0f, 0.5f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPMCE weich")},
    {18.0f, {0.5f, 0.5f, 0.0f, 0.0f, 1.0f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackPMCE sehr weich")},
    {19.0f, {0.75f, 0.0f, 0.0f, 0.0f, 0.25f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackRGB scharf")},
    {19.0f, {0.75f, 0.0f, 0.0f, 0.0f, 0.5f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackRGB weich")},
    {19.0f, {0.75f, 0.0f, 0.0f, 0.0f, 1.0f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackRGB sehr weich")},
    {20.0f, {0.75f, 0.0f, 0.0f, 0.0f, 0.25f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackVar scharf")},
    {20.0f, {0.75f, 0.0f, 0.0f, 0.0f, 0.5f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackVar weich")},
    {20.0f, {0.75f, 0.0f, 0.0f, 0.0f, 1.0f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackVar sehr weich")},
    {21.0f, {0.75f, 0.0f, 0.0f, 0.0f, 0.25f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackLin scharf")},
    {21.0f, {0.75f, 0.0f, 0.0f, 0.0f, 0.5f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackLin weich")},
    {21.0f, {0.75f, 0.0f, 0.0f, 0.0f, 1.0f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackLin sehr weich")},
    {22.0f, {0.75f, 0.0f, 0.0f, 0.0f, 0.25f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackLum scharf")},
    {22.0f, {0.75f, 0.0f, 0.0f, 0.0f, 0.5f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackLum weich")},
    {22.0f, {0.75f, 0.0f, 0.0f, 0.0f, 1.0f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset FocusStackLum sehr weich")},
    {23.0f, {0.0f, 0.6f, 0.0f, 0.0f, 0.05f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset DetailRemoveMedian scharf")},
    {23.0f, {0.05f, 0.6f, 0.0f, 0.0f, 0.1f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset DetailRemoveMedian normal")},
    {23.0f, {0.1f, 0.6f, 0.0f, 0.0f, 0.2f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset DetailRemoveMedian weich")},
    {24.0f, {0.0f, 0.6f, 0.0f, 0.0f, 0.05f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset DetailRevealLUM scharf")},
    {24.0f, {0.05f, 0.6f, 0.0f, 0.0f, 0.1f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset DetailRevealLUM normal")},
    {24.0f, {0.1f, 0.6f, 0.0f, 0.0f, 0.2f}, QT_TRANSLATE_NOOP("HDROperatorDockWidget", "HDR Preset DetailRevealLUM weich")},
};

namespace {

// Empty means that the catalogue built into the resources is used. The constructor reads this
// once, so a path set later affects only docks created afterwards.
QString g_sCatalogPath;

// Free functions have no tr() of their own, so the class name is passed as the context. It must
// equal the context in the QT_TRANSLATE_NOOP entries of the preset table, or the lookup falls back
// to the raw key.
QString trDock(const char* key) { return QCoreApplication::translate("HDROperatorDockWidget", key); }
// Names, slider ends and tool tips of the shipped catalogue, listed here so that the translation
// files collect them; blank texts are shown as they are.
[[maybe_unused]] const char* const kCatalogTexts[] = {
    QT_TRANSLATE_NOOP("HDROperators.xml", "Durchschnitt"),   QT_TRANSLATE_NOOP("HDROperators.xml", "Entropie"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "Entrauschung"),   QT_TRANSLATE_NOOP("HDROperators.xml", "tooltip Entrauschung"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "Glättung"),       QT_TRANSLATE_NOOP("HDROperators.xml", "tooltip Glättung"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "Nacht-Tag"),      QT_TRANSLATE_NOOP("HDROperators.xml", "tooltip Nacht-Tag"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "Nacht"),          QT_TRANSLATE_NOOP("HDROperators.xml", "Tag"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "hart"),           QT_TRANSLATE_NOOP("HDROperators.xml", "weich"),
    QT_TRANSLATE_NOOP("HDROperators.xml", "scharf"),
};
// Looks the text up in the context that kCatalogTexts uses. A text without a translation comes
// back unchanged, so a catalogue with names of its own still shows them. The bytes are handed over
// as UTF-8, which matters for keys such as "Glättung".
QString trCatalog(const QString& text) {
    if (text.trimmed().isEmpty()) return text;
    return QCoreApplication::translate("HDROperators.xml", text.toUtf8().constData());
}
// The tags make Qt treat the tool tip as rich text, which it wraps over several lines; a plain
// text would stay on one line.
QString tooltipOf(const QString& text) { return "<H4><p>" + text + "</p></H4><p></p>"; }

// Integer in base 10; any other text counts as 0.
int intAttribute(const QDomElement& e, const char* name) {
    // A missing attribute gives an empty string, which fails to convert and so also counts as 0.
    // Callers rely on this: an operator without a version passes the limit, and a parameter
    // without an order goes into the first pass.
    bool ok = false;
    const int v = e.attribute(name).toInt(&ok, 10);
    return ok ? v : 0;
}

// The single test for whether an operator gets a row. fillOperatorList and buildSliderPages must
// both use it, because they count rows separately and a differing test would attach sliders to the
// wrong operator. A missing "visible" attribute hides the operator; version 300 is still listed,
// 301 is not.
bool operatorListed(const QDomElement& op) {
    return op.attribute("visible") == QLatin1String("1") && intAttribute(op, "version") <= 300;
}

// Elements of a tag below an element, in document order.
QVector<QDomElement> elementsBelow(const QDomElement& parent, const char* tag) {
    // elementsByTagName searches the whole subtree, not just direct children, so elements nested
    // inside grouping tags are found too. Copying the nodes into a vector lets callers use a range
    // loop and an index.
    QVector<QDomElement> out;
    const QDomNodeList nodes = parent.elementsByTagName(tag);
    for (int i = 0; i < nodes.count(); ++i) out.append(nodes.at(i).toElement());
    return out;
}

// Blocks the signals of a set of objects for its lifetime, restoring each one's former state.
class SignalBlocker {
public:
    // Null pointers are skipped, so a list may contain controls that have not been built. The
    // objects themselves must outlive the blocker, since the destructor calls into them.
    explicit SignalBlocker(std::initializer_list<QObject*> objects) {
        for (QObject* o : objects) add(o);
    }
    void add(QObject* o) {
        if (o) m_Saved.push_back({o, o->blockSignals(true)});
    }
    // Goes backwards so that an object added twice ends in its first state. If its signals were
    // open, the first entry saves false and the second saves true; undoing the second and then the
    // first leaves false, while the other direction would leave the object blocked.
    ~SignalBlocker() {
        for (auto it = m_Saved.rbegin(); it != m_Saved.rend(); ++it) it->first->blockSignals(it->second);
    }

private:
    // Pairs of object and the blocked state it had before, in the order they were added.
    std::vector<std::pair<QObject*, bool>> m_Saved;
};

}  // namespace

// Has to be called before the dock is constructed, as the constructor is what reads the path.
void HDROperatorDockWidget::setCatalogPath(const QString& path) { g_sCatalogPath = path; }

// The sheet may contain style tokens; the window services replace them before Qt parses the text.
void HDROperatorDockWidget::setStyleResolved(QWidget* widget, const QString& sheet) const {
    widget->setStyleSheet(m_Services.ResolveStyleTokens(sheet));
}

// Extra pixels for wider screens, added to base sizes elsewhere. The curve label is 236 + step
// wide, for example: 296 on a screen below 2560 pixels, 376 from 2560 and 486 from 3840.
int HDROperatorDockWidget::screenStep() const {
    const int sw = MP_UI_GetScreenWidth();
    return sw >= 3840 ? 250 : (sw >= 2560 ? 140 : 60);
}

// The order of the steps matters. The list is filled before the slider table is sized and before
// the presets are chosen, since both depend on the number of listed operators, and the stack has
// to exist before the slider pages are added. resetAllOperators comes after all groups are built
// because it also resets the compression slider.
HDROperatorDockWidget::HDROperatorDockWidget(const QString& title, IOperatorDockHost& host,
                                             GUI::IWindowServices& services, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags), m_Host(host), m_Services(services) {
    InitOperatorCatalogResource();
    const int sw = MP_UI_GetScreenWidth();

    // The document stays empty if the file cannot be opened or parsed. Its root is then null, and
    // the builders below produce an empty list and no pages rather than failing.
    QDomDocument doc;
    {
        QFile file(g_sCatalogPath.isEmpty() ? QString(":/operators/HDROperators.xml") : g_sCatalogPath);
        if (file.open(QIODevice::ReadOnly)) {
            QString message;
            int line = 0, column = 0;
            if (!doc.setContent(&file, &message, &line, &column)) {
                std::cout << "ERROR in HDROperators.xml: " << message.toStdString() << " at line " << line
                          << " column " << column << std::endl;
                // Drops whatever was parsed before the error, so a broken catalogue yields no
                // operators instead of an incomplete set.
                doc = QDomDocument();
            }
            file.close();
        }
    }

    QVBoxLayout* column = contentLayout();
    // Ties the content widget to the size its layout asks for, so showing or hiding a group
    // changes the content's size by itself.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setSpacing(5);
    column->setContentsMargins(9, 11, 7, 11);
    // 347 pixels on a screen below 2560 wide, 427 from 2560, and 542 from 3840, where 5 more are
    // added to the step of 250.
    const int dockWidth = 287 + screenStep() + (sw >= 3840 ? 5 : 0);
    setFixedWidth(dockWidth);

    // Built first so that the export buttons stand above the presets in the column; they stay
    // hidden until setExportButtons is called.
    buildExportArea();

    m_pOperatorList = new QListWidget(content());
    m_pOperatorList->setObjectName("m_pOperatorList");
    fillOperatorList(doc);

    const QDomElement root = doc.documentElement();
    // Counts every operator element, listed or not, so it is never less than m_iOperatorCount.
    // With 25 elements of which 22 are listed, the table has 25 row pointers and the last 3 stay
    // null.
    m_iParameterSliderRows = root.isNull() ? 0 : elementsBelow(root, "operator").size();
    // The trailing parentheses set the pointers to null, which later code tests before using a
    // row. The minimum of 1 keeps one null row even for an empty catalogue.
    m_pParameterSliders = new HDRSlider**[std::max(1, m_iParameterSliderRows)]();
    // Only listed operators get a row of slider pointers, again all null at first. An entry stays
    // null where the parameter has no slider.
    for (unsigned int r = 0; r < m_iOperatorCount && int(r) < m_iParameterSliderRows; ++r)
        m_pParameterSliders[r] = new HDRSlider*[HDR_PARAMETER_ROWS]();

    m_pPresetGroupBox = new QGroupBox(tr("HDR Presets"), content());
    m_pPresetGroupBox->setObjectName("m_pPresetGroupBox");
    m_pPresetGroupBox->setToolTip(tooltipOf(tr("tooltip HDRPreset Groupbox")));
    m_pPresetGroupBox->setFixedHeight(sw >= 3840 ? 66 : (sw >= 2560 ? 54 : 50));
    auto* presetLayout = new QVBoxLayout(m_pPresetGroupBox);
    presetLayout->setContentsMargins(4, sw >= 3840 ? 12 : (sw >= 2560 ? 8 : 4), 4, 5);
    m_pPresetComboBox = new GUI::CComboBox(m_pPresetGroupBox, false);
    m_pPresetComboBox->setObjectName("m_pPresetComboBox");
    presetLayout->addWidget(m_pPresetComboBox);
    column->addWidget(m_pPresetGroupBox);
    column->addWidget(m_pOperatorList);
    // Needs the filled operator list, because it compares each preset's operator row with the
    // list's count.
    fillPresetCombo();

    m_pParameterGroupBox = new QGroupBox(QString(), content());
    m_pParameterGroupBox->setObjectName("m_pParameterGroupBox");
    auto* parameterLayout = new QVBoxLayout(m_pParameterGroupBox);
    parameterLayout->setContentsMargins(0, 0, 0, 0);
    m_pParameterStack = new QStackedWidget(m_pParameterGroupBox);
    parameterLayout->addWidget(m_pParameterStack);
    column->addWidget(m_pParameterGroupBox);
    // Direct connections run in the order they are made, so the stack already shows the new page
    // when operatorSelected announces the change. These connections come after the list was
    // filled, so the first selection there does not reach the slot.
    connect(m_pOperatorList, &QListWidget::currentRowChanged, m_pParameterStack, &QStackedWidget::setCurrentIndex);
    connect(m_pOperatorList, &QListWidget::currentRowChanged, this, &HDROperatorDockWidget::operatorSelected);

    buildSliderPages(doc);

    // Comes after the stack has been created; without a stack the call does nothing.
    applyTransparentBackground();
    buildDeGhostGroup();
    buildDepthAndDynamicGroups();

    m_pPresetComboBox->setFixedWidth(dockWidth - 40);
    m_pOperatorList->hide();
    m_pParameterGroupBox->hide();
    setFixedHeight(90);
    // Mutes the dock's own operatorUpdated while the defaults are applied. The child widgets are
    // not muted, so the list still switches the stack page.
    const bool blocked = blockSignals(true);
    resetAllOperators();
    blockSignals(blocked);
    g_pHDROperatorDock = this;
    content()->adjustSize();
    // Gives other threads a valid operator name and parameter table from the start, even if
    // nothing is ever changed in the dock.
    refreshSnapshot();
}

// Frees only the pointer arrays. The sliders belong to their pages through Qt's parent relation
// and are destroyed with them; deleting them here would destroy them twice. Rows that were never
// allocated are null, and delete[] accepts that.
HDROperatorDockWidget::~HDROperatorDockWidget() {
    // Another dock may have registered itself in the meantime, and its pointer must not be wiped.
    if (g_pHDROperatorDock == this) g_pHDROperatorDock = nullptr;
    if (m_pParameterSliders) {
        for (int r = 0; r < m_iParameterSliderRows; ++r) delete[] m_pParameterSliders[r];
        delete[] m_pParameterSliders;
    }
}

void HDROperatorDockWidget::getInfoText(QString& text) { text = tr("HDROperatorDockWidget lumora"); }

// The row an item receives here is the operator's number everywhere else: in the presets, in the
// slider table and in the project keys. The order of the catalogue is therefore part of the saved
// format.
void HDROperatorDockWidget::fillOperatorList(const QDomDocument& doc) {
    const QDomElement root = doc.documentElement();
    if (root.isNull()) return;
    for (const QDomElement& op : elementsBelow(root, "operator")) {
        if (!operatorListed(op)) continue;
        ++m_iOperatorCount;
        auto* item = new QListWidgetItem(trCatalog(op.attribute("name")));
        // The kernel name is kept beside the visible text because the latter is translated.
        // currentOperatorName returns this value, which does not change with the language.
        item->setData(Qt::UserRole, op.attribute("kernel"));
        // White with the catalogue's opacity as alpha. The clamp is needed because QColor takes
        // only 0 to 255; a missing attribute gives 0, fully transparent.
        item->setBackground(QColor(255, 255, 255, std::clamp(intAttribute(op, "whiteopacity"), 0, 255)));
        m_pOperatorList->addItem(item);
        if (m_pOperatorList->count() == 1) m_pOperatorList->setCurrentItem(item);
    }
}

// Offers just the presets whose operator is in the list, starting at row 1 to leave out the
// placeholder. Adding an entry that is not in the table would shift the index and break the "index
// + 1" used by the handlers.
void HDROperatorDockWidget::fillPresetCombo() {
    for (int row = 1; row < HDR_PRESET_ROWS; ++row) {
        if (int(g_HDRPresets[row].operatorRow) < m_pOperatorList->count())
            m_pPresetComboBox->addItem(trDock(g_HDRPresets[row].key));
    }
    m_pPresetComboBox->setMaxVisibleItems(41);
    m_pPresetComboBox->setMinimumWidth(245);
    m_pPresetComboBox->setFixedHeight(MP_UI_GetScreenWidth() >= 3840 ? 32 : 24);
    // Index 3 is table row 4, the soft entropy preset of operator 1. It is set before the signal
    // is connected, so the handler does not run while the dock is still being built.
    m_pPresetComboBox->setCurrentIndex(3);
    connect(m_pPresetComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HDROperatorDockWidget::comboBoxIndexChanged);
}

// Adds one stack page for each listed operator, even if it has no sliders, so that page numbers
// keep matching list rows.
void HDROperatorDockWidget::buildSliderPages(const QDomDocument& doc) {
    const QDomElement root = doc.documentElement();
    if (root.isNull()) return;
    // Counts listed operators only, unlike the loop, which sees all of them. It must advance once
    // for each page.
    int row = 0;
    for (const QDomElement& op : elementsBelow(root, "operator")) {
        if (!operatorListed(op)) continue;
        auto* page = new QWidget(m_pParameterStack);
        auto* layout = new QVBoxLayout(page);
        layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        m_pParameterStack->addWidget(page);
        const QVector<QDomElement> parameters = elementsBelow(op, "parameter");
        const int n = parameters.size();
        // Sorts by the "order" attribute by going through the parameters once for each possible
        // value. Orders 2, 0, 1 show the second parameter first, then the third, then the first.
        // Equal orders keep the document's sequence, and an order outside 0 to n - 1 matches no
        // pass, so that parameter gets no slider.
        for (int pass = 0; pass < n; ++pass) {
            // At most 11 parameters have a row in the table; later ones get no slider.
            for (int j = 0; j < n && j < HDR_PARAMETER_ROWS; ++j) {
                const QDomElement& p = parameters[j];
                if (p.attribute("visible") != QLatin1String("1") || intAttribute(p, "order") != pass) continue;
                if (p.attribute("type") != QLatin1String("slider")) continue;
                const float def = p.attribute("default").toFloat();
                auto* slider = new HDRSlider(page, trCatalog(p.attribute("name")), trCatalog(p.attribute("low")),
                                             trCatalog(p.attribute("high")), p.attribute("unit"),
                                             intAttribute(p, "min"), intAttribute(p, "max"), 5,
                                             std::max(0, intAttribute(p, "grating")), false,
                                             p.attribute("style"), false, 1);
                // Stored under the parameter's position in the document, not its place on the
                // page. Presets, project keys and the parameter table all count that way, so
                // changing "order" moves a slider on screen without changing its meaning.
                m_pParameterSliders[row][j] = slider;
                layout->addWidget(slider);
                slider->setToolTip(tooltipOf(trCatalog(p.attribute("tooltip"))));
                // Catalogue defaults are relative values. The same number is set as current value
                // and as default, so that a later ResetToDefault returns to it.
                slider->SetRelValue(def);
                slider->SetDefaultRel(def);
            }
        }
        ++row;
    }
}

// Applies a preset to its operator's first five sliders and makes that operator current.
// Parameters from the sixth on keep their values. Index 3, for instance, reads row 4 and writes
// 0.01, 0.5, 0, 0.5 and 0.2 to operator 1.
void HDROperatorDockWidget::comboBoxIndexChanged(int index) {
    const int row = index + 1;
    if (row < 0 || row >= HDR_PRESET_ROWS) return;
    const int op = int(g_HDRPresets[row].operatorRow);
    // A cleared combo box reports index -1, which leads to the placeholder row with operator -1;
    // nothing is changed then.
    if (op < 0) return;
    if (unsigned(op) < m_iOperatorCount && m_pParameterSliders[op]) {
        // The sliders are written before the row is selected. Selecting the row runs
        // operatorSelected, which compares the sliders with the preset and would otherwise see the
        // old values.
        for (int k = 0; k < 5; ++k) {
            if (HDRSlider* s = m_pParameterSliders[op][k]) s->SetRelValue(g_HDRPresets[row].values[k]);
        }
    }
    m_pOperatorList->setCurrentRow(op);
    refreshSnapshot();
    // Emitted here as well because a preset of the operator already selected changes no row, so
    // operatorSelected does not run. When the row does change, listeners get the signal twice.
    emit operatorUpdated();
}

// Tells whether the sliders or the selected operator differ from the chosen preset. The first five
// values are compared exactly, without tolerance, and missing sliders are ignored. A preset row
// outside the table counts as modified.
bool HDROperatorDockWidget::isPresetModified() const {
    const int row = m_pPresetComboBox->currentIndex() + 1;
    if (row < 0 || row >= HDR_PRESET_ROWS) return true;
    const int op = int(g_HDRPresets[row].operatorRow);
    if (op >= 0 && unsigned(op) < m_iOperatorCount && m_pParameterSliders[op]) {
        for (int k = 0; k < 5; ++k) {
            const HDRSlider* s = m_pParameterSliders[op][k];
            if (s && s->GetRelValue() != g_HDRPresets[row].values[k]) return true;
        }
    }
    return op != m_pOperatorList->currentRow();
}

void HDROperatorDockWidget::operatorSelected(int /*row*/) {
    if (isPresetModified()) m_pPresetComboBox->setCurrentIndex(0);
    refreshSnapshot();
    emit operatorUpdated();
}

// Puts one operator's sliders back to their catalogue defaults, ignoring rows that do not exist.
// The sliders are muted meanwhile, and the snapshot is not renewed here, so that is left to the
// caller, as resetAllOperators does.
void HDROperatorDockWidget::resetOperatorParameters(unsigned int row) {
    if (!m_pParameterSliders || row >= m_iOperatorCount || int(row) >= m_iParameterSliderRows ||
        !m_pParameterSliders[row])
        return;
    for (int k = 0; k < HDR_PARAMETER_ROWS; ++k) {
        if (HDRSlider* s = m_pParameterSliders[row][k]) {
            // The former state is saved and put back rather than simply switched off, so a slider
            // that a caller had already blocked stays blocked.
            const bool b = s->blockSignals(true);
            s->ResetToDefault();
            s->blockSignals(b);
        }
    }
}

void HDROperatorDockWidget::resetAllOperators() {
    for (unsigned int r = 0; r < m_iOperatorCount; ++r) resetOperatorParameters(r);
    // Row 1 is the operator of the preset at combo box index 3, the initial choice. With fewer
    // than two operators the first row is taken.
    m_pOperatorList->setCurrentRow(m_iOperatorCount >= 2 ? 1 : 0);
    // The compression slider is tested because it belongs to a group built separately from the
    // operator pages. Its curve is a drawn picture, so it is redrawn explicitly after the reset.
    if (m_pSigmoidSlider) {
        m_pSigmoidSlider->ResetToDefault();
        updateSigmoidCurve();
    }
    refreshSnapshot();
}

// Returns to the same entry that fillPresetCombo selects. When the index changes,
// comboBoxIndexChanged writes the values and selects operator 1.
void HDROperatorDockWidget::ResetPreset() { m_pPresetComboBox->setCurrentIndex(3); }

// Returns the untranslated kernel name, or an empty string if nothing is selected. Widgets may be
// used only on their own thread, so a caller on another thread gets the last snapshot instead of
// the live selection.
QString HDROperatorDockWidget::currentOperatorName() const {
    if (QThread::currentThread() != thread()) {
        QMutexLocker lock(&m_SnapshotMutex);
        return m_sSnapshotName;
    }
    const QListWidgetItem* item = m_pOperatorList->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// The caller provides room for HDR_PARAMETER_ROWS * HDR_PARAMETER_COLUMNS floats. Only the first
// column of each row is filled, at index k * HDR_PARAMETER_COLUMNS; the rest is zero. A parameter
// without a slider also reads as zero, as does the whole table when no operator is selected.
void HDROperatorDockWidget::currentOperatorParameters(float* table) const {
    if (!table) return;
    std::fill(table, table + HDR_PARAMETER_ROWS * HDR_PARAMETER_COLUMNS, 0.0f);
    if (QThread::currentThread() != thread()) {
        QMutexLocker lock(&m_SnapshotMutex);
        // The snapshot holds one value per parameter, without the other columns. Checking its size
        // covers a call made before the first refresh, when it may be shorter.
        for (int k = 0; k < HDR_PARAMETER_ROWS && k < m_SnapshotTable.size(); ++k)
            table[k * HDR_PARAMETER_COLUMNS] = m_SnapshotTable[k];
        return;
    }
    const int r = m_pOperatorList->currentRow();
    if (r < 0 || unsigned(r) >= m_iOperatorCount || !m_pParameterSliders[r]) return;
    for (int k = 0; k < HDR_PARAMETER_ROWS; ++k) {
        if (const HDRSlider* s = m_pParameterSliders[r][k]) table[k * HDR_PARAMETER_COLUMNS] = s->GetRelValue();
    }
}

// Follows the same thread rule as the two readers above. On the widget thread, 0.5 stands in while
// the slider has not been created.
float HDROperatorDockWidget::compressionValue() const {
    if (QThread::currentThread() != thread()) {
        QMutexLocker lock(&m_SnapshotMutex);
        return m_fSnapshotCompression;
    }
    return m_pSigmoidSlider ? m_pSigmoidSlider->GetRelValue() : 0.5f;
}

// Must run on the dock's own thread, where the two readers take their values from the widgets.
// Called elsewhere, they would return the old snapshot and it would only be copied onto itself.
void HDROperatorDockWidget::refreshSnapshot() {
    std::vector<float> table(HDR_PARAMETER_ROWS * HDR_PARAMETER_COLUMNS);
    currentOperatorParameters(table.data());
    const QString name = currentOperatorName();
    const float compression = m_pSigmoidSlider ? m_pSigmoidSlider->GetRelValue() : 0.5f;
    // Locked only after the readers have returned, because they can take the same mutex
    // themselves. Name, compression and table are then replaced under one lock, so a single
    // reading never meets a half-written value.
    QMutexLocker lock(&m_SnapshotMutex);
    m_sSnapshotName = name;
    m_fSnapshotCompression = compression;
    m_SnapshotTable.resize(HDR_PARAMETER_ROWS);
    for (int k = 0; k < HDR_PARAMETER_ROWS; ++k) m_SnapshotTable[k] = table[k * HDR_PARAMETER_COLUMNS];
}

// ---- De-ghosting copy ---------------------------------------------------------------------

void HDROperatorDockWidget::buildDeGhostGroup() {
    m_pDeGhostGroupBox = new QGroupBox(tr("Geisterbildkorrektur"), content());
    m_pDeGhostGroupBox->setObjectName("m_pDeGhostGroupBox");
    m_pDeGhostGroupBox->setCheckable(true);
    // Ghost correction starts switched off. An unchecked group box also disables the controls
    // inside it.
    m_pDeGhostGroupBox->setChecked(false);
    auto* layout = new QVBoxLayout(m_pDeGhostGroupBox);
    m_pDeGhostLocalCheckBox = new QCheckBox(tr("use local MTB"), m_pDeGhostGroupBox);
    m_pDeGhostLocalCheckBox->setChecked(true);
    m_pDeGhostLocalComboBox = new GUI::CComboBox(m_pDeGhostGroupBox, false);
    for (const char* t : {QT_TR_NOOP("Landschaft/Himmel"), QT_TR_NOOP("Straßen/Gebäude"), QT_TR_NOOP("Menschen/Tiere"),
                          QT_TR_NOOP("Sportwagen/Feuer")})
        m_pDeGhostLocalComboBox->addItem(tr(t));
    // Index 2 is the entry for people and animals. LoadProject returns to the same index before it
    // reads a project, so both places must be changed together.
    m_pDeGhostLocalComboBox->setCurrentIndex(2);
    m_pDeGhostBlendSlider = new HDRSlider(m_pDeGhostGroupBox, tr("Intensität"), tr("schwach"), tr("stark"), "%", 0,
                                          200, 5, 1, false, QString(), false, 1);
    m_pDeGhostSlider = new HDRSlider(m_pDeGhostGroupBox, tr("Schärfe"), tr("weich"), tr("scharf"), "%", 1, 100, 5, 1,
                                     false, " ", false, 1);
    m_pDeGhostPanoramaCheckBox = new QCheckBox(tr("panorama checkbox"), m_pDeGhostGroupBox);
    // Iterates by reference to the pointer, as the loop stores the new buttons in the member
    // array.
    for (auto*& b : m_pDeGhostGradientButton) {
        b = new GUI::CPushButton(m_pDeGhostGroupBox, false);
        b->setCheckable(true);
    }
    m_pDeGhostGradientSlider = new HDRSlider(m_pDeGhostGroupBox, tr("Gradientengröße"), tr("klein"), tr("groß"), "%",
                                             1, 100, 5, 1, false, QString(), false, 1);
    m_pDeGhostGradientMinimumSlider = new HDRSlider(m_pDeGhostGroupBox, tr("Gradientenuntergrenze"), tr("gering"),
                                                    tr("hoch"), "%", 0, 100, 5, 1, false, QString(), false, 1);
    m_pDeGhostBlendSlider->SetDefaultRel(0.5f);
    m_pDeGhostSlider->SetDefaultRel(0.5f);
    m_pDeGhostGradientSlider->SetDefaultRel(0.5f);
    m_pDeGhostGradientMinimumSlider->SetDefaultRel(0.0f);
    m_pDeGhostSlider->ResetToDefault();
    m_pDeGhostGradientSlider->ResetToDefault();
    m_pDeGhostGradientMinimumSlider->ResetToDefault();
    // Qt keeps children in creation order, so the order of construction above decides the order in
    // the layout. The search is limited to direct children; otherwise the inner widgets of the
    // sliders would be torn out and laid out one by one.
    for (QWidget* w : m_pDeGhostGroupBox->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        layout->addWidget(w);
        w->hide();
    }
    contentLayout()->addWidget(m_pDeGhostGroupBox);
    m_pDeGhostGroupBox->hide();
    updateDeGhostLocalComboState();
}

// The scene choice matters only for the local method, so the box needs both the group and the
// local option checked. Code that changes either while signals are blocked has to call this
// itself.
void HDROperatorDockWidget::updateDeGhostLocalComboState() {
    m_pDeGhostLocalComboBox->setEnabled(m_pDeGhostGroupBox->isChecked() && m_pDeGhostLocalCheckBox->isChecked());
}

// Collects the controls for the shared read and write functions. The values are matched by
// position, so this order must follow the field order of SDeGhostControls.
SDeGhostControls HDROperatorDockWidget::deGhostControls() const {
    return {m_pDeGhostGroupBox,       m_pDeGhostLocalCheckBox,    m_pDeGhostLocalComboBox,
            m_pDeGhostBlendSlider,    m_pDeGhostSlider,           m_pDeGhostPanoramaCheckBox,
            m_pDeGhostGradientButton, m_pDeGhostGradientSlider,   m_pDeGhostGradientMinimumSlider};
}

SDeGhostValues HDROperatorDockWidget::deGhostValues() const { return ReadDeGhostControls(deGhostControls()); }

// Takes the ghost settings over from the load options. If the host has none to offer, the controls
// stay as they are.
void HDROperatorDockWidget::SetDeGhostValuesFromRAWDevelopment() {
    SDeGhostValues dlg;
    if (!m_Host.LoadOptionsDeGhostValues(dlg)) return;
    // All written controls are muted so that taking over the values does not look like input from
    // the user. The gradient buttons are added separately, since they are held in an array.
    SignalBlocker block({m_pDeGhostGroupBox, m_pDeGhostLocalCheckBox, m_pDeGhostLocalComboBox, m_pDeGhostBlendSlider,
                         m_pDeGhostSlider, m_pDeGhostPanoramaCheckBox, m_pDeGhostGradientSlider,
                         m_pDeGhostGradientMinimumSlider});
    for (auto* b : m_pDeGhostGradientButton) block.add(b);
    WriteDeGhostControls(deGhostControls(), dlg);
}

// ---- Compression, depth map, dynamic range -----------------------------------------------

void HDROperatorDockWidget::buildDepthAndDynamicGroups() {
    const int E = screenStep();
    m_pDepthmapGroupBox = new QGroupBox(tr("Tiefenkarte"), content());
    auto* depthLayout = new QVBoxLayout(m_pDepthmapGroupBox);
    m_pDepthmapSmoothSlider = new HDRSlider(m_pDepthmapGroupBox, tr("Depthmap Glättung"), "-", "+", "%", 0, 100, 10, 1,
                                            false, QString(), false, 1);
    m_pDepthmapErodeSlider = new HDRSlider(m_pDepthmapGroupBox, tr("Depthmap Erode"), "-", "+", "%", 0, 100, 10, 1,
                                           false, QString(), false, 1);
    m_pDepthmapInvertButton = new GUI::CPushButton(tr("Depthmap invertieren"), m_pDepthmapGroupBox, false);
    m_pDepthmapInvertButton->setCheckable(true);
    m_pDepthmapSmoothSlider->SetDefault(50);
    m_pDepthmapErodeSlider->SetDefault(0);
    m_pDepthmapSmoothSlider->ResetToDefault();
    m_pDepthmapErodeSlider->ResetToDefault();
    // The casts give the list one common element type; without them the compiler cannot deduce it
    // from the mixed widget pointers.
    for (QWidget* w : {static_cast<QWidget*>(m_pDepthmapSmoothSlider), static_cast<QWidget*>(m_pDepthmapErodeSlider),
                       static_cast<QWidget*>(m_pDepthmapInvertButton)}) {
        depthLayout->addWidget(w);
        w->hide();
    }
    contentLayout()->addWidget(m_pDepthmapGroupBox);

    m_pSigmoidGroupBox = new QGroupBox(tr("HDR-Dynamik"), content());
    auto* dynLayout = new QVBoxLayout(m_pSigmoidGroupBox);
    m_pSigmoidSlider = new HDRSlider(m_pSigmoidGroupBox, tr("Kompression"), "-", "+", "%", -100, 100, 10, 1, false,
                                     QString(), false, 1);
    m_pSigmoidSlider->SetDefault(0);
    m_pSigmoidSlider->ResetToDefault();
    m_pSigmoidCurveLabel = new QLabel(m_pSigmoidGroupBox);
    // Must match the W and H that updateSigmoidCurve uses, or the picture no longer fits its
    // label. On a small screen both give 296 by 195, since 3 * 60 / 4 is 45.
    m_pSigmoidCurveLabel->setFixedSize(236 + E, 150 + (3 * E) / 4);
    m_pDynamicRangeLabel = new QLabel(m_pSigmoidGroupBox);
    m_pDynamicRangeLabel->setFixedSize(236 + E, MP_UI_GetScreenWidth() >= 3840 ? 32 : 24);
    for (QWidget* w : {static_cast<QWidget*>(m_pSigmoidSlider), static_cast<QWidget*>(m_pSigmoidCurveLabel),
                       static_cast<QWidget*>(m_pDynamicRangeLabel)}) {
        dynLayout->addWidget(w);
        w->hide();
    }
    contentLayout()->addWidget(m_pSigmoidGroupBox);
    // Called once slider and label both exist, as the function returns early if either is missing.
    updateSigmoidCurve();
    m_pDepthmapGroupBox->hide();
    m_pSigmoidGroupBox->hide();
}

// Restores the depth map controls without any change signal, so a caller that needs the new values
// applied has to trigger that itself.
void HDROperatorDockWidget::resetDepthMap() {
    SignalBlocker block({m_pDepthmapSmoothSlider, m_pDepthmapErodeSlider, m_pDepthmapInvertButton});
    m_pDepthmapSmoothSlider->ResetToDefault();
    m_pDepthmapErodeSlider->ResetToDefault();
    m_pDepthmapInvertButton->setChecked(false);
}

// Draws the compression curve for the slider's current value into the label. If drawing fails, the
// label keeps its former picture.
void HDROperatorDockWidget::updateSigmoidCurve() {
    if (!m_pSigmoidSlider || !m_pSigmoidCurveLabel) return;
    const int E = screenStep();
    const int W = 236 + E, H = 150 + (3 * E) / 4;
    std::vector<u32> pixels((size_t)W * H);
    if (MP_DrawSigmoidCurve(pixels.data(), W, H, W, m_pSigmoidSlider->GetRelValue()) != MP_SUCCESS) return;
    // QImage uses the vector's memory without copying it, so the pixels must stay alive as long as
    // the image is in use. The line length is given in bytes: 4 * W for W pixels of 32 bits.
    QImage image(reinterpret_cast<const uchar*>(pixels.data()), W, H, 4 * W, QImage::Format_ARGB32);
    ThreadSafePixmap pixmap(&image);
    m_pSigmoidCurveLabel->setPixmap(pixmap.pixmap());
}

QString HDROperatorDockWidget::dynamicRangeText(float ratio) {
    return "Dynamik:" + QString::asprintf(" %.0lf:1 ", double(ratio)) + "(" +
           QString::asprintf("%5.2f", double(std::log2(ratio + 1.0f))) + " EV)";
}

// Without an exposure series the label keeps the text it had.
void HDROperatorDockWidget::updateDynamicRangeLabel() {
    // The series keeps no dynamic-range ratio of its own yet: a constructed series holds 1.
    if (!m_Host.HasExposureSeries()) return;
    m_pDynamicRangeLabel->setText(dynamicRangeText(1.0f));
}

// ---- Export area --------------------------------------------------------------------------

void HDROperatorDockWidget::buildExportArea() {
    // One entry for each button: where to store it, its texts, icon, height and slot. The texts
    // are only marked for translation here; tr() looks them up when the button is made.
    struct Def {
        GUI::CPushButton** member;
        const char* text;
        const char* icon;
        const char* tooltip;
        int height;
        void (HDROperatorDockWidget::*slot)();
    } defs[] = {
        {&m_pExportLRButton, QT_TR_NOOP("Export -> Lightroom"), "PluginSendTo",
         QT_TR_NOOP("tooltip Abschließen and Export to LR"), 46, &HDROperatorDockWidget::exportLRButtonClicked},
        {&m_pExportPSButton, QT_TR_NOOP("Export -> Photoshop"), "PluginSendTo",
         QT_TR_NOOP("tooltip Abschließen and Export to Photoshop"), 46, &HDROperatorDockWidget::exportPSButtonClicked},
        {&m_pExportPSEButton, QT_TR_NOOP("Export -> Photoshop Elements"), "PluginSendTo",
         QT_TR_NOOP("tooltip Abschließen and Export to Photoshop Elements"), 46,
         &HDROperatorDockWidget::exportPSEButtonClicked},
        {&m_pExportCancelButton, QT_TR_NOOP("Abbrechen"), "PluginCancel", QT_TR_NOOP("tooltip Export Abbrechen"), 36,
         &HDROperatorDockWidget::exportCancelButtonClicked},
    };
    for (const Def& d : defs) {
        auto* button = new GUI::CPushButton(QIcon::fromTheme(d.icon), "  " + tr(d.text), content(), false);
        button->setFlat(true);
        button->setToolTip(tooltipOf(tr(d.tooltip)));
        button->setFixedHeight(d.height);
        // Which buttons are needed depends on the host application, which is not known yet at this
        // point.
        button->hide();
        connect(button, &QPushButton::clicked, this, d.slot);
        contentLayout()->addWidget(button);
        *d.member = button;
    }
    // Has to follow the loop, because it reaches the buttons through the members that the loop
    // fills.
    updateExportButtonStyles();
}

// At most one export button is shown, chosen by an exact, case-sensitive name; any other name
// hides all three. The cancel button depends on the mode alone. All four buttons must already
// exist, as the pointers are not tested.
void HDROperatorDockWidget::setExportButtons(const QString& application, const QString& mode) {
    m_pExportLRButton->setVisible(application == QLatin1String("Lightroom"));
    m_pExportPSButton->setVisible(application == QLatin1String("Photoshop"));
    m_pExportPSEButton->setVisible(application == QLatin1String("Photoshop Elements"));
    m_pExportCancelButton->setVisible(mode == QLatin1String("FILTER"));
}

// Export buttons are styled green and the cancel button red. Null buttons are passed over, so the
// order in which they are created does not matter.
void HDROperatorDockWidget::updateExportButtonStyles() {
    for (QPushButton* b : {m_pExportLRButton, m_pExportPSButton, m_pExportPSEButton})
        if (b) m_Services.SetGreenButtonStyle(b);
    if (m_pExportCancelButton) m_Services.SetRedButtonStyle(m_pExportCancelButton);
}

void HDROperatorDockWidget::applyTransparentBackground() {
    if (m_pParameterStack) setStyleResolved(m_pParameterStack, "QWidget { background-color: transparent; }");
}

// The program sends to the host application it was started from, whichever button was pressed.
void HDROperatorDockWidget::exportToHost() { m_Host.ExportToHostApplication(); }
void HDROperatorDockWidget::exportLRButtonClicked() { exportToHost(); }
void HDROperatorDockWidget::exportPSButtonClicked() { exportToHost(); }
void HDROperatorDockWidget::exportPSEButtonClicked() { exportToHost(); }

void HDROperatorDockWidget::depthmapSaveButtonClicked() { m_Host.SaveDepthMap(); }

// Ends the program without the question about saving the project.
void HDROperatorDockWidget::exportCancelButtonClicked() {
    // Has to come before ExitProgram, since it is what turns the question off for the exit that
    // follows.
    MP_UI_SetSaveQuery(0);
    m_Host.ExitProgram();
}

// ---- Project state ------------------------------------------------------------------------

namespace {
// Operator 1 with parameter 4 gives "OperatorDock/Operator0001/Parameter0004". The key holds row
// numbers, not names, so reordering the catalogue makes existing projects load their values into
// other operators.
QString parameterKey(int op, int k) {
    return QString::asprintf("OperatorDock/Operator%04i/Parameter%04i", op, k);
}
// The names count from 1 while the array counts from 0: index 0 is button 1. Saving and loading
// share these keys, so changing one loses the stored state of that button.
const char* const kGradientKeys[8] = {
    "OperatorDock/m_pDeGhostGradientButton1", "OperatorDock/m_pDeGhostGradientButton2",
    "OperatorDock/m_pDeGhostGradientButton3", "OperatorDock/m_pDeGhostGradientButton4",
    "OperatorDock/m_pDeGhostGradientButton5", "OperatorDock/m_pDeGhostGradientButton6",
    "OperatorDock/m_pDeGhostGradientButton7", "OperatorDock/m_pDeGhostGradientButton8"};
}  // namespace

// Stores the sliders of every operator, not just the selected one, so settings of the others
// survive as well. Values are relative; parameters without a slider leave no key. The key names
// are the file format that LoadProject expects.
void HDROperatorDockWidget::SaveProject(QSettings& settings, const QString& /*projectFolder*/) {
    settings.setValue("OperatorDock/Preset", m_pPresetComboBox->currentIndex());
    settings.setValue("OperatorDock/Operator", m_pOperatorList->currentRow());
    for (unsigned int i = 0; i < m_iOperatorCount; ++i) {
        if (!m_pParameterSliders[i]) continue;
        for (int k = 0; k < HDR_PARAMETER_ROWS; ++k)
            if (HDRSlider* s = m_pParameterSliders[i][k]) settings.setValue(parameterKey(i, k), s->GetRelValue());
    }
    settings.setValue("OperatorDock/Sigmoid", m_pSigmoidSlider->GetRelValue());
    settings.setValue("OperatorDock/DepthSmooth", m_pDepthmapSmoothSlider->GetRelValue());
    settings.setValue("OperatorDock/DepthErode", m_pDepthmapErodeSlider->GetRelValue());
    settings.setValue("OperatorDock/DepthInverted", m_pDepthmapInvertButton->isChecked());
    settings.setValue("OperatorDock/m_pDeGhostGroupBox", m_pDeGhostGroupBox->isChecked());
    settings.setValue("OperatorDock/m_pDeGhostLocalCheckBox", m_pDeGhostLocalCheckBox->isChecked());
    settings.setValue("OperatorDock/m_pDeGhostLocalComboBox", m_pDeGhostLocalComboBox->currentIndex());
    settings.setValue("OperatorDock/m_pDeGhostBlendSlider", m_pDeGhostBlendSlider->GetRelValue());
    settings.setValue("OperatorDock/m_pDeGhostSlider", m_pDeGhostSlider->GetRelValue());
    settings.setValue("OperatorDock/m_pDeGhostPanoramaCheckBox", m_pDeGhostPanoramaCheckBox->isChecked());
    for (int i = 0; i < 8; ++i) settings.setValue(kGradientKeys[i], m_pDeGhostGradientButton[i]->isChecked());
    settings.setValue("OperatorDock/m_pDeGhostGradientSlider", m_pDeGhostGradientSlider->GetRelValue());
    settings.setValue("OperatorDock/m_pDeGhostGradientMinimumSlider", m_pDeGhostGradientMinimumSlider->GetRelValue());
}

void HDROperatorDockWidget::LoadProject(QSettings& settings, const QString& /*projectFolder*/) {
    // Silences only operatorUpdated and other signals of the dock itself. The list and the combo
    // box still run their slots during the load.
    const bool dockBlocked = blockSignals(true);
    for (unsigned int i = 0; i < m_iOperatorCount; ++i) {
        if (!m_pParameterSliders[i]) continue;
        // A parameter without a stored key is set to 0.0, not to its catalogue default.
        for (int k = 0; k < HDR_PARAMETER_ROWS; ++k)
            if (HDRSlider* s = m_pParameterSliders[i][k])
                s->SetRelValue(settings.value(parameterKey(i, k), 0.0f).toFloat());
    }
    m_pOperatorList->setCurrentRow(settings.value("OperatorDock/Operator", 0).toInt());
    m_pPresetComboBox->setCurrentIndex(settings.value("OperatorDock/Preset", 0).toInt());

    // For these sliders a missing key means the default, so a value from the project loaded before
    // does not remain.
    auto relOrDefault = [&settings](HDRSlider* s, const char* key) {
        if (settings.contains(key))
            s->SetRelValue(settings.value(key).toFloat());
        else
            s->ResetToDefault();
    };
    relOrDefault(m_pSigmoidSlider, "OperatorDock/Sigmoid");
    // The curve is redrawn directly, so the picture follows the loaded value whether or not the
    // slider sends a signal.
    updateSigmoidCurve();
    relOrDefault(m_pDepthmapSmoothSlider, "OperatorDock/DepthSmooth");
    relOrDefault(m_pDepthmapErodeSlider, "OperatorDock/DepthErode");
    m_pDepthmapInvertButton->setChecked(settings.value("OperatorDock/DepthInverted", false).toBool());

    {
        SignalBlocker block({m_pDeGhostLocalCheckBox, m_pDeGhostLocalComboBox, m_pDeGhostBlendSlider, m_pDeGhostSlider,
                             m_pDeGhostPanoramaCheckBox, m_pDeGhostGradientSlider, m_pDeGhostGradientMinimumSlider});
        for (auto* b : m_pDeGhostGradientButton) block.add(b);
        // The resets come before the reading: where the project lacks a key, the value set here
        // remains instead of the previous project's.
        m_pDeGhostGroupBox->setChecked(false);
        m_pDeGhostLocalCheckBox->setChecked(true);
        m_pDeGhostLocalComboBox->setCurrentIndex(2);
        m_pDeGhostBlendSlider->ResetToDefault();
        m_pDeGhostSlider->ResetToDefault();
        for (auto* b : m_pDeGhostGradientButton) b->setChecked(false);
        m_pDeGhostGradientSlider->ResetToDefault();
        m_pDeGhostGradientMinimumSlider->ResetToDefault();

        // Leaves the control untouched if the key is missing. The group box is handled outside
        // this helper because QGroupBox is not a QAbstractButton.
        auto setBool = [&settings](QAbstractButton* b, const char* key) {
            if (settings.contains(key)) b->setChecked(settings.value(key).toBool());
        };
        auto setRel = [&settings](HDRSlider* s, const char* key) {
            if (settings.contains(key)) s->SetRelValue(settings.value(key).toFloat());
        };
        if (settings.contains("OperatorDock/m_pDeGhostGroupBox"))
            m_pDeGhostGroupBox->setChecked(settings.value("OperatorDock/m_pDeGhostGroupBox").toBool());
        setBool(m_pDeGhostLocalCheckBox, "OperatorDock/m_pDeGhostLocalCheckBox");
        if (settings.contains("OperatorDock/m_pDeGhostLocalComboBox"))
            m_pDeGhostLocalComboBox->setCurrentIndex(settings.value("OperatorDock/m_pDeGhostLocalComboBox").toInt());
        setRel(m_pDeGhostBlendSlider, "OperatorDock/m_pDeGhostBlendSlider");
        setRel(m_pDeGhostSlider, "OperatorDock/m_pDeGhostSlider");
        setBool(m_pDeGhostPanoramaCheckBox, "OperatorDock/m_pDeGhostPanoramaCheckBox");
        for (int i = 0; i < 8; ++i) setBool(m_pDeGhostGradientButton[i], kGradientKeys[i]);
        setRel(m_pDeGhostGradientSlider, "OperatorDock/m_pDeGhostGradientSlider");
        setRel(m_pDeGhostGradientMinimumSlider, "OperatorDock/m_pDeGhostGradientMinimumSlider");

        // Runs after the last control has its final value, so that the load options receive the
        // project's settings rather than the interim resets.
        m_Host.CopyDeGhostValuesToLoadOptions();
        // The local checkbox is muted in this block and cannot report its change, so the combo
        // box's enabled state is worked out here.
        updateDeGhostLocalComboState();
    }
    // The loaded values become visible to other threads here. No operatorUpdated follows once the
    // signals are restored, so whoever loads the project has to start any recalculation.
    refreshSnapshot();
    blockSignals(dockBlocked);
}

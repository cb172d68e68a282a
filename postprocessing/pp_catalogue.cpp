/*
 * Turns catalogue documents into parallel arrays with one entry per accepted operator, and builds
 * stack operators from those entries. A load appends a list item, a template without slots, the
 * parameter elements and an empty controls record together, so one index addresses them all.
 * addEffectsToListWidgets then hands the items to the lists, and m_ownedItems records which ones
 * the destructor still has to delete. The way back from an item is the id in its Qt::UserRole
 * data: catalogueIndexOf finds the entry, and newOperator copies its template and fills in default
 * slots.
 */
#include "postprocessing/pp_catalogue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QListWidgetItem>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "core/mp_params.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, so this wrapper has to stay at file scope,
// outside the unnamed namespace below.
static void InitPostProcessingCatalogueResource() { Q_INIT_RESOURCE(PPOperators); }

// Case matters here, unlike in the duplicate check of the loader: "A" gives 65 and "a" gives 97.
quint32 PPOperatorId(const QString& kernel) {
    quint32 h = 0;
    for (const QChar c : kernel) {
        // Example "ab": 97 after the first character, then 97 * 16 + 98 = 1650. The mask below
        // keeps h under 2^28, so this shift loses no bits.
        h = (h << 4) + c.unicode();
        // Folds the top four bits back into bits 5 to 8 before the mask drops them, so early
        // characters of a long name still count.
        h ^= (h & 0xf0000000u) >> 23;
        h &= 0x0fffffffu;
    }
    return h;
}

// The position of a word is the operator's eType and also its index into OperatorTypeColors, so
// the order of both tables must change together.
const char* const kPPOperatorTypeWords[8] = {"tonemapping", "enhance", "geometry", "exposure",
                                             "color",       "smooth",  "artwork",  "mask"};

int PPOperatorTypeOf(const QString& word) {
    for (int i = 0; i < 8; ++i)
        if (word == QLatin1String(kPPOperatorTypeWords[i])) return i;
    // The comparison is exact, so a word in other case also ends here; the loader replaces -1
    // before it indexes the colour table.
    return -1;
}

// Entries 0 to 7 follow kPPOperatorTypeWords. The alpha of 28 out of 255 leaves only a faint tint
// behind the item's text.
const QColor OperatorTypeColors[9] = {
    QColor(255, 127, 57, 28), QColor(248, 255, 57, 28), QColor(118, 255, 57, 28),
    QColor(57, 255, 211, 28), QColor(57, 99, 255, 28),  QColor(187, 57, 255, 28),
    QColor(255, 57, 178, 28), QColor(128, 128, 128, 28), QColor(128, 128, 128, 28)};

namespace {

const char* const kCatalogueContext = "PPOperators.xml";

// The text is looked up while the document loads and the result is stored, so a translator
// installed later does not change names already read. Without a translation, translate returns the
// source text itself.
QString translated(const QDomElement& e, const char* attribute) {
    const QString value = e.attribute(QLatin1String(attribute));
    // A blank value (a slider end without a label) is no text to translate.
    if (value.trimmed().isEmpty()) return value;
    return QCoreApplication::translate(kCatalogueContext, value.toUtf8().constData());
}

bool flagOf(const QDomElement& e, const char* attribute) { return e.attribute(QLatin1String(attribute)) == QLatin1String("1"); }
// Text that is not a number reads as 0, here and in the two helpers below; no error is reported.
int intOf(const QDomElement& e, const char* attribute) { return e.attribute(QLatin1String(attribute)).toInt(); }
unsigned uintOf(const QDomElement& e, const char* attribute) { return e.attribute(QLatin1String(attribute)).toUInt(); }
float floatOf(const QDomElement& e, const char* attribute) { return e.attribute(QLatin1String(attribute)).toFloat(); }
// values[0], values[1], ... from the attributes `names` in their order.
void valuesOf(float* values, const QDomElement& e, std::initializer_list<const char*> names) {
    // Writes one float per name without a bound, so a caller may pass at most as many names as its
    // array has room for (four for PPCatalogueElement::values).
    for (const char* name : names) *values++ = floatOf(e, name);
}

// Serves both operators and their parameter elements. A version that does not parse reads as 0 and
// therefore passes the limit.
bool elementShown(const QDomElement& e) { return flagOf(e, "visible") && intOf(e, "version") <= 3; }

// The element kinds in the order the loader handles them, with their tag and statistics phase.
struct KindTag {
    int kind;
    const char* tag;
    PPCatalogueLoadStats::Phase phase;
};
// The phase is stored with each kind because the statistics use another order: spline comes before
// line there, but after position here.
const KindTag kLoadOrder[] = {
    {eCOMBO, "combo", PPCatalogueLoadStats::Combo},    {eGEO, "geometry", PPCatalogueLoadStats::Geo},
    {eSLIDER, "slider", PPCatalogueLoadStats::Slider}, {eLINE, "line", PPCatalogueLoadStats::Line},
    {ePOS, "position", PPCatalogueLoadStats::Pos},     {eSPLINE, "spline", PPCatalogueLoadStats::Spline},
    {eCOLOR, "color", PPCatalogueLoadStats::Color}};

// Slot order of a new operator's parameters.
const int kSlotOrder[] = {eSLIDER, ePOS, eLINE, eSPLINE, eCOLOR, eCOMBO, eGEO};

// Fields that do not belong to `kind` keep the defaults of the struct. A hidden element is read in
// full as well, with visible set to false.
PPCatalogueElement readElement(int kind, const QDomElement& e) {
    PPCatalogueElement el;
    el.kind = kind;
    el.visible = elementShown(e);
    el.tooltip = translated(e, "tooltip");
    switch (kind) {
    case eCOMBO: break;
    case eGEO: el.name = translated(e, "name"); break;
    case eSLIDER:
        el.name = translated(e, "name");
        el.isRadius = flagOf(e, "isradius");
        el.style = translated(e, "style");
        el.low = translated(e, "low");
        el.high = translated(e, "high");
        // The unit is the one slider text taken over untranslated.
        el.unit = e.attribute(QStringLiteral("unit"));
        el.min = intOf(e, "min");
        el.max = intOf(e, "max");
        el.defaultValue = floatOf(e, "default");
        el.grating = intOf(e, "grating");
        el.hasTexture = flagOf(e, "hastexture");
        break;
    case eLINE:
        el.name = translated(e, "name");
        valuesOf(el.values, e, {"x1", "y1", "x2", "y2"});
        break;
    case ePOS:
        el.name = translated(e, "name");
        el.markerType = uintOf(e, "type");
        valuesOf(el.values, e, {"x", "y"});
        break;
    case eSPLINE:
        el.name = translated(e, "name");
        el.category = uintOf(e, "category");
        el.presetIndex = uintOf(e, "default");
        el.curveColor = uintOf(e, "color");  // 0 when absent or not a number
        break;
    case eCOLOR:
        el.name = translated(e, "name");
        valuesOf(el.values, e, {"r", "g", "b"});
        break;
    default: break;
    }
    return el;
}

// Default values of a new slot of element `el`.
void fillDefault(const PPCatalogueElement& el, PPParameter* slot) {
    slot->eType = el.kind;
    float* v = slot->pfValues;
    switch (el.kind) {
    case eSLIDER: {
        // The default of the page's slider (HDRSlider::SetDefaultRel): the integer step the relative
        // default truncates to, as a relative value again.
        const int range = el.max - el.min;
        // Equal limits would divide by zero below; the slot then keeps the values it came with.
        if (range == 0) break;
        // Example: min -100, max 100, default 0.333 gives 200 * 0.333 = 66.6, cut to 66, so
        // position -34 and the value 66 / 200 = 0.33. The limits are ordered first because
        // std::clamp needs low <= high, even for a slider whose min is above its max.
        const int position = std::clamp(el.min + static_cast<int>(static_cast<float>(range) * static_cast<float>(el.defaultValue)),
                                        std::min(el.min, el.max), std::max(el.min, el.max));
        v[0] = static_cast<float>(position - el.min) / static_cast<float>(range);
        break;
    }
    case ePOS:
        v[0] = el.values[0];
        v[1] = el.values[1];
        break;
    case eLINE:
        for (int i = 0; i < 4; ++i) v[i] = el.values[i];
        break;
    case eSPLINE:
        // Neutral curve through the six fixed x positions until the curve picker sets its preset.
        for (int i = 0; i < 6; ++i) v[2 * i] = v[2 * i + 1] = (float)i * 0.2f;
        break;
    case eCOLOR:
        // A colour sits in cells 2 to 4 of its row, rounded to the nearest 8-bit step: 0.5 becomes
        // 128 / 255, about 0.502.
        for (int i = 0; i < 3; ++i) v[2 + i] = (float)std::lround(el.values[i] * 255.0f) / 255.0f;
        break;
    case eCOMBO:
        // The same cells as in the layer row of the finishing steps: blend mode first, opacity in
        // percent second.
        v[0] = 0.0f;
        v[1] = 100.0f;
        break;
    default: break;  // geometry: no region
    }
}

double elapsedMs(const QElapsedTimer& t) { return (double)t.nsecsElapsed() / 1.0e6; }

}  // namespace

PPOperatorCatalogue::PPOperatorCatalogue() {
    // Room for 256 entries spares regrowth but is no limit. A further load may still move the
    // arrays, so references from controls() or templateOperator() should not be kept across it.
    m_apCatalogueItems.reserve(256);
    m_aCatalogueOperators.reserve(256);
    m_aCatalogueControls.reserve(256);
}

PPOperatorCatalogue::~PPOperatorCatalogue() {
    // Items that went into a list belong to it (and may be gone with it); the others are ours.
    qDeleteAll(m_ownedItems);
}

QDomDocument PPOperatorCatalogue::embeddedDocument(QString* error) {
    // Must run before the file is opened, since it registers the resource that the ":/" path
    // refers to.
    InitPostProcessingCatalogueResource();
    QDomDocument document;
    QFile file(QStringLiteral(":/operators/PPOperators.xml"));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("cannot open %1").arg(file.fileName());
        return document;
    }
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(&file, &message, &line, &column)) {
        if (error) *error = QStringLiteral("%1 line %2: %3").arg(file.fileName()).arg(line).arg(message);
        // Returns a fresh document, so that nothing of a half-parsed one reaches the loader.
        return QDomDocument();
    }
    return document;
}

PPCatalogueLoadStats PPOperatorCatalogue::loadOperatorCatalogue(const QDomDocument& document) {
    PPCatalogueLoadStats stats;
    const auto write = [this](const QString& line) {
        if (log)
            log(line);
        else
            std::printf("%s\n", line.toLocal8Bit().constData());
    };
    QElapsedTimer timer;
    // Finds operator elements at any depth below the root, in document order; that order becomes
    // the catalogue index.
    const QDomNodeList operators = document.documentElement().elementsByTagName(QStringLiteral("operator"));
    for (int n = 0; n < operators.count(); ++n) {
        const QDomElement op = operators.at(n).toElement();
        if (op.isNull()) continue;
        timer.start();
        ++stats.count[PPCatalogueLoadStats::Init];
        const bool shown = elementShown(op);
        stats.ms[PPCatalogueLoadStats::Init] += elapsedMs(timer);
        // A hidden operator leaves before its kernel is recorded, so a later visible entry with
        // the same kernel is still accepted.
        if (!shown) continue;

        timer.start();
        const QString name = translated(op, "name");
        const QString kernel = op.attribute(QStringLiteral("kernel"));
        // The first entry of a kernel wins, also across documents, so the order of the load calls
        // decides which one is kept. A duplicate adds its time to the Base phase but not to its
        // count.
        if (m_asLoadedKernels.contains(kernel, Qt::CaseInsensitive)) {
            stats.ms[PPCatalogueLoadStats::Base] += elapsedMs(timer);
            continue;
        }
        // From here on the operator is accepted and nothing may skip the rest of the loop body:
        // each array gets exactly one entry, which keeps their indices equal.
        m_asLoadedKernels.append(kernel);
        const quint32 id = PPOperatorId(kernel);
        QString typeWord = op.attribute(QStringLiteral("type"));
        int type = PPOperatorTypeOf(typeWord);
        if (type < 0) {
            // The document type's default, not whatever the previous operator happened to be.
            write(QStringLiteral("PPOperatorCatalogue: operator %1 has the unknown type \"%2\", using \"tonemapping\"")
                      .arg(kernel, typeWord));
            type = 0;
            // The word is replaced along with the number because it is the key of the item's
            // group; otherwise the item would land in a group of its own and go to the effects
            // list.
            typeWord = QLatin1String(kPPOperatorTypeWords[0]);
        }

        auto* item = new QListWidgetItem();
        m_apCatalogueItems.append(item);
        // The item has no list yet, so the catalogue owns it until addEffectsToListWidgets gives
        // it away.
        m_ownedItems.insert(item);
        if (!m_mapItemsByType.contains(typeWord)) {
            // Keeps the first-seen order, which the map cannot do because QMap iterates sorted by
            // key.
            m_asOperatorTypes.append(typeWord);
            m_mapItemsByType.insert(typeWord, {});
        }
        m_mapItemsByType[typeWord].append(item);
        item->setText(name);
        item->setData(Qt::UserRole, (uint)id);
        item->setBackground(OperatorTypeColors[type]);

        // The template gets no slots here; newOperator adds them to its copy.
        PPOperator tmpl;
        tmpl.Kernel = kernel;
        tmpl.id = id;
        tmpl.name = name;
        tmpl.eType = type;
        tmpl.bActive = true;
        tmpl.iprecalcSmooth = intOf(op, "precalcSmooth");
        tmpl.bReadBWPoint = flagOf(op, "readBWpoint");
        tmpl.bCalcBW = flagOf(op, "calcBW");
        tmpl.bCalcGradation = flagOf(op, "calcGradation");
        tmpl.bPano = flagOf(op, "pano");
        m_aCatalogueOperators.append(tmpl);
        ++stats.count[PPCatalogueLoadStats::Base];
        stats.ms[PPCatalogueLoadStats::Base] += elapsedMs(timer);

        bool hasParameters = false;
        QVector<PPCatalogueElement> elements;
        for (const KindTag& k : kLoadOrder) {
            timer.start();
            const QDomNodeList children = op.elementsByTagName(QLatin1String(k.tag));
            for (int c = 0; c < children.count(); ++c) {
                const PPCatalogueElement el = readElement(k.kind, children.at(c).toElement());
                // A combo or geometry element counts as a parameter only when visible, the other
                // kinds even when hidden.
                if (k.kind == eCOMBO || k.kind == eGEO)
                    hasParameters = hasParameters || el.visible;
                else
                    hasParameters = true;
                // Hidden elements are stored too, so they also get a slot and the slot numbers do
                // not depend on visibility.
                elements.append(el);
                ++stats.count[k.phase];
            }
            stats.ms[k.phase] += elapsedMs(timer);
        }
        m_aElements.append(elements);
        m_aCatalogueControls.append(PPOperatorControls());
        m_abHasParameters.append(hasParameters);
    }

    // The labels follow the order of the Phase enum, not that of kLoadOrder.
    static const char* const labels[PPCatalogueLoadStats::PhaseCount] = {
        " init    ", " base    ", " eCOMBO  ", " eGEO    ", " eSLIDER ", " eSPLINE ", " eLINE   ", " ePOS    ", " eCOLOR  "};
    double total = 0.0;
    for (int p = 0; p < PPCatalogueLoadStats::PhaseCount; ++p) {
        // Summed before the cut to whole milliseconds: two phases of 0.6 ms each print 0, yet the
        // total prints 1.
        total += stats.ms[p];
        write(QStringLiteral("%1%2 ms (%3)").arg(QLatin1String(labels[p])).arg((long long)stats.ms[p]).arg(stats.count[p]));
    }
    write(QStringLiteral(" total   %1 ms").arg((long long)total));
    return stats;
}

void PPOperatorCatalogue::addEffectsToListWidgets(QListWidget* toneMapping, QListWidget* effects) {
    for (const QString& type : m_asOperatorTypes) {
        const QList<QListWidgetItem*> items = m_mapItemsByType.value(type);
        QStringList texts;
        // Reads the text of items handed out earlier as well, so a repeated call needs those items
        // to be still alive.
        for (const QListWidgetItem* item : items) texts.append(item->text());
        std::stable_sort(texts.begin(), texts.end(),
                         [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
        QListWidget* target = type == QLatin1String("tonemapping") ? toneMapping : effects;
        // Without a target list the items of this type stay owned by the catalogue and can be
        // placed by a later call.
        if (!target) continue;
        for (const QString& text : texts)
            for (QListWidgetItem* item : items)
                if (item->text() == text) {
                    // Two entries of one name: the second goes in too, not the first twice.
                    if (!m_ownedItems.contains(item)) continue;
                    // Ownership ends here: the destructor no longer deletes the item, the list
                    // does.
                    m_ownedItems.remove(item);
                    target->addItem(item);
                    break;
                }
    }
}

// The templates carry the same id as the items' Qt::UserRole data and live as long as the
// catalogue, whereas an item goes with the list it was put into.
int PPOperatorCatalogue::catalogueIndexOf(quint32 id) const {
    // Should two kernels share a hash, the lower index wins.
    for (int i = 0; i < m_aCatalogueOperators.size(); ++i)
        if (m_aCatalogueOperators[i].id == id) return i;
    return 0;
}

bool PPOperatorCatalogue::containsId(quint32 id) const {
    for (const PPOperator& op : m_aCatalogueOperators)
        if (op.id == id) return true;
    return false;
}

bool PPOperatorCatalogue::knowsKernel(const QString& kernel) const {
    return m_asLoadedKernels.contains(kernel, Qt::CaseInsensitive);
}

bool PPOperatorCatalogue::newOperator(int index, PPOperator* out) const {
    // On each failure *out stays untouched, as the operator is built in a local copy and moved out
    // at the end.
    if (!out || index < 0 || index >= m_aCatalogueOperators.size()) return false;
    const QVector<PPCatalogueElement>& elements = m_aElements[index];
    if (elements.size() > MP_MAX_PARAMETER) return false;
    PPOperator op = m_aCatalogueOperators[index];
    op.params.clear();
    op.params.reserve(elements.size());
    // Groups the slots by kind and keeps document order within a kind. Elements stored as combo,
    // slider A, slider B become the slots slider A, slider B, combo, so an element index is not a
    // slot index.
    for (const int kind : kSlotOrder)
        for (const PPCatalogueElement& el : elements)
            if (el.kind == kind) fillDefault(el, op.addParameter(kind));
    *out = std::move(op);
    return true;
}

QString PPOperatorCatalogue::listToolTip(quint32 id) const {
    // Needed because catalogueIndexOf answers 0 for an empty catalogue too. With a filled one, an
    // unknown id shows the text of entry 0.
    if (m_aCatalogueOperators.isEmpty()) return QString();
    // The key for the kernel MP_calcPixelSepia is "tooltip MP_calcPixelSepia". It is looked up at
    // each call, so unlike the stored element texts it follows the current language.
    const QString key = QStringLiteral("tooltip ") + m_aCatalogueOperators[catalogueIndexOf(id)].Kernel;
    return QStringLiteral("<H4><p>") + QCoreApplication::translate(kCatalogueContext, key.toUtf8().constData()) +
           QStringLiteral("</p></H4><p></p>");
}

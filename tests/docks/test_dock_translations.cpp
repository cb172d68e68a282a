// The post-processing dock in the program's languages: the film types show translated names while
// their German names stay the keys, no text the dock shows is left in German (checked against
// the translation files), and every button shows an icon of the program's theme or a text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QTranslator>
#include <QXmlStreamReader>
#include <algorithm>
#include <memory>

#include "docks/hdr_postprocessing_dock.h"
#include "docks/hdr_presets_dock.h"
#include "gui_inputs.h"
#include "gui_services.h"
#include "lumora_build_paths.h"
#include "postprocessing/panels/pp_filmtype_panel.h"

namespace {

class TranslationQuerySettings : public GUI::ISettingsProvider {};

QString ShippedFilmTypeFile() { return QString(LUMORA_PROGRAM_FILES) + "/settings/filmtypes_lumora.xml"; }

// The compiled catalogue of a language, installed while the object lives.
class CLanguage {
public:
    explicit CLanguage(const QString& locale) {
        m_bLoaded = m_Translator.load(QString(LUMORA_TRANSLATIONS_DIR) + "/translation_" + locale);
        if (m_bLoaded) QCoreApplication::installTranslator(&m_Translator);
    }
    ~CLanguage() {
        if (m_bLoaded) QCoreApplication::removeTranslator(&m_Translator);
    }
    bool loaded() const { return m_bLoaded; }

private:
    QTranslator m_Translator;
    bool m_bLoaded = false;
};

// The post-processing dock with its real panels and the shipped film types, built in the
// language installed at the time.
struct TranslatedDock {
    TranslationQuerySettings settings;
    std::unique_ptr<HDRPostProcessingDockWidget> dock;

    TranslatedDock() {
        GUI::SetSettingsProvider(&settings);
        HDRPostProcessingDockWidget::filmTypeFile() = ShippedFilmTypeFile();
        HDRPostProcessingDockWidget::plugFinishingPanels();
        HDRPostProcessingDockWidget::logSink() = [](const QString&) {};
        dock = std::make_unique<HDRPostProcessingDockWidget>(QStringLiteral("Expertenmodus"));
        HDRPostProcessingDockWidget::logSink() = nullptr;
        HDRPostProcessingDockWidget::unplugFinishingPanels();
        HDRPostProcessingDockWidget::filmTypeFile().clear();
    }
    ~TranslatedDock() {
        dock.reset();
        GUI::SetSettingsProvider(nullptr);
    }
    PPFilmTypePanel* filmTypePanel() const {
        return qobject_cast<PPFilmTypePanel*>(dock->panel(QStringLiteral("InitializeFilmtypes")));
    }
};

// Source text -> its translations (in any context) of one translation file.
QHash<QString, QSet<QString>> ReadTranslationFile(const QString& locale) {
    QHash<QString, QSet<QString>> table;
    QFile file(QString(LUMORA_TRANSLATION_SOURCES) + "/translation_" + locale + ".ts");
    if (!file.open(QIODevice::ReadOnly)) return table;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"source") source = xml.readElementText();
        if (xml.name() == u"translation") table[source].insert(xml.readElementText());
    }
    return table;
}

QString WithoutMnemonic(QString text) {
    text.replace(QLatin1String("&&"), QLatin1String("\x1f"));
    text.remove('&');
    text.replace(QLatin1String("\x1f"), QLatin1String("&"));
    return text.trimmed();
}

// Every text the dock's widgets show: labels, buttons, group box titles, combo box rows and list rows.
QStringList ShownTexts(QWidget* root) {
    QStringList texts;
    for (QLabel* label : root->findChildren<QLabel*>()) texts.append(label->text());
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) texts.append(button->text());
    for (QGroupBox* box : root->findChildren<QGroupBox*>()) texts.append(box->title());
    for (QComboBox* combo : root->findChildren<QComboBox*>())
        for (int i = 0; i < combo->count(); ++i) texts.append(combo->itemText(i));
    for (QListWidget* list : root->findChildren<QListWidget*>())
        for (int i = 0; i < list->count(); ++i) texts.append(list->item(i)->text());
    QStringList plain;
    for (const QString& text : texts) {
        const QString shown = WithoutMnemonic(text);
        const bool words = std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.isLetter(); });
        if (words && !Qt::mightBeRichText(shown) && !plain.contains(shown)) plain.append(shown);
    }
    return plain;
}

// A button's face: a text, or an icon the theme has a picture for.
bool HasFace(const QAbstractButton* button) {
    if (!button->text().trimmed().isEmpty()) return true;
    const QIcon icon = button->icon();
    return !icon.isNull() && !icon.pixmap(QSize(16, 16)).isNull();
}

}  // namespace

TEST(DockTranslations, EveryShippedFilmTypeNameIsMarkedForTranslation) {
    const PPFilmTypeList list = PPReadFilmTypes(ShippedFilmTypeFile());
    ASSERT_TRUE(list.ok);
    QSet<QString> marked;
    for (const char* name : PPShippedFilmTypeNames) marked.insert(QString::fromUtf8(name));
    int named = 0;
    for (const PPFilmTypeList::Row& row : list.rows) {
        if (row.separator) continue;
        ++named;
        EXPECT_TRUE(marked.contains(row.name)) << row.name.toStdString();
    }
    EXPECT_EQ(named, kPPShippedFilmTypes);
}

TEST(DockTranslations, FilmTypesShowTranslatedNamesAndKeepTheirNumbers) {
    const PPFilmTypeList list = PPReadFilmTypes(ShippedFilmTypeFile());
    ASSERT_TRUE(list.ok);
    for (const char* locale : {"en_GB", "en_US", "fr_FR", "de_DE"}) {
        SCOPED_TRACE(locale);
        CLanguage language(QString::fromLatin1(locale));
        ASSERT_TRUE(language.loaded());
        TranslatedDock d;
        PPFilmTypePanel* panel = d.filmTypePanel();
        ASSERT_NE(panel, nullptr);
        QComboBox* combo = panel->comboBox();
        ASSERT_EQ(combo->count(), (int)list.rows.size());
        for (int i = 0; i < combo->count(); ++i) {
            const PPFilmTypeList::Row& row = list.rows[(size_t)i];
            if (row.separator) continue;
            EXPECT_EQ(combo->itemData(i).toInt(), row.number) << row.name.toStdString();
            if (QLatin1String(locale) == QLatin1String("de_DE"))
                EXPECT_EQ(combo->itemText(i), row.name);
            else
                EXPECT_NE(combo->itemText(i), row.name) << "shown in German";
        }
        // The chosen film type is still read by its number.
        combo->setCurrentIndex(combo->count() - 1);
        EXPECT_EQ(panel->currentFilmType(), list.rows.back().number);
    }
}

TEST(DockTranslations, AFilmTypeWithoutTranslationShowsItsName) {
    CLanguage language(QStringLiteral("fr_FR"));
    ASSERT_TRUE(language.loaded());
    EXPECT_EQ(PPFilmTypeDisplayName(QStringLiteral("Eigener Film 42")), QStringLiteral("Eigener Film 42"));
    EXPECT_EQ(PPFilmTypeDisplayName(QStringLiteral("Sepia - Kupfer")), QString::fromUtf8("Sépia - cuivre"));
}

// Texts that read the same in French and German (names, units, colour words).
const QSet<QString> kSameInFrench = {"OK",     "Ok",    "ISO",      "Cyan",     "Magenta",  "Orange",
                                     "normal", "Aura",  "Position", "Zoom",     "Vignette", "Bokeh",
                                     "Variation", "Dilatation", "Airbag", "original", "Horizontal",
                                     "Entropie", "Vintage", "Polarisation", "Info", "Interface"};

TEST(DockTranslations, InFrenchNoTextOfThePostProcessingDockIsLeftInGerman) {
    const QHash<QString, QSet<QString>> french = ReadTranslationFile(QStringLiteral("fr_FR"));
    ASSERT_FALSE(french.isEmpty());
    QSet<QString> frenchTexts;
    for (const QSet<QString>& translations : french) frenchTexts.unite(translations);

    CLanguage language(QStringLiteral("fr_FR"));
    ASSERT_TRUE(language.loaded());
    TranslatedDock d;
    int checked = 0;
    for (const QString& text : ShownTexts(d.dock.get())) {
        const auto found = french.constFind(text);
        if (found == french.constEnd()) continue;  // not a source text: translated or no text of ours
        ++checked;
        if (kSameInFrench.contains(text)) continue;
        // A German source on show is untranslated, unless it is also the French text of another source.
        const bool translatedElsewhere = frenchTexts.contains(text) && !found->contains(text);
        EXPECT_TRUE(translatedElsewhere) << "shown untranslated: \"" << text.toStdString() << "\"";
    }
    EXPECT_GT(checked, 0);
}

TEST(DockButtonFaces, EveryButtonOfThePostProcessingDockShowsAnIconOrAText) {
    const QString theme = QIcon::themeName();
    QIcon::setThemeName(QStringLiteral("silk"));  // as the main window does
    TranslatedDock d;
    HDRPostProcessingDockWidget* dock = d.dock.get();

    int buttons = 0;
    for (QAbstractButton* button : dock->findChildren<QAbstractButton*>()) {
        if (button->isHidden()) continue;  // hidden on purpose, never shown
        ++buttons;
        EXPECT_TRUE(HasFace(button)) << "blank: " << button->objectName().toStdString() << " in "
                                     << (button->parent() ? button->parent()->metaObject()->className() : "-")
                                     << ", tooltip " << button->toolTip().left(80).toStdString();
    }
    EXPECT_GT(buttons, 20);
    QIcon::setThemeName(theme);
}

TEST(DockButtonFaces, TheIconsOfIconOnlyButtonsAreInTheTheme) {
    // Buttons of the position picker, the compare dock, the preset tiles and the presets dock, the
    // exposure and option windows, the progress window, the grain quality list and the module
    // panels that show nothing but this icon.
    const QString theme = QIcon::themeName();
    QIcon::setThemeName(QStringLiteral("silk"));
    for (const char* name : {"Pipette", "PositionPicker", "CompareBufferFlip", "CompareLuminanceSelectOnOff", "Continue",
                             "ProgressContinue", "ProgressStop", "ProgressWait", "SetDefault", "ExposureDelete",
                             "GrainQuality1", "GrainQuality2", "GrainQuality3", "CM_open", "SP_open",
                             "CompareVertikal", "CompareHorizontal", "CompareDiagonal1", "CompareDiagonal2",
                             "CompareVertikalFlipped", "CompareHorizontalFlipped", "CompareDiagonal1Flipped",
                             "CompareDiagonal2Flipped", "CompareLuminanceSelect1", "CompareLuminanceSelect2",
                             "CompareLuminanceSelect3", "PresetFavourite", "PresetFavouriteUnselected", "PresetCopy",
                             "PresetToDefault", "PresetSave", "PresetEdit", "PresetDelete", "PresetSearchTag",
                             "Gallery", "PresetCombiner", "ShopPage"}) {
        const QIcon icon = QIcon::fromTheme(QLatin1String(name));
        EXPECT_FALSE(icon.isNull() || icon.pixmap(QSize(16, 16)).isNull()) << name;
        EXPECT_FALSE(icon.pixmap(QSize(48, 48)).isNull()) << name;
    }
    QIcon::setThemeName(theme);
}

TEST(DockTranslations, APresetCategoryButtonShortensItsCaptionAndKeepsTheCount) {
    QWidget parent;
    _QPushButton button(&parent, QStringLiteral("Mauvaise exposition"), QStringLiteral("key"));
    button.setFixedWidth(400);
    button.setCaptionText(QStringLiteral("Mauvaise exposition"), QStringLiteral(": 12"));
    parent.show();  // a hidden button gets its resize events when shown
    EXPECT_EQ(button.text(), QStringLiteral("Mauvaise exposition: 12"));
    EXPECT_TRUE(button.toolTip().isEmpty());

    button.setFixedWidth(90);  // too narrow: the caption is shortened, the count stays
    EXPECT_TRUE(button.text().endsWith(QStringLiteral("…: 12"))) << button.text().toStdString();
    EXPECT_EQ(button.toolTip(), QStringLiteral("Mauvaise exposition: 12"));

    button.setFixedWidth(400);  // wide again: the whole text, no tooltip
    EXPECT_EQ(button.text(), QStringLiteral("Mauvaise exposition: 12"));
    EXPECT_TRUE(button.toolTip().isEmpty());
}

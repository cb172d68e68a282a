// The main window in the languages of the shipped translation files: every text it asks the
// translator for has a translation in every file, and its menus, tool bars, start page and a
// dialog read in English and French (pictures kept as artefacts).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMutex>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <algorithm>
#include <functional>

#include "gui_mnemonics.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/hdr_statistic.h"
#include "mainwindow/hdr_statistic_window.h"
#include "mainwindow_test_env.h"
#include "lumora_build_paths.h"

using namespace MainWindowTest;

namespace {

// The names are the endings of the translation files. The first test pairs this list by index with
// its own list of loaded translators, so files[i] there belongs to kLocales[i].
const QStringList kLocales = {"de_DE", "en_GB", "en_US", "fr_FR"};

// Translates nothing and writes down every text it is asked for.
class CRecordingTranslator : public QTranslator {
public:
    // Qt takes a null string as "not known here" and goes on to the source text, so the window
    // under this translator shows its source texts while each request is noted. The disambiguation
    // and the plural number are left out of the note: two requests that differ only in these count
    // as one.
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        if (context && sourceText && *sourceText) {
            QMutexLocker lock(&m_Mutex);
            // Context and source are joined by the control character 0x1f, which the test splits
            // on later. Asking twice for the same pair leaves one entry, as this is a set.
            m_Asked.insert(QString::fromUtf8(context) + '\x1f' + QString::fromUtf8(sourceText));
        }
        return QString();
    }
    // No file is loaded into this object, so the base class would report it as empty, and Qt sends
    // no language change event for an empty translator.
    bool isEmpty() const override { return false; }
    QSet<QString> Asked() const {
        QMutexLocker lock(&m_Mutex);
        return m_Asked;
    }

private:
    // Both members are mutable because translate() is const in QTranslator but has to record here.
    mutable QMutex m_Mutex;
    mutable QSet<QString> m_Asked;
};

// A translator installed on the application while it lives.
class CInstalledTranslator {
public:
    // Only the pointer is kept, so the translator must outlive this object. The tests declare the
    // translator first; the reverse order of destruction then removes it from the application
    // before it dies.
    explicit CInstalledTranslator(QTranslator* translator) : m_pTranslator(translator) {
        QCoreApplication::installTranslator(translator);
    }
    ~CInstalledTranslator() { QCoreApplication::removeTranslator(m_pTranslator); }

private:
    QTranslator* m_pTranslator;
};

bool LoadTranslation(QTranslator& translator, const QString& locale) {
    // The name is given without a suffix, because load() tries .qm by itself. False means that
    // nothing could be loaded.
    return translator.load(QString(LUMORA_TRANSLATIONS_DIR) + "/translation_" + locale);
}

// Runs a modal dialog, hands it to the inspector once it shows and closes it.
void WhileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& inspect) {
    bool seen = false;
    QTimer timer;
    timer.setInterval(50);
    // open() blocks in the dialog's own event loop, and the timer ticks inside that loop. This is
    // how the inspector gets to run while the caller is still waiting in open().
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        // The dialog may not be up at the first tick; the timer keeps running and the next tick
        // looks again.
        if (!dialog || !dialog->isVisible()) return;
        // The timer stops before the wait below, since qWait() handles events and another tick
        // would start a second inspection inside the first.
        timer.stop();
        seen = true;
        QTest::qWait(50);
        inspect(dialog);
        // Closing the dialog ends its event loop and lets open() return.
        dialog->close();
    });
    timer.start();
    open();
    // Fails when open() came back without a visible modal dialog at any tick; otherwise the
    // inspector's checks would be skipped in silence.
    EXPECT_TRUE(seen);
}

void SaveGrab(QWidget* widget, const QString& name) {
    const QImage shot = widget->grab().toImage();
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_FALSE(shot.isNull()) << name.toStdString();
    EXPECT_TRUE(shot.save(ArtefactFolder() + "/" + name + ".png")) << name.toStdString();
}

}  // namespace

TEST(Translations, EveryTextTheWindowAsksForHasAFinishedTranslation) {
    QList<QTranslator*> files;
    // These translators are never installed. They are only asked directly further down, so they do
    // not affect what the window shows.
    for (const QString& locale : kLocales) {
        files.append(new QTranslator());
        ASSERT_TRUE(LoadTranslation(*files.back(), locale)) << locale.toStdString();
    }

    ClearSettingsFolder();
    CRecordingTranslator recorder;
    {
        // The recorder is in place before the window is built, because many texts are asked for
        // during construction, and it stays until the window is gone.
        CInstalledTranslator installed(&recorder);
        auto window = NewMainWindow();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The statistics window is built and destroyed at once without being shown, which adds the
        // texts asked for during its construction.
        HDRStatistic statistic(SettingsFolder());
        statistic.CreateReport();
        { HDRStatisticWindow statisticWindow(nullptr, &statistic); }
        CloseAndDestroy(window);
    }

    const QSet<QString> asked = recorder.Asked();
    int checked = 0;
    for (const QString& entry : asked) {
        const QString context = entry.section('\x1f', 0, 0);
        // Takes everything after the first separator, so a source text that held the character
        // itself would still come back whole.
        const QString source = entry.section('\x1f', 1);
        // Qt's own widgets ask under their class names; their texts are not ours.
        if (context.size() > 1 && context[0] == 'Q' && context[1].isUpper()) continue;
        // Counts only the entries left after the skip above: a context such as "QMenu" is passed
        // over, while "Queue" would be counted because its second letter is small.
        ++checked;
        for (qsizetype i = 0; i < files.size(); ++i) {
            const QString text = files[i]->translate(context.toUtf8().constData(), source.toUtf8().constData());
            // EXPECT rather than ASSERT, so one run lists every missing text in every language.
            EXPECT_FALSE(text.isEmpty()) << kLocales[i].toStdString() << ": " << context.toStdString() << ": \""
                                         << source.toStdString() << "\"";
        }
    }
    // Without a lower limit the test would also pass if the recorder had noted nothing and the
    // loop had no work.
    EXPECT_GT(checked, 100);  // menus, tool bars, docks, statistics
    qDeleteAll(files);
}

TEST(Translations, MenusToolBarsStartPageAndADialogReadInEnglishAndFrench) {
    const struct {
        const char* locale;
        const char* file;
        const char* view;
        const char* exit;
        const char* toolBar;
        const char* statistics;
    } cases[] = {
        {"en_US", "File", "View", "Exit", "Toolbar", "Statistics"},
        {"en_GB", "File", "View", "Exit", "Toolbar", "Statistics"},
        {"fr_FR", "Fichier", "Affichage", "Quitter", "Barre d'outils", "Statistiques"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        QTranslator translator;
        ASSERT_TRUE(LoadTranslation(translator, c.locale));
        // Installed before the window is built, so that the texts are already asked for in this
        // language during construction.
        CInstalledTranslator installed(&translator);
        ClearSettingsFolder();
        auto window = NewMainWindow();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(100);

        // Read as shown: the menus' texts carry their keyboard mnemonics.
        EXPECT_EQ(GUI::WithoutMnemonic(window->findChild<QMenu*>("m_pFileMenu")->title()), c.file);
        EXPECT_EQ(GUI::WithoutMnemonic(window->findChild<QMenu*>("m_pViewMenu")->title()), c.view);
        EXPECT_EQ(GUI::WithoutMnemonic(window->actionByName("exitAct")->text()), c.exit);
        EXPECT_EQ(window->findChild<QToolBar*>("toolBar")->windowTitle(), c.toolBar);
        const QString prefix = QString("translations_") + c.locale;
        SaveGrab(window.get(), prefix + "_window");

        for (QMenu* menu : {window->findChild<QMenu*>("m_pFileMenu"), window->findChild<QMenu*>("m_pViewMenu"),
                            window->findChild<QMenu*>("m_pExtrasMenu")}) {
            // popup() returns at once, unlike exec(), so the loop can go on to wait for the menu
            // and grab it.
            menu->popup(window->mapToGlobal(QPoint(200, 30)));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
            QTest::qWait(50);
            // The file name ends in the first word of the shown title in small letters: "Fichier"
            // gives translations_fr_FR_menu_fichier.png.
            SaveGrab(menu, prefix + "_menu_" + GUI::WithoutMnemonic(menu->title()).section(' ', 0, 0).toLower());
            for (QAction* action : menu->actions()) {
                // These are the German words for load and save; finding one here means that an
                // entry still reads in German.
                EXPECT_FALSE(action->text().contains("laden") || action->text().contains("speichern"))
                    << action->text().toStdString();
            }
            menu->hide();
        }

        WhileModal([&] { window->statistic(); },
                   [&](QWidget* dialog) {
                       EXPECT_EQ(dialog->windowTitle(), c.statistics);
                       SaveGrab(dialog, prefix + "_dialog_statistics");
                   });
        CloseAndDestroy(window);
    }
}

TEST(Translations, EveryMenuTitleAndEntryHasItsOwnMnemonicInEveryLanguage) {
    // The menu bar's entries, then those of each menu as it opens (its sub-menus with it).
    const auto check = [](const QList<QAction*>& actions, const QString& where) {
        // The set starts anew with each call, so a mnemonic must be unique within one bar or menu
        // but may be used again in another.
        QSet<QChar> seen;
        for (QAction* action : actions) {
            const QString shown = GUI::WithoutMnemonic(action->text());
            // Entries without a letter or digit ("---", an external editor not set up) cannot have one.
            if (action->isSeparator() || std::none_of(shown.begin(), shown.end(), [](QChar c) { return c.isLetterOrNumber(); }))
                continue;
            const QChar mnemonic = GUI::MnemonicOf(action->text());
            EXPECT_FALSE(mnemonic.isNull()) << where.toStdString() << ": " << action->text().toStdString();
            EXPECT_FALSE(seen.contains(mnemonic)) << where.toStdString() << ": " << action->text().toStdString();
            // A missing mnemonic is inserted too, as the null character, so a second entry without
            // one is reported both as missing and as a duplicate.
            seen.insert(mnemonic);
        }
    };
    for (const QString& locale : kLocales) {
        SCOPED_TRACE(locale.toStdString());
        QTranslator translator;
        ASSERT_TRUE(LoadTranslation(translator, locale));
        CInstalledTranslator installed(&translator);
        ClearSettingsFolder();
        auto window = NewMainWindow();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        check(window->menuBar()->actions(), "menu bar");
        for (QAction* title : window->menuBar()->actions()) {
            QMenu* menu = title->menu();
            ASSERT_NE(menu, nullptr);
            // Emitted by hand so that whatever is connected to the opening of the menu runs before
            // its entries are read, without showing it.
            emit menu->aboutToShow();
            check(menu->actions(), menu->objectName());
            // Goes one level down, and the second condition keeps an entry that leads back to the
            // same menu from being checked twice.
            for (QAction* entry : menu->actions())
                if (entry->menu() && entry->menu() != menu) check(entry->menu()->actions(), entry->menu()->objectName());
        }
        CloseAndDestroy(window);
    }
}

/*
 * Drives modal dialogs without a user. A call such as Show() or SecurityQuery() blocks until its
 * box closes, so a test first queues an action with OnNextModal; the action receives the open
 * widget and clicks or types to end it. The test then checks the returned answer, what the action
 * recorded and the captured log text. Settings come from a provider installed globally, which
 * SSettingsScope removes at the end of a test.
 */
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "gui_dialogs.h"
#include "gui_services.h"
#include "gui_test_support.h"

namespace {

using TestSupport::CLogCapture;
using TestSupport::OnNextModal;

// Answers false to both settings, so that queries and messages marked as suppressible are not
// shown.
class CSwitchedOff : public GUI::ISettingsProvider {
public:
    bool AlwaysShowSecurityQueries() const override { return false; }
    bool AlwaysShowInformation() const override { return false; }
};

// Installs the provider for one test.
struct SSettingsScope {
    // Only the pointer is handed over, so the provider has to be declared before the scope and
    // thus outlive it. The destructor sets null instead of an earlier provider, so scopes cannot
    // be nested.
    explicit SSettingsScope(const GUI::ISettingsProvider* p) { GUI::SetSettingsProvider(p); }
    ~SSettingsScope() { GUI::SetSettingsProvider(nullptr); }
};

// Compares the whole label, so callers must pass exactly the text given to the box; without a
// match the result is null.
QAbstractButton* ButtonWithText(QWidget* box, const QString& text) {
    for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

TEST(CDialog, ShowReturnsEachOfItsThreeResults) {
    GUI::CDialog dialog;
    auto* ok = new QPushButton("OK", &dialog);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

    // All cases reuse one dialog, so a result left over from the previous round would show up in
    // the next. The code 7 is neither QDialog::Accepted (1) nor Rejected (0) and is expected to
    // count as a controlled close.
    struct SCase {
        std::function<void(QWidget*)> action;
        GUI::CDialog::EResult result;
        const char* name;
    } cases[] = {
        {[ok](QWidget*) { QTest::mouseClick(ok, Qt::LeftButton); }, GUI::CDialog::eACCEPTED, "eACCEPTED"},
        {[](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }, GUI::CDialog::eREJECTED, "eREJECTED"},
        {[&dialog](QWidget*) { dialog.CloseControlled(); }, GUI::CDialog::eCONTROLLED_CLOSED, "eCONTROLLED_CLOSED"},
        {[&dialog](QWidget*) { dialog.done(7); }, GUI::CDialog::eCONTROLLED_CLOSED, "eCONTROLLED_CLOSED"},
    };
    for (const SCase& c : cases) {
        OnNextModal(c.action);
        CLogCapture log;
        EXPECT_EQ(dialog.Show(), c.result) << c.name;
        EXPECT_TRUE(log.Text().contains(QStringLiteral("GUI::CDialog::Show() -> Return value: %1").arg(c.name)))
            << log.Text().toStdString();
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(CDialog, ControlledCloseOfHiddenDialogDoesNothing) {
    GUI::CDialog dialog;
    CLogCapture log;
    dialog.CloseControlled();
    EXPECT_TRUE(log.Text().isEmpty());
    // A later ordinary reject is not taken for a controlled close.
    OnNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(dialog.Show(), GUI::CDialog::eREJECTED);
}

TEST(SecurityQuery, AnswersYesAndNoThroughTheBox) {
    struct SCase {
        const char* button;
        bool expected;
    } cases[] = {{"Ja", true}, {"Nein", false}};
    for (const SCase& c : cases) {
        QString title;
        OnNextModal([&title, &c](QWidget* box) {
            title = box->windowTitle();
            QTest::mouseClick(ButtonWithText(box, c.button), Qt::LeftButton);
        });
        // No provider is installed here, so the query appears although the last argument makes it
        // suppressible.
        EXPECT_EQ(GUI::SecurityQuery(nullptr, "Löschen?", "Wirklich löschen?", "Ja", "Nein", true, true), c.expected);
        EXPECT_EQ(title, "Löschen?");
    }
    // Escape answers the safe way.
    OnNextModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_FALSE(GUI::SecurityQuery(nullptr, "t", "x", "Ja", "Nein", true, false));
}

TEST(SecurityQuery, SwitchedOffQueryAnswersWithoutShowing) {
    CSwitchedOff off;
    SSettingsScope scope(&off);
    bool shown = false;
    // Polls for a modal box while events are processed and closes it, so an unexpected box makes
    // the test fail instead of hanging it.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&shown]() {
        if (QApplication::activeModalWidget()) {
            shown = true;
            QApplication::activeModalWidget()->close();
        }
    });
    probe.start(1);
    CLogCapture log;
    EXPECT_TRUE(GUI::SecurityQuery(nullptr, "t", "x", "Ja", "Nein", true, true));
    EXPECT_TRUE(log.Text().contains("GUI::SecurityQuery() -> Security query suppressed."));
    // The timer fires only while events run, so this wait gives the probe its chance to see a box.
    QTest::qWait(20);
    EXPECT_FALSE(shown);
    // The probe has to stop before the last query, or it would close the box that is meant to
    // appear there.
    probe.stop();
    EXPECT_TRUE(GUI::SecurityQuery(nullptr, "t", "x", "Ja", "Nein", false, false));  // ask false

    // A query that is not suppressible is still shown.
    OnNextModal([](QWidget* box) { QTest::mouseClick(ButtonWithText(box, "Nein"), Qt::LeftButton); });
    EXPECT_FALSE(GUI::SecurityQuery(nullptr, "t", "x", "Ja", "Nein", true, false));
}

TEST(Information, ShowsOneButtonUnlessSwitchedOff) {
    // Stays at -1 if the action never ran, which differs from a box with no buttons.
    int buttons = -1;
    OnNextModal([&buttons](QWidget* box) {
        buttons = static_cast<int>(static_cast<QMessageBox*>(box)->buttons().size());
        QTest::mouseClick(ButtonWithText(box, "Weiter"), Qt::LeftButton);
    });
    GUI::Information(nullptr, "Hinweis", "Fertig.", "Weiter", true, true);
    EXPECT_EQ(buttons, 1);

    CSwitchedOff off;
    SSettingsScope scope(&off);
    CLogCapture log;
    GUI::Information(nullptr, "Hinweis", "Fertig.", "Weiter", true, true);
    GUI::Information(nullptr, "Hinweis", "Fertig.", "Weiter", false, false);
    // Just one line for two calls: the second has its show flag off, so it ends without a log
    // entry.
    EXPECT_EQ(log.Text(), "GUI::Information() -> Information suppressed.\n");
}

TEST(HDRMessageBox, DefaultsToTheSafeAnswer) {
    HDRMessageBox box(nullptr, QMessageBox::Question, "t", "x", "Ja", "Nein");
    // Pressing Enter without thinking therefore answers no, until setDefaultYes() is called.
    EXPECT_EQ(box.defaultButton(), box.noButton());
    box.setDefaultYes();
    EXPECT_EQ(box.defaultButton(), box.yesButton());
    // An empty yes text leaves that button out, so yesButton() is null and isYesClicked() must
    // cope with it.
    HDRMessageBox single(nullptr, QMessageBox::Information, "t", "x", "", "Ok");
    EXPECT_EQ(single.yesButton(), nullptr);
    EXPECT_EQ(single.buttons().size(), 1);
    EXPECT_FALSE(single.isYesClicked());
}

TEST(ShowCriticalError, ShowsTheExceptionText) {
    QString title, text;
    OnNextModal([&title, &text](QWidget* box) {
        title = box->windowTitle();
        text = static_cast<QMessageBox*>(box)->text();
        QTest::mouseClick(ButtonWithText(box, "Ok"), Qt::LeftButton);
    });
    GUI::ShowCriticalError(std::runtime_error("Datei defekt"));
    EXPECT_EQ(title, "Critical Error");
    EXPECT_EQ(text, "A system error has occurred: Datei defekt");
}

TEST(GetTextInput, ReturnsTextOrNullWhenCancelled) {
    OnNextModal([](QWidget* dialog) {
        QLineEdit* edit = dialog->findChild<QLineEdit*>();
        // The field starts with "Preset 1"; selecting it makes the typed text replace it.
        edit->selectAll();
        QTest::keyClicks(edit, "Preset 2");
        QTest::mouseClick(ButtonWithText(dialog, "Speichern"), Qt::LeftButton);
    });
    EXPECT_EQ(GUI::GetTextInput(nullptr, "Name", "Name des Presets", "Preset 1", "Speichern", "Abbrechen"), "Preset 2");

    OnNextModal([](QWidget* dialog) { QTest::mouseClick(ButtonWithText(dialog, "Abbrechen"), Qt::LeftButton); });
    const QString cancelled = GUI::GetTextInput(nullptr, "Name", "Name", "Preset 1", "Speichern", "Abbrechen");
    // Null, not merely empty, marks the cancel, so a caller can tell it from an empty text.
    EXPECT_TRUE(cancelled.isNull());

    HDRInputDialog dialog(nullptr, "Name", "Etikett", "x", "OK", "Abbrechen");
    // The dialog pads its label with 50 trailing spaces, so labelText() is longer than the text
    // passed in.
    EXPECT_EQ(dialog.labelText(), "Etikett" + QString(50, ' '));
}

}  // namespace

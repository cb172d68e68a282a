// The window's links to the outside: the manual, the home page, the logo button's news and the
// update check of the menu.
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QUrl>
#include <iostream>

#include "app/app_state.h"
#include "core/mp_settings.h"
#include "downloads.h"
#include "gui/gui_dialogs.h"
#include "hdr_main_window.h"
#include "hdr_statistic.h"
#include "translated_keys.h"

namespace {

// From this width on, the news box gets larger buttons.
bool LinksWideScreen() { return MP_UI_GetScreenWidth() >= 3840; }

}  // namespace

QString HDRMainWindow::helpFilePath() const {
    // Built from the current working directory, so it depends on where the program runs. With the
    // locale "de" the name becomes "help/lumorahelp3_de.pdf".
    return QDir::currentPath() + "/help/" + "lumora" + QString("help%1_").arg(3) + AppStateSingleton()->m_sLocale +
           ".pdf";
}

void HDRMainWindow::help() {
    if (m_pHDRStatistic) m_pHDRStatistic->Count("m_iHelpOpened", 1);
    const QString path = helpFilePath();
    if (MP_UI_GetDebugOutput()) std::cout << "Öffne: " << path.toStdString() << std::endl;
    // fromLocalFile() turns the path into a proper file URL, including drive letters and spaces,
    // which a plain QUrl would misread.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void HDRMainWindow::homepage() {
    if (m_pHDRStatistic) m_pHDRStatistic->Count("m_iHomepageOpened", 1);
    QString address = TranslatedKey("HDRMainWindow", QT_TRANSLATE_NOOP("HDRMainWindow", "Homepage URL"),
                                    QStringLiteral("CODE_HOMEPAGEURL"));
    // A translated text may hold the placeholder alone or within a longer address; one without it
    // is opened unchanged.
    address.replace("CODE_HOMEPAGEURL", m_Texts.homepageURL);
    QDesktopServices::openUrl(QUrl(address));
}

void HDRMainWindow::OpenHomepage() { homepage(); }

void HDRMainWindow::updateCheckOnMenu() { m_pDownloads->showUpdateInformation(true); }

void HDRMainWindow::mervaleLogo() {
    // Without news the logo simply leads to the home page, and this is not counted in the
    // statistic as homepage() does.
    if (m_pDownloads->newsText().isEmpty()) {
        QDesktopServices::openUrl(QUrl(m_Texts.homepageURL));
        return;
    }
    // Escaped, so that markup characters in the news appear as text and are not taken for
    // formatting.
    HDRMessageBox box(this, QMessageBox::Information, tr("Neuigkeiten"), m_pDownloads->newsText().toHtmlEscaped(), QString(),
                      tr("Ok"));
    box.setStyleSheet(LinksWideScreen()
                          ? "QMessageBox { background-color: #5f5f5f; } QPushButton {min-width:80px; min-height: 30px}"
                          : "QMessageBox { background-color: #5f5f5f; } QPushButton {min-width:50px; min-height: 20px}");
    GUI::ExecMessageBox(box);
}

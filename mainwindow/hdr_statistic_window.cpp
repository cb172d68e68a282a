/*
 * Shows the counter report in a read-only text browser with an exit button. The constructor only
 * builds the widgets; the text is fetched in the show event, so each opening displays current
 * counts. The statistic object is borrowed and never deleted here, so it must outlive the window
 * unless it is null.
 */
#include "hdr_statistic_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "gui_common.h"
#include "hdr_statistic.h"
#include "core/mp_settings.h"
#include "translated_keys.h"

HDRStatisticWindow::HDRStatisticWindow(QWidget* parent, HDRStatistic* statistic)
    : HDRInfoDialog(parent), m_pStatistic(statistic) {
    setWindowTitle(TranslatedKey("HDRStatisticWindow",
                                 QT_TRANSLATE_NOOP("HDRStatisticWindow", "Statistic Window Title"), "Statistik"));
    // Screens at least 3840 wide get the larger fixed sizes for both browser and button.
    const bool large = MP_UI_GetScreenWidth() >= 3840;

    auto* column = new QVBoxLayout();
    m_pMainLayout->insertLayout(-1, column);
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    // The dialog is the parent, so Qt deletes the browser with it and the destructor has nothing
    // to do.
    m_pTextBrowser = new QTextBrowser(this);
    m_pTextBrowser->setReadOnly(true);
    m_pTextBrowser->setFixedSize(large ? QSize(800, 800) : QSize(600, 600));
    m_pTextBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTextBrowser->setOpenExternalLinks(true);
    column->addWidget(m_pTextBrowser);

    auto* buttons = new QHBoxLayout();
    column->addLayout(buttons);
    m_pExitButton = new QPushButton(
        TranslatedKey("HDRStatisticWindow", QT_TRANSLATE_NOOP("HDRStatisticWindow", "Statistic Exit"), "OK"), this);
    m_pExitButton->setFixedSize(large ? QSize(106, 42) : QSize(76, 34));
    m_pExitButton->setToolTip(
        "<H4><p>" +
        TranslatedKey("HDRStatisticWindow",
                      QT_TRANSLATE_NOOP("HDRStatisticWindow", "tooltip StatistikWindow verlassen"),
                      "Statistikfenster verlassen") +
        "</p></H4><p></p>");
    buttons->addWidget(m_pExitButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    connect(m_pExitButton, &QPushButton::clicked, this, &HDRStatisticWindow::exitClicked);
}

HDRStatisticWindow::~HDRStatisticWindow() = default;

void HDRStatisticWindow::exitClicked() { close(); }

// Calls the QDialog version directly, so a done() in HDRInfoDialog would not run.
void HDRStatisticWindow::done(int r) { QDialog::done(r); }

void HDRStatisticWindow::showEvent(QShowEvent* event) {
    // The text is set before the base class handles the event. Without a statistic object the
    // browser stays empty.
    if (m_pStatistic) m_pTextBrowser->setHtml(m_pStatistic->CreateReport());
    QDialog::showEvent(event);
}

/*
 * Lists the cameras known to the RAW library as an HTML page, grouped by maker, and can hand that
 * page to the desktop's web browser. The constructor first reads the camera table and the makers
 * derived from it, then builds the widgets, among them a maker filter filled from that list.
 * Showing the dialog or changing the filter rebuilds the page from the table and the filter's
 * current index. The finished HTML is kept as a member, so the export writes the text last
 * displayed, filter included.
 */
#include "modules/raw/hdr_rawformat_window.h"

#include <libraw/libraw.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdio>
#include <iostream>

#include "app/app_identity.h"
#include "gui_desktop.h"
#include "gui_inputs.h"
#include "mp_engine.h"

namespace {
// The tags make Qt treat the tooltip as rich text, which it wraps instead of showing one long
// line.
QString tooltipOf(const QString& text) { return "<H4><p>" + text + "</p></H4><p></p>"; }
// Text without a blank comes back whole, so a one-word camera entry is its own maker.
QString firstWord(const QString& text) {
    const int blank = text.indexOf(' ');
    return blank < 0 ? text : text.left(blank);
}
}  // namespace

// Starts at 70 % of the screen width with half of that as height, and shrinks in steps of 5 % of
// the width until the height is below H. 1920 x 1080 passes at once with about 1344 x 672; 5120 x
// 1440 needs the step to 0.55, about 2816 x 1408. The lower bound on f ends the loop for extreme
// shapes, where the height may still be H or more.
QSize HDRRawformatWindow::browserSize(int W, int H) {
    float f = 0.7f;
    int width = 0, height = 0;
    do {
        width = int(float(W) * f);
        height = int(float(W) * f * 0.5f);
        f -= 0.05f;
    } while (height >= H && f > 0.05f);
    return QSize(width, height);
}

HDRRawformatWindow::HDRRawformatWindow(GUI::IWindowServices& services, QWidget* parent)
    : HDRInfoDialog(parent), m_Services(services) {
    setWindowTitle(tr("Rawformat Window Title"));
    const QRect screen = GUI::GetScreenGeometry();
    const QSize size = browserSize(screen.width(), screen.height());
    m_iBrowserWidth = size.width();
    m_iBrowserHeight = size.height();
    // Must run before the combo box is built, which takes its entries from m_Producers.
    fillCameraTable();
    const bool wide = MP_UI_GetScreenWidth() >= 3840;

    auto* column = new QVBoxLayout();
    column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pMainLayout->addLayout(column);

    auto* top = new QHBoxLayout();
    top->setAlignment(Qt::AlignCenter);
    m_pProducerLabel = new QLabel(tr("Hersteller:"), this);
    m_pProducerComboBox = new GUI::CComboBox(this, false);
    m_pProducerComboBox->setObjectName("m_pProducerComboBox");
    m_pProducerComboBox->setFixedSize(wide ? 280 : 200, wide ? 32 : 24);
    m_pProducerComboBox->setMaxVisibleItems(30);
    m_pProducerComboBox->setToolTip(tooltipOf(tr("Tooltip Hersteller wählen")));
    m_pProducerComboBox->addItem(tr("alle Hersteller"));
    // The separator occupies index 1, so maker i sits at combo index i + 2; updateText() relies on
    // this offset.
    m_pProducerComboBox->insertSeparator(1);
    m_pProducerComboBox->addItems(m_Producers);
    // Connected only after the items are in: the first addItem() changes the current index, and
    // the slot would then write to a text browser that is not created yet.
    connect(m_pProducerComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &HDRRawformatWindow::producerSelected);
    top->addWidget(m_pProducerLabel);
    top->addWidget(m_pProducerComboBox);
    column->addLayout(top);

    m_pTextBrowser = new QTextBrowser(this);
    m_pTextBrowser->setObjectName("m_pTextBrowser");
    m_pTextBrowser->setReadOnly(true);
    m_pTextBrowser->setFixedSize(m_iBrowserWidth, m_iBrowserHeight);
    m_pTextBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTextBrowser->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTextBrowser->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    column->addWidget(m_pTextBrowser);

    auto* bottom = new QHBoxLayout();
    const QSize buttonSize = wide ? QSize(206, 40) : QSize(126, 34);
    m_pBrowserButton = new QPushButton(tr("im Browser öffnen"), this);
    m_pBrowserButton->setFixedSize(buttonSize);
    m_pBrowserButton->setToolTip(tooltipOf(tr("Tooltip Rawformat im Browser öffnen")));
    connect(m_pBrowserButton, &QPushButton::clicked, this, &HDRRawformatWindow::browserClicked);
    m_pCloseButton = new QPushButton(tr("Schließen"), this);
    m_pCloseButton->setFixedSize(buttonSize);
    m_pCloseButton->setToolTip(tooltipOf(tr("Rawformat Window verlassen")));
    connect(m_pCloseButton, &QPushButton::clicked, this, &HDRRawformatWindow::confirmClicked);
    bottom->addWidget(m_pBrowserButton, 0, Qt::AlignLeft | Qt::AlignBottom);
    bottom->addStretch();
    bottom->addWidget(m_pCloseButton, 0, Qt::AlignRight | Qt::AlignBottom);
    column->addLayout(bottom);
}

// The RAW library's list, in its order; makers in order of first appearance, compared without case.
void HDRRawformatWindow::fillCameraTable() {
    m_CameraTable.clear();
    m_Producers.clear();
    if (const char** list = libraw_cameraList()) {
        // The list ends with a null pointer. Each name is copied into a QString, and a null list
        // leaves both tables empty.
        for (int i = 0; list[i]; ++i) m_CameraTable.append(QString::fromUtf8(list[i]));
    }
    for (const QString& entry : m_CameraTable) {
        const QString maker = firstWord(entry);
        if (!m_Producers.contains(maker, Qt::CaseInsensitive)) m_Producers.append(maker);
    }
}

void HDRRawformatWindow::updateText() {
    const int filter = m_pProducerComboBox->currentIndex();
    // The title counts the whole table, whatever the filter selects.
    QString text = "<center><p><font size=6><b>" + tr("Rawformat Title") + " (" +
                   QString::number(m_CameraTable.size()) + ")" + "</b></font></p></center>";
    text += "<center><p><font size=5>" + QCoreApplication::translate("Program", "VERSION_NAME_NEUTRAL LUMORA") + " " +
            QCoreApplication::translate("Program", "LUMORA VERSION_PRO") + " - " + AppIdentity::VersionTextLong() +
            "</font></p></center>";
    // Index 0 means all makers. The range check keeps the separator and an index of -1 from
    // reaching m_Producers.
    if (filter != 0 && filter - 2 >= 0 && filter - 2 < m_Producers.size())
        text += "<br><center><p><font size=6><i>" + tr("Suchfilter") + ": " + m_Producers[filter - 2] +
                "</i></font></p></center>";
    for (int i = 0; i < m_Producers.size(); ++i) {
        if (filter != 0 && filter != i + 2) continue;
        const QString& maker = m_Producers[i];
        // The heading comes before the cameras are counted, so it carries a placeholder that is
        // replaced by the count after the loop.
        const QString placeholder = QString("KEY_MODEL_%1").arg(i);
        text += "<br><center><p><font size=6><u>" + maker + " (" + placeholder + ")" + "</u></font></p></center>";
        text += "<center><font size=5>";
        const QString match = firstWord(maker);
        int shown = 0;
        for (const QString& entry : m_CameraTable) {
            if (!entry.startsWith(match, Qt::CaseSensitive)) continue;
            QString display = entry;
            // Drops the maker from the line, as the heading already names it; an entry without a
            // blank has no match and stays whole.
            display.remove(firstWord(entry) + " ", Qt::CaseInsensitive);
            text += "<p>" + display + "</p>";
            ++shown;
        }
        text += "</font></center>";
        // Placeholders are unique per maker; KEY_MODEL_1 must not hit KEY_MODEL_10, so the
        // closing parenthesis is part of the match.
        text.replace(placeholder + ")", QString::number(shown) + ")", Qt::CaseInsensitive);
    }
    m_sText = text;
    m_pTextBrowser->setHtml(m_sText);
}

// Written through a temporary file; the browser is asked only for a file that was written.
void HDRRawformatWindow::browserClicked() {
    // Without a folder of the program's (a window of its own) the per-user folder of the desktop.
    const QString programFolder = m_Services.UserSettingsPath();
    const QString folder = programFolder.isEmpty() ? GetUserSettingsFolder() : programFolder;
    // The file name is appended directly, so the folder string has to end with a separator.
    const QString path = folder + "rawformat.html";
    const QString temporary = path + ".tmp";
    QFile::remove(temporary);
    QFile file(temporary);
    bool ok = file.open(QIODevice::ReadWrite | QIODevice::Truncate);
    if (ok) {
        const QByteArray bytes = ("<font face=Arial,Verdana>" + m_sText + "\n").toUtf8();
        // A short write counts as a failure. The flush stands before "&& ok" so that it runs even
        // then, and its own failure is caught before the rename.
        ok = file.write(bytes) == bytes.size();
        ok = file.flush() && ok;
        file.close();
    }
    // The file is closed by now, and the temporary lies in the same folder, so the rename does not
    // cross file systems. encodeName() gives the C function the path in the system's file name
    // encoding.
    if (ok) ok = std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok) {
        QFile::remove(temporary);
        std::cout << "rawformat: could not write " << path.toStdString() << std::endl;
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        std::cout << "rawformat: could not open " << path.toStdString() << std::endl;
}

void HDRRawformatWindow::confirmClicked() { close(); }

// The index is not needed because updateText() reads the combo box itself.
void HDRRawformatWindow::producerSelected(int /*index*/) { updateText(); }

// Calls QDialog directly, so a done() override in HDRInfoDialog would not run.
void HDRRawformatWindow::done(int r) { QDialog::done(r); }

// The constructor leaves the browser empty; the text is built here, before the dialog appears and
// its export button can be pressed.
void HDRRawformatWindow::showEvent(QShowEvent* event) {
    updateText();
    QDialog::showEvent(event);
}

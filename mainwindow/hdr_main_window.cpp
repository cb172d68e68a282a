#include "hdr_main_window.h"

#include <QRegularExpression>
#include <iostream>

#include "app/app_identity.h"

HDRMainWindow* g_pMainWindow = nullptr;

HDRMainWindow::HDRMainWindow(int openClErrorFlag, QString arguments, QString operatingSystem)
    : QMainWindow(nullptr),
      m_iOpenClErrorFlag(openClErrorFlag),
      m_sOperatingSystem(std::move(operatingSystem)),
      m_sUserSettingsPath(GetUserSettingsFolder()) {
    g_pMainWindow = this;
    setWindowTitle("Lumora 4 Pro");
    resize(1280, 800);
    interpretCommandLine(arguments);
}

HDRMainWindow::~HDRMainWindow() {
    if (g_pMainWindow == this) g_pMainWindow = nullptr;
}

QString HDRMainWindow::resolveStyleTokens(const QString& styleSheet) const {
    // Neutral values of the default dark style.
    static const QRegularExpression token(QStringLiteral("STYLE_([A-Z]+)([+-][0-9]+)?"));
    QString result;
    qsizetype last = 0;
    auto it = token.globalMatch(styleSheet);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        result += styleSheet.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        const int offset = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
        if (name == "BORDERRADIUS") {
            result += QString::number(std::max(0, 4 + offset)) + "px";
        } else if (name.startsWith("FONTSIZE")) {
            result += "12px";
        } else if (name == "FONTFAMILY") {
            result += "Sans Serif";
        } else {
            int grey = 0x3C;
            if (name.startsWith("TEXTCOLOR") || name == "PROBARTEXTCOL") grey = 0xD0;
            else if (name.startsWith("MAINCOLOR") || name == "SELECTCOLOR") grey = 0x6F;
            else if (name.startsWith("BORDERCOLOR")) grey = 0x20;
            grey = std::clamp(grey + offset * 8, 0, 255);
            result += QStringLiteral("%1%1%1").arg(grey, 2, 16, QChar('0'));
        }
        last = m.capturedEnd();
    }
    result += styleSheet.mid(last);
    return result;
}

bool HDRMainWindow::saveRecoveryProject(const QString&) { return false; }

void HDRMainWindow::interpretCommandLine(const QString& arguments) { m_sLastCommandLine = arguments; }

void HDRMainWindow::receiveMessage(QString message) {
    std::cout << "Message received: " << message.toStdString() << std::endl;
    interpretCommandLine(message);
}

FREE_IMAGE_FORMAT HDRMainWindow::freeImageGetFIFFromFilename(const QString& path) {
    return FreeImage_GetFIFFromFilename(path.toUtf8().constData());
}

FREE_IMAGE_FORMAT HDRMainWindow::freeImageGetFileType(const QString& path, int size) {
    return FreeImage_GetFileType(path.toUtf8().constData(), size);
}

FIBITMAP* HDRMainWindow::freeImageLoad(FREE_IMAGE_FORMAT format, const QString& path, int flags) {
    return FreeImage_Load(format, path.toUtf8().constData(), flags);
}

FIBITMAP* HDRMainWindow::applyExifOrientation(FIBITMAP* bitmap) { return bitmap; }

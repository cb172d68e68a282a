// The main window as far as start-up, the shell and the widget layer need it. A stand-in until
// the full main window (docks, module windows, menus, command-line handling) is built.
#pragma once

#include <FreeImage.h>

#include <QMainWindow>
#include <QString>

class HDRMainWindow : public QMainWindow {
    Q_OBJECT

public:
    HDRMainWindow(int openClErrorFlag, QString arguments, QString operatingSystem);
    ~HDRMainWindow() override;

    QString getUserSettingsPath() const { return m_sUserSettingsPath; }
    QString operatingSystemName() const { return m_sOperatingSystem; }
    // Replaces every STYLE_ token with a value of the current style.
    QString resolveStyleTokens(const QString& styleSheet) const;
    int getProgressDelay() const { return 500; }
    // Nothing can be saved yet: no project exists.
    bool saveRecoveryProject(const QString& path);
    // The command line of this start or of a later start handed over by it.
    void interpretCommandLine(const QString& arguments);
    QString lastCommandLine() const { return m_sLastCommandLine; }

    // FreeImage wrappers; paths are handed to FreeImage as UTF-8.
    static FREE_IMAGE_FORMAT freeImageGetFIFFromFilename(const QString& path);
    static FREE_IMAGE_FORMAT freeImageGetFileType(const QString& path, int size);
    static FIBITMAP* freeImageLoad(FREE_IMAGE_FORMAT format, const QString& path, int flags);
    // Rotates by the EXIF orientation when the series load options ask for it (not yet: unchanged).
    static FIBITMAP* applyExifOrientation(FIBITMAP* bitmap);

public slots:
    void receiveMessage(QString message);

private:
    int m_iOpenClErrorFlag = 0;
    QString m_sOperatingSystem;
    QString m_sUserSettingsPath;
    QString m_sLastCommandLine;
};

// The program-wide main window; null until its constructor has run.
extern HDRMainWindow* g_pMainWindow;

// The main window's plain state, grouped by what it belongs to: the session's folders and the
// hand-over of a host program, the facts of this start, the open document and the look of the
// interface. The window owns one of each (HDRMainWindow::sessionPaths() and its siblings).
#pragma once

#include <QString>
#include <QStringList>

// The folders of this session and the paths a host program handed over with its files.
struct SSessionPaths {
    QString home;          // the user's home folder
    QString userSettings;  // the per-user settings folder, with a closing "/"
    // The hand-over of the plug-in files: the host's source file, the exchange folder the images
    // come from, the folder and the name under which the result goes back.
    QString source;
    QString import;
    QString exportFolder;
    QString exportImage;
    // The folder of the images a host handed over; the image dialog starts there. Emptied by
    // the project reset.
    QString imageFolder;
};

// The facts of this start: how the program was started and by which host.
struct SStartupFacts {
    bool openCLFailed = false;     // the OpenCL set-up at start-up failed
    QString operatingSystem;       // the system description logged at start-up
    QString startMode;             // "FILTER" when started as a host's filter
    QString pluginType;            // the hand-over's plug-in type ("FILTER", ...)
    QString importApplication;     // the host of the hand-over ("Lightroom", ..., "none")
    quint32 startTime = 0;         // UTC seconds of the start and of the close
    quint32 closeTime = 0;
};

// What the window shows and knows of the open document.
struct SDocumentState {
    // The open project is a shipped example: it is never saved and never asked about.
    bool exampleProject = false;
    // The next shown series is fitted into the preview once (again after a project reset).
    bool fitPreviewOnce = true;
    // A document arrived through the command line, a message or a hand-over.
    bool welcomeHandled = false;
    // A video opened as an image sequence, and its file.
    bool videoIsLoaded = false;
    QString videoFilePath;
    // The image shown by the central image view without an exposure series, and its file.
    QString shownImagePath;
};

// The style settings, mirrored in "stylecode.ini".
struct SStyleSettings {
    int code = 99;
    int color = 0x5D564F;
    bool border = false;
    int fontSize = 2;
    QString fontFamily;
};

// The filters of the file dialogs, built in the interface's language at start-up.
struct SFileFilters {
    QString video;
    QString image;
    QString save;    // 8- and 16-bit result formats
    QString save32;  // 32-bit result formats
    QString project;
};

// Texts of the window: the start page's HTML, the welcome window's text, the home page's address
// and the caption the link information adds to the title (" - <caption>", or empty).
struct SWindowTexts {
    QString start;
    QString welcome;
    QString homepageURL;
    QString caption;
};

// The other installed programs of the family, in the order of the send-to combo box: their
// display names and their program files.
struct SSiblingPrograms {
    QStringList displayNames;
    QStringList applications;
};

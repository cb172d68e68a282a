// The environment of the main-window tests: one application object per test process, a private
// home folder, and helpers to build a main window with its start-up log captured.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <sstream>
#include <streambuf>

#include <ostream>

class HDRMainWindow;

// Readable failure messages for texts and text lists.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace MainWindowTest {

// The per-user settings folder below the private home ("<home>/Lumora 4 Pro/").
QString SettingsFolder();
// Removes every file of the settings folder, so that a test starts like a first start.
void ClearSettingsFolder();
// The folder for pictures the tests leave behind ($LUMORA_TEST_OUTPUT, else the working folder).
QString ArtefactFolder();
// Writes a file, creating its folder.
void WriteFile(const QString& path, const QByteArray& content);
QByteArray ReadFile(const QString& path);
// The shipped program files (settings/shortcuts.ini, images/); the tests run in this folder.
QString ProgramFolder();

// Standard output collected while the object lives.
class CCoutCapture {
public:
    CCoutCapture();
    ~CCoutCapture();
    std::string Text() const { return m_Stream.str(); }

private:
    std::ostringstream m_Stream;
    std::streambuf* m_pSaved;
};

// A main window as start-up builds it, with its construction log.
std::unique_ptr<HDRMainWindow> NewMainWindow(std::string* log = nullptr, const QString& commandLine = QString());
// Closes the window as the user would (the close handler runs) and destroys it.
void CloseAndDestroy(std::unique_ptr<HDRMainWindow>& window, std::string* log = nullptr);
// Shows the window at the given size over a drawn 900 x 600 gradient picture (written into
// `folder`), in the default window state with the post-processing docks (dock mode 4).
::testing::AssertionResult ShowOverGradientPicture(HDRMainWindow& window, int width, int height, const QString& folder);

// A dock or window of the main window, found by its object name; null when there is none.
// (Window is a parameter so that this header needs only the declaration of HDRMainWindow.)
template <class T, class Window = HDRMainWindow>
T* WindowPart(const Window& window, const char* objectName) {
    return window.template findChild<T*>(QString::fromLatin1(objectName));
}

}  // namespace MainWindowTest

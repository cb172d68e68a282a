/*
 * Keeps one program instance per key and guards event delivery in it. The first instance creates a
 * shared memory segment and polls it with a timer; a later one attaches to it, writes its message
 * there and leaves the reading to the first. Events pass through notify(), which catches escaping
 * exceptions, and through the application's own filter, which swallows input while the engine is
 * busy. A CGlobalState filter can additionally sit on the application and hold input back for one
 * receiver.
 */
#include "hdr_application.h"

#include <unistd.h>

#include <QFileInfo>
#include <QFileOpenEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSysInfo>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <new>
#include <typeinfo>

#include "app_identity.h"
#include "core/mp_settings.h"
#include "gui/gui_dialogs.h"

namespace {
// Empty means that notify() saves nothing and leaves the paragraph about a saved project out of
// its box.
std::function<bool()> g_RecoverySaver;
}  // namespace

void SetRecoverySaver(std::function<bool()> saver) { g_RecoverySaver = std::move(saver); }

namespace InstanceMessage {

void Write(QSharedMemory& segment, const QString& message) {
    // The bytes are put together before locking, so the lock covers just the copy. "ab" becomes
    // '1', 'a', 'b' and a NUL, four bytes.
    QByteArray bytes("1");
    bytes += message.toUtf8();
    bytes += '\0';
    segment.lock();
    // A message cut here loses its closing NUL; Take() copes with that.
    const qsizetype count = std::min<qsizetype>(segment.size(), bytes.size());
    if (segment.data() && count > 0) std::memcpy(segment.data(), bytes.constData(), size_t(count));
    segment.unlock();
}

bool Take(QSharedMemory& segment, QString* message) {
    segment.lock();
    // This constructor copies the bytes, so the text can be decoded after the lock is released.
    const QByteArray bytes = segment.data() ? QByteArray(static_cast<const char*>(segment.constData()), segment.size())
                                            : QByteArray();
    segment.unlock();
    // The array is empty when the segment is not attached.
    if (bytes.isEmpty() || bytes.at(0) == '0') return false;

    const QByteArray text = bytes.mid(1);
    // Without a NUL the message filled the segment, and everything behind the marker is the text.
    const qsizetype end = text.indexOf('\0');
    *message = QString::fromUtf8(end < 0 ? text : text.left(end));

    // Marked as read before anyone acts on it, so that a nested event loop cannot take it twice.
    segment.lock();
    if (segment.data()) static_cast<char*>(segment.data())[0] = '0';
    segment.unlock();
    return true;
}

}  // namespace InstanceMessage

namespace {

// Only an instance of the same user may receive this process's arguments: a segment whose key
// file belongs to another user is never attached (and this process then runs alone).
bool KeyBelongsToThisUser(const QSharedMemory& segment) {
    const QFileInfo keyFile(segment.nativeKey());
    // A key file that does not exist passes too; attach() then decides.
    return !keyFile.exists() || keyFile.ownerId() == uint(::getuid());
}

// The operating-system part of the fatal-error box.
QString OperatingSystemName() { return QSysInfo::prettyProductName(); }

}  // namespace

bool IsEngineBusyForInput() { return MP_UI_GetAnimMode() == 1 || MP_UI_GetBrowserMode() >= 1; }

HDRApplication::HDRApplication(int& argc, char** argv, const QString& key) : QApplication(argc, argv) {
    // A filter on the application object sees the events of the objects in the main thread before
    // they do, which is what lets eventFilter() hold input back from every widget.
    installEventFilter(this);

    // A segment left behind by an instance that did not end normally has no owner any more:
    // attaching and detaching again removes it, while a running instance keeps its own.
    {
        QSharedMemory stale(key);
        if (KeyBelongsToThisUser(stale) && stale.attach()) stale.detach();
    }

    m_SharedMemory.setKey(key);
    // Attaching succeeds when another process holds the segment. This process then only sends: it
    // starts no timer, so it cannot take back its own message.
    if (KeyBelongsToThisUser(m_SharedMemory) && m_SharedMemory.attach(QSharedMemory::ReadWrite)) {
        m_bIsRunning = true;
    } else {
        m_bIsRunning = false;
        // If creation fails, the program runs on as a first instance, but without the timer it
        // receives no messages.
        if (!m_SharedMemory.create(InstanceMessage::kSegmentSize, QSharedMemory::ReadWrite)) {
            qDebug("Unable to create single instance.");
            return;
        }
        m_SharedMemory.lock();
        // The marker must read "nothing pending" before the first poll looks at it.
        static_cast<char*>(m_SharedMemory.data())[0] = '0';
        m_SharedMemory.unlock();
        m_pPollTimer = new QTimer(this);
        connect(m_pPollTimer, &QTimer::timeout, this, &HDRApplication::checkForMessage);
        m_pPollTimer->start(100);
    }
    m_sOperatingSystem = QCoreApplication::translate("HDRApplication", "Betriebssystem") + ": " + OperatingSystemName();
}

HDRApplication::~HDRApplication() = default;

// True means the text was written to the segment, not that the running program has read it.
bool HDRApplication::sendMessage(const QString& message) {
    if (!m_bIsRunning) return false;
    InstanceMessage::Write(m_SharedMemory, message);
    return true;
}

void HDRApplication::checkForMessage() {
    QString message;
    if (InstanceMessage::Take(m_SharedMemory, &message)) emit messageAvailable(message);
}

bool HDRApplication::event(QEvent* event) {
    if (event->type() == QEvent::FileOpen) {
        // Only the latest path is kept; another event overwrites it.
        m_sOpenedFile = static_cast<QFileOpenEvent*>(event)->file();
        return true;
    }
    return QApplication::event(event);
}

// Returning true swallows an event. While the engine is busy, the listed types still pass, Escape
// turns into a stop request, and the rest is dropped, not delivered later.
bool HDRApplication::eventFilter(QObject* watched, QEvent* event) {
    const bool result = QApplication::eventFilter(watched, event);
    if (!IsEngineBusyForInput()) return result;
    switch (event->type()) {
        case QEvent::Paint:
        case QEvent::Resize:
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
        case QEvent::Close:
        case QEvent::Leave:
        case QEvent::Move:
        case QEvent::HoverLeave:
        // The end of the program: the termination signal's notifier and the request to quit
        // reach their receivers, however long the engine stays busy.
        case QEvent::SockAct:
        case QEvent::SockClose:
        case QEvent::Quit:
            return result;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                MP_UI_SetStopRequest(1);
                return true;
            }
            return result;
        default:
            // This includes timer events, so checkForMessage() does not run while the engine is
            // busy and a message waits in the segment.
            return true;
    }
}

bool HDRApplication::notify(QObject* receiver, QEvent* event) {
    QString error;
    bool outOfMemory = false;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc& e) {
        outOfMemory = true;
        // Collected inside the handler because the exception object is gone after it. The receiver
        // may be null and then gives empty texts.
        error = QString::asprintf("Error %s sending event %s to object %s (%s)", e.what(), typeid(*event).name(),
                                  receiver ? receiver->objectName().toLocal8Bit().constData() : "",
                                  receiver ? typeid(*receiver).name() : "");
    } catch (...) {
    }

    QMessageBox box;
    bool saved = false;
    // Must run before the text is built, since its result decides whether the box promises a saved
    // project.
    if (g_RecoverySaver) saved = g_RecoverySaver();
    QString text = QCoreApplication::translate("HDRApplication", "Client Version") + ": " +
                   AppIdentity::VersionTextLong() + " (64-Bit)" + "\r\n";
    text += m_sOperatingSystem + "\r\n\r\n";
    text += outOfMemory ? QCoreApplication::translate("HDRApplication", "Ein schwerwiegender Speicherfehler ist aufgetreten")
                        : QCoreApplication::translate("HDRApplication", "Ein schwerwiegender Fehler ist aufgetreten");
    text += "\r\n\r\n";
    if (saved) {
        text += QCoreApplication::translate("HDRApplication",
                                            "Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten "
                                            "regulären Programmstart automatisch geladen.") +
                "\r\n\r\n";
    }
    if (outOfMemory) text += error;
    box.setText(text);
    GUI::ExecMessageBox(box);
    // Called after the box has closed: exec() in main then returns 0 and the normal shutdown
    // follows.
    QCoreApplication::exit(0);
    return false;
}

namespace {
// Outlives a completed capture: eventFilter() only takes the filter off, and the object is deleted
// by the next Install() or by Uninstall().
CGlobalState* g_pGlobalState = nullptr;
}

CGlobalState* CGlobalState::Instance() { return g_pGlobalState; }

void CGlobalState::Install(IGlobalStateReceiver* receiver) {
    if (g_pGlobalState) {
        // Deleting a QObject also takes it off as an event filter, so two captures are never
        // active together.
        delete g_pGlobalState;
        g_pGlobalState = nullptr;
    }
    g_pGlobalState = new CGlobalState(receiver);
    if (receiver) receiver->BeginGlobalState();
    // Qt asks the filter installed last first, so the capture sees input before the application's
    // own filter. Input arriving during BeginGlobalState() is not yet captured.
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(g_pGlobalState);
}

void CGlobalState::Uninstall() {
    delete g_pGlobalState;
    g_pGlobalState = nullptr;
}

bool CGlobalState::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Drop:
            break;
        default:
            return QObject::eventFilter(watched, event);
    }
    if (!m_pReceiver) return QObject::eventFilter(watched, event);
    // The two results have opposite senses: false from the receiver means "not yet", and the true
    // returned here tells Qt to swallow the event. The event that completes the capture goes on to
    // its widget.
    if (!m_pReceiver->eventFilter(watched, event)) return true;
    if (g_pGlobalState && g_pGlobalState->m_pReceiver) g_pGlobalState->m_pReceiver->EndGlobalState();
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    return QObject::eventFilter(watched, event);
}

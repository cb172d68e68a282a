/*
 * Exercises the shared application object: messages between instances, input held back while the
 * engine works, the global input capture and the handling of exceptions. A second handle on the
 * shared memory plays the other instance, and synthetic events sent straight to a counting widget
 * show what the application's filters let through. The engine modes, the stop request and the
 * installed capture are global to the process, so tests that change them put them back before they
 * end.
 */
#include <gtest/gtest.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <new>

#include "app/app_identity.h"
#include "app/hdr_application.h"
#include "app_test_env.h"
#include "core/mp_settings.h"

namespace {

// A second instance's view of the running instance's segment.
class SecondInstance {
public:
    // EXPECT is used because ASSERT can't return from a constructor.
    SecondInstance() : m_segment(TestApplication()->m_SharedMemory.key()) { EXPECT_TRUE(m_segment.attach()); }
    void Send(const QString& message) { InstanceMessage::Write(m_segment, message); }
    // The first byte of the segment is '1' while a message waits and '0' once it has been taken;
    // the lock keeps the read from meeting a half-finished write.
    char Marker() {
        m_segment.lock();
        const char marker = static_cast<const char*>(m_segment.constData())[0];
        m_segment.unlock();
        return marker;
    }

private:
    QSharedMemory m_segment;
};

// The spy is set up before sending so that the signal can't be missed. No event loop runs between
// Send and the marker check, so the message must still be waiting there. "<nothing>" marks a
// timeout, since an empty text is a valid message.
QString Receive(SecondInstance& second, const QString& message) {
    QSignalSpy spy(TestApplication(), &HDRApplication::messageAvailable);
    second.Send(message);
    EXPECT_EQ(second.Marker(), '1');
    if (!spy.wait(2000)) return "<nothing>";
    EXPECT_EQ(spy.count(), 1);
    return spy.at(0).at(0).toString();
}

class InputTarget : public QWidget {
public:
    int presses = 0;
    int moves = 0;
    int keys = 0;
    int resizes = 0;
    // Move sends a movement with no button down, which Qt delivers only to widgets with mouse
    // tracking.
    InputTarget() { setMouseTracking(true); }

protected:
    void resizeEvent(QResizeEvent*) override { ++resizes; }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

// sendEvent delivers at once and passes the application's event filters, so the counters can be
// checked right after the call.
void Press(QWidget* target) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

void Move(QWidget* target) {
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

void Key(QWidget* target, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

}  // namespace

TEST(SingleInstance, KeyAndFirstInstance) {
    EXPECT_EQ(AppIdentity::SingleInstanceKey(), "LUMORA_QUORVANE_4_3_38D54FE3");
    EXPECT_EQ(AppIdentity::VersionText(), "4.33.3822");
    EXPECT_EQ(AppIdentity::VersionTextLong(), "V4.33.03822");
    HDRApplication* app = TestApplication();
    ASSERT_NE(app, nullptr);
    EXPECT_FALSE(app->isRunning());
    EXPECT_FALSE(app->sendMessage("anything"));
    EXPECT_EQ(app->m_SharedMemory.size(), InstanceMessage::kSegmentSize);
    EXPECT_TRUE(app->m_sOperatingSystem.startsWith("Betriebssystem: "));
}

TEST(SingleInstance, OnlyTheSameUserCanReachTheSegment) {
    // Repeats the way Qt derives the System V key, from the native key's file and the project id
    // 'Q', to find the same segment.
    const QByteArray keyFile = QFile::encodeName(TestApplication()->m_SharedMemory.nativeKey());
    const key_t key = ftok(keyFile.constData(), 'Q');
    ASSERT_NE(key, key_t(-1));
    // Size 0 and no flags look up an existing segment and never create one.
    const int id = shmget(key, 0, 0);
    ASSERT_GE(id, 0);
    shmid_ds info{};
    ASSERT_EQ(shmctl(id, IPC_STAT, &info), 0);
    // The mode field can also carry status flags, so only the nine permission bits are compared;
    // 0600 is read and write for the owner alone.
    EXPECT_EQ(info.shm_perm.mode & 0777, 0600u);
    EXPECT_EQ(info.shm_perm.uid, getuid());
}

TEST(SingleInstance, MessagesFromASecondInstance) {
    SecondInstance second;
    EXPECT_EQ(second.Marker(), '0');
    EXPECT_EQ(Receive(second, "/images/a.tif /images/b c.tif"), "/images/a.tif /images/b c.tif");
    EXPECT_EQ(second.Marker(), '0');

    // The marker takes one byte, so a text longer than the rest is cut to kSegmentSize - 1
    // characters and fills the segment to its end, leaving no room for a NUL.
    const QString longMessage(5000, QChar('x'));
    EXPECT_EQ(Receive(second, longMessage), QString(InstanceMessage::kSegmentSize - 1, QChar('x')));
    EXPECT_EQ(Receive(second, "short"), "short");  // the NUL ends it
    EXPECT_EQ(Receive(second, ""), "");
    // The umlaut takes more than one byte in UTF-8 and must come back as one character.
    EXPECT_EQ(Receive(second, QString::fromUtf8("Überbelichtung.tif")), QString::fromUtf8("Überbelichtung.tif"));
}

TEST(SingleInstance, NothingPendingMeansNoSignal) {
    QSignalSpy spy(TestApplication(), &HDRApplication::messageAvailable);
    EXPECT_FALSE(spy.wait(300));
}

TEST(InputWhileBusy, ClicksAreHeldBackAndEscapeRequestsAStop) {
    InputTarget target;
    Press(&target);
    EXPECT_EQ(target.presses, 1);

    // Round 0 sets only the animation mode, round 1 only the browser mode, so each is shown to
    // hold input back by itself.
    for (const int mode : {0, 1}) {
        MP_UI_SetAnimMode(mode == 0 ? 1 : 0);
        MP_UI_SetBrowserMode(mode == 1 ? 2 : 0);
        // Cleared in each round, so the 1 found below comes from this round's Escape.
        MP_UI_SetStopRequest(0);
        target.presses = target.keys = 0;
        Press(&target);
        Key(&target, Qt::Key_A);
        Key(&target, Qt::Key_Escape);
        EXPECT_EQ(target.presses, 0);
        EXPECT_EQ(target.keys, 1);  // other keys pass, Escape is consumed
        EXPECT_EQ(MP_UI_GetStopRequest(), 1);
        const int resizes = target.resizes;
        QResizeEvent resize(QSize(10, 10), QSize(5, 5));
        QApplication::sendEvent(&target, &resize);
        EXPECT_EQ(target.resizes, resizes + 1);  // repaints, resizes and closes still pass
    }
    // Left set, these modes would swallow the clicks of the tests that follow.
    MP_UI_SetAnimMode(0);
    MP_UI_SetBrowserMode(0);
    MP_UI_SetStopRequest(0);
    Press(&target);
    EXPECT_EQ(target.presses, 1);
}

// The end of the program is no input: while the engine holds input back, a socket notifier (the
// termination signal's channel) still fires and a request to quit still reaches the application.
TEST(InputWhileBusy, TheTerminationChannelAndQuitStillArrive) {
    int pair[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // As above, one mode at a time; here browser mode 1 is used instead of 2, and it counts as
    // busy too.
    for (const int mode : {0, 1}) {
        MP_UI_SetAnimMode(mode == 0 ? 1 : 0);
        MP_UI_SetBrowserMode(mode == 1 ? 1 : 0);
        ASSERT_TRUE(IsEngineBusyForInput());
        QSocketNotifier notifier(pair[1], QSocketNotifier::Read);
        int activated = 0;
        QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
            char byte = 0;
            // The byte has to be read, or the notifier would fire again for the same data and the
            // count would exceed 1.
            EXPECT_EQ(::read(pair[1], &byte, 1), 1);
            ++activated;
        });
        const char byte = 1;
        ASSERT_EQ(::write(pair[0], &byte, 1), 1);
        QElapsedTimer timer;
        timer.start();
        while (activated == 0 && timer.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(activated, 1) << "mode " << mode;
        // The filter is called directly, so no quit is carried out. False lets the event pass,
        // true holds it back, as for the click below.
        QEvent quit(QEvent::Quit);
        EXPECT_FALSE(TestApplication()->eventFilter(TestApplication(), &quit)) << "mode " << mode;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        EXPECT_TRUE(TestApplication()->eventFilter(TestApplication(), &press)) << "mode " << mode;
    }
    MP_UI_SetAnimMode(0);
    MP_UI_SetBrowserMode(0);
    ::close(pair[0]);
    ::close(pair[1]);
}

namespace {
// Counts the start and end of a capture; its eventFilter returns true for a click once `accept` is
// set, which completes the capture.
class Receiver : public IGlobalStateReceiver {
public:
    bool accept = false;
    int begins = 0;
    int ends = 0;
    void BeginGlobalState() override { ++begins; }
    void EndGlobalState() override { ++ends; }
    bool eventFilter(QObject*, QEvent* event) override { return accept && event->type() == QEvent::MouseButtonPress; }
};
}  // namespace

TEST(GlobalInputCapture, HoldsBackClicksUntilTheReceiverAcceptsOne) {
    InputTarget target;
    Receiver receiver;
    CGlobalState::Install(&receiver);
    EXPECT_EQ(receiver.begins, 1);
    // While the capture runs, clicks and keys are held back but mouse movements still arrive.
    Press(&target);
    Key(&target, Qt::Key_B);
    Move(&target);
    EXPECT_EQ(target.presses, 0);
    EXPECT_EQ(target.keys, 0);
    EXPECT_EQ(target.moves, 1);

    receiver.accept = true;
    Press(&target);  // the completing click reaches its target
    EXPECT_EQ(target.presses, 1);
    EXPECT_EQ(receiver.ends, 1);
    // The capture ended with the accepted click, so input flows normally and the receiver gets no
    // second end call.
    Press(&target);
    Key(&target, Qt::Key_B);
    EXPECT_EQ(target.presses, 2);
    EXPECT_EQ(target.keys, 1);
    EXPECT_EQ(receiver.ends, 1);
    CGlobalState::Uninstall();
    EXPECT_EQ(CGlobalState::Instance(), nullptr);
}

TEST(GlobalInputCapture, ANewCaptureReplacesTheOldOneWithoutEndingIt) {
    InputTarget target;
    Receiver first, second;
    CGlobalState::Install(&first);
    CGlobalState::Install(&second);
    EXPECT_EQ(first.ends, 0);
    EXPECT_EQ(second.begins, 1);
    Press(&target);
    EXPECT_EQ(target.presses, 0);
    // The receivers live on this test's stack, so the capture must be removed before they go out
    // of scope.
    CGlobalState::Uninstall();
    Press(&target);
    EXPECT_EQ(target.presses, 1);
}

namespace {
// Throws from inside event delivery, with one event type for each kind of error: out of memory and
// any other exception.
class Thrower : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) throw std::bad_alloc();
        if (event->type() == QEvent::User + 1) throw std::runtime_error("broken");
        return QObject::event(event);
    }
};
}  // namespace

TEST(FatalErrors, AnExceptionDuringEventDeliveryEndsTheLoopAfterTheBox) {
    const struct {
        int type;
        const char* message;
        bool detail;
    } cases[] = {{QEvent::User, "Ein schwerwiegender Speicherfehler ist aufgetreten", true},
                 {QEvent::User + 1, "Ein schwerwiegender Fehler ist aufgetreten", false}};
    for (const auto& c : cases) {
        Thrower thrower;
        thrower.setObjectName("thrower");
        QString boxText;
        QTimer closer;
        // The message box blocks in its own event loop, where this timer still runs. It looks
        // every 50 ms for the box, keeps its text and closes it; ticks without a box do nothing.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxText = box->text();
                box->accept();
            }
        });
        closer.start(50);
        // The event waits in the queue until exec starts, so the exception is thrown inside the
        // main loop. The queue owns the event.
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::Type(c.type)));
        EXPECT_EQ(TestApplication()->exec(), 0);
        EXPECT_TRUE(boxText.startsWith("Client Version: V4.33.03822 (64-Bit)\r\nBetriebssystem: ")) << boxText.toStdString();
        EXPECT_TRUE(boxText.contains(c.message));
        // Only the memory error names the event and the receiving object, which is why the thrower
        // was given a name.
        EXPECT_EQ(boxText.contains("sending event"), c.detail);
        if (c.detail) {
            EXPECT_TRUE(boxText.contains("to object thrower"));
        }
    }
}

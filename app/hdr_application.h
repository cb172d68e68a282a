// The program's application object: single instance with messages from later starts, file-open
// events, input held back while the engine plays back or browses, and the last-resort handler
// for exceptions that escape event delivery. Also the application-wide input capture for one
// receiver at a time (CGlobalState).
#pragma once

#include <QApplication>
#include <QSharedMemory>
#include <QString>
#include <functional>

class QTimer;

// The single-instance segment: a marker byte ("0" nothing pending, "1" a message is pending)
// followed by the message as UTF-8 and a NUL.
namespace InstanceMessage {
constexpr int kSegmentSize = 4096;  // one page: messages of up to 4094 UTF-8 bytes arrive whole
// Writes a pending message, cut at the segment size. The segment must be attached.
void Write(QSharedMemory& segment, const QString& message);
// Takes a pending message and marks the segment as read; false when nothing is pending.
bool Take(QSharedMemory& segment, QString* message);
}  // namespace InstanceMessage

class HDRApplication : public QApplication {
    Q_OBJECT

public:
    HDRApplication(int& argc, char** argv, const QString& key);
    ~HDRApplication() override;

    // True when another instance already owned the segment at construction.
    bool isRunning() const { return m_bIsRunning; }
    // Hands the message to the running instance; false when this process is the first instance.
    bool sendMessage(const QString& message);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool notify(QObject* receiver, QEvent* event) override;

    QString m_sOpenedFile;
    bool m_bIsRunning = false;
    QSharedMemory m_SharedMemory;
    QString m_sOperatingSystem;

signals:
    void messageAvailable(QString message);

public slots:
    void checkForMessage();

private:
    QTimer* m_pPollTimer = nullptr;
};

// Saves the recovery project before the last-resort message tells the user about a fatal error;
// true when it was saved. The main window installs it and removes it (empty function) when it goes.
void SetRecoverySaver(std::function<bool()> saver);

// Whether the engine holds back user input: real-time playback or a thumbnail browser runs.
bool IsEngineBusyForInput();

// A receiver of the application-wide input capture.
class IGlobalStateReceiver {
public:
    virtual void BeginGlobalState() = 0;
    virtual void EndGlobalState() = 0;
    // True when this event completes the capture.
    virtual bool eventFilter(QObject* watched, QEvent* event) = 0;

protected:
    ~IGlobalStateReceiver() = default;
};

// Holds back mouse clicks, key presses and drops from every widget until the receiver accepts one.
class CGlobalState : public QObject {
    Q_OBJECT

public:
    static void Install(IGlobalStateReceiver* receiver);
    static void Uninstall();
    static CGlobalState* Instance();

    bool eventFilter(QObject* watched, QEvent* event) override;

    IGlobalStateReceiver* m_pReceiver = nullptr;

private:
    explicit CGlobalState(IGlobalStateReceiver* receiver) : m_pReceiver(receiver) {}
};

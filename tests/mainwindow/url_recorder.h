// Records the addresses the desktop services are asked to open (installed as a URL handler).
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

class CUrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

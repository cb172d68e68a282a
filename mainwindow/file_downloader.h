// Fetches one web address in the background of the GUI event loop and says when it is done.
#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

class QNetworkReply;

class FileDownloader : public QObject {
    Q_OBJECT
public:
    // Sends the GET request at once. Only http and https addresses are fetched; another address
    // ends at once as a failed download. A reply that takes longer than `timeoutMs` fails.
    FileDownloader(const QUrl& url, QObject* parent, int timeoutMs = 10000);
    ~FileDownloader() override;

    // The body of a successful reply; empty before downloaded() and after a failure.
    QByteArray receivedData() const { return m_Data; }
    // True when the reply ended without a network or HTTP error.
    bool succeeded() const { return m_bSucceeded; }
    bool finished() const { return m_bFinished; }

signals:
    // Emitted once, when the reply has ended (also when the request failed).
    void downloaded();

private slots:
    void fileDownloaded(QNetworkReply* pReply);

private:
    QNetworkAccessManager m_WebCtrl;
    QByteArray m_Data;
    bool m_bSucceeded = false;
    bool m_bFinished = false;
};

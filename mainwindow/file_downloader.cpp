#include "file_downloader.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

FileDownloader::FileDownloader(const QUrl& url, QObject* parent, int timeoutMs) : QObject(parent) {
    connect(&m_WebCtrl, &QNetworkAccessManager::finished, this, &FileDownloader::fileDownloaded);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        QTimer::singleShot(0, this, [this] {
            m_bFinished = true;
            emit downloaded();
        });
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    m_WebCtrl.get(request);
}

FileDownloader::~FileDownloader() = default;

void FileDownloader::fileDownloaded(QNetworkReply* pReply) {
    m_bSucceeded = pReply->error() == QNetworkReply::NoError;
    const int status = pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0 && (status < 200 || status >= 300)) m_bSucceeded = false;
    m_Data = m_bSucceeded ? pReply->readAll() : QByteArray();
    pReply->deleteLater();
    m_bFinished = true;
    emit downloaded();
}

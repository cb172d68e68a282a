// Stand-ins for the image docks (EXIF, histogram, information) until the image-dock subsystem
// provides them. The information dock shows its HTML text so that the start page can be seen.
#pragma once

#include <QDialog>
#include <QDockWidget>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "docks/hdr_image_preview.h"
#include "docks/hdr_timeline_dock.h"
#include "standin_reset_log.h"

class CShortcutTable;
class QScrollArea;
class QTextBrowser;
class QToolBar;

class HDRExifDockwidget : public QDockWidget {
    Q_OBJECT
public:
    HDRExifDockwidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    // First two sections expanded, the others collapsed.
    void resetSections() { RecordStandInReset("HDRExifDockwidget::resetSections"); }
signals:
    void closeClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
};

class HDRHistogramDockWidget : public QDockWidget {
    Q_OBJECT
public:
    HDRHistogramDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    // The histogram picture of the dock's label, the label's size and the five channel switches
    // ("Luminanz", red, green, blue, "kumulativ"; the stand-in has no check boxes: all but
    // "kumulativ" on).
    void setPixmap(const QPixmap& pixmap);
    QPixmap pixmap() const { return m_Pixmap; }
    QSize labelSize() const { return QSize(256, 128); }
    bool channelChecked(int index) const { return index >= 0 && index < 4; }
signals:
    void updateHistogram();
    void showHistogram();
    void closeClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPixmap m_Pixmap;
    class QLabel* m_pLabel = nullptr;
};

class HDRInfoDockWidget : public QDockWidget {
    Q_OBJECT
public:
    HDRInfoDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    void setInfoText(const QString& html);
    QString infoText() const { return m_sHtml; }
    // The text is kept in the middle of the view and the scroll bars are hidden.
    void setCenteredView(bool centered);
    // Docked at the left or right the dock is 282 pixels wide, at the top or bottom 188 high.
    void setDockedSizeConstraint(bool constrained);
    QTextBrowser* browser() const { return m_pBrowser; }

signals:
    void closeClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applySizeConstraint();
    void centerText();

    QTextBrowser* m_pBrowser;
    QString m_sHtml;
    bool m_bCentered = false;
    bool m_bConstrained = false;
};


// Prints the image shown now at full size on one page: centred, fitted to the page with a margin
// of 5 % of the fitted size on each side, landscape for a picture wider than high, at 2 dots per
// inch of the printer's own resolution. A dialog accepted without an image (or without the memory
// for its 32-bit copy) shows the warning "Nicht genug Arbeitsspeicher vorhanden." instead.
#pragma once

#include <QRect>
#include <functional>

class QPrinter;
class QWidget;

class CResultPrinter {
public:
    // What the printer asks of the window.
    struct SHost {
        // The parent of the message boxes.
        QWidget* dialogParent = nullptr;
        // Makes the full-size image the shown one (leaves a preview mode) and returns what puts
        // the view back afterwards; called before shownImage, its result after the print.
        std::function<std::function<void()>()> showFullSize;
        // The image shown now as RGB48 pixels (only read) and its size; null when there is none
        // (the size may still be set, and then decides the orientation).
        std::function<const quint16*(int& width, int& height)> shownImage;
    };
    // The print dialog on the printer: true to print.
    using PrintDialog = std::function<bool(QPrinter& printer)>;

    explicit CResultPrinter(SHost host) : m_Host(std::move(host)) {}

    void print();
    // Where the picture (width x height) lands in a painter viewport: fitted with its aspect,
    // centred, 90 % of the fitted size; empty for a picture without pixels.
    static QRect placement(const QRect& viewport, int width, int height);
    // The dialog in place of the system's print dialog (null: the system's).
    void setPrintDialog(PrintDialog dialog) { m_fnPrintDialog = std::move(dialog); }

private:
    bool runPrintDialog(QPrinter& printer);

    SHost m_Host;
    PrintDialog m_fnPrintDialog;
};

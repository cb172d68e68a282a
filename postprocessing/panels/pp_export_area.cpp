/*
 * Builds a row of export buttons and passes their clicks on to two callbacks that the owner sets,
 * one for sending the result and one for ending the program. The constructor creates the buttons
 * hidden from a table; setExportButtons later shows those that fit the host and the start mode.
 * The three export slots all end in sendToHost, so the buttons differ in label and visibility but
 * not in effect.
 */
#include "postprocessing/panels/pp_export_area.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>

#include "gui_buttons.h"
#include "gui_style.h"
#include "mp_engine.h"
#include "postprocessing/panels/pp_panel_links.h"

namespace {


// Translates at run time what QT_TRANSLATE_NOOP only marks in the table below. The context must be
// the same in both places, or the lookup fails and the source text is shown.
QString exportText(const char* text) { return QCoreApplication::translate("HDRPostProcessingDockWidget", text); }

}  // namespace

PPExportArea::PPExportArea(QWidget* parent) : QWidget(parent) {
    struct ButtonDef {
        // Address of the member that receives the new button, so the loop can fill all four
        // members.
        GUI::CPushButton** member;
        const char* text;
        const char* icon;
        const char* tooltip;
        int height;
        void (PPExportArea::*slot)();
    };
    const ButtonDef defs[] = {
        {&m_pExportLRButton, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Export -> Lightroom"), "PluginSendTo", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Abschließen and Export to LR"),
         46, &PPExportArea::exportLRButtonClicked},
        {&m_pExportPSButton, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Export -> Photoshop"), "PluginSendTo",
         QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Abschließen and Export to Photoshop"), 46, &PPExportArea::exportPSButtonClicked},
        {&m_pExportPSEButton, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Export -> Photoshop Elements"), "PluginSendTo",
         QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Abschließen and Export to Photoshop Elements"), 46, &PPExportArea::exportPSEButtonClicked},
        {&m_pExportCancelButton, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Abbrechen"), "PluginCancel", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Export Abbrechen"), 36,
         &PPExportArea::exportCancelButtonClicked},
    };
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    for (const ButtonDef& d : defs) {
        auto* button = new GUI::CPushButton(QIcon::fromTheme(QLatin1String(d.icon)), QStringLiteral("  ") + exportText(d.text), this);
        button->setFlat(true);
        button->setToolTip(PPPanelToolTip(exportText(d.tooltip)));
        button->setFixedHeight(d.height);
        // A child hidden explicitly stays hidden when its parent is shown, so no button appears
        // before setExportButtons asks for it.
        button->hide();
        connect(button, &QPushButton::clicked, this, d.slot);
        row->addWidget(button);
        *d.member = button;
    }
    // Until the dock hands in the main window's styles: the green highlight of the style in use.
    for (QPushButton* b : {m_pExportLRButton, m_pExportPSButton, m_pExportPSEButton}) GUI::StyleResolver().SetGreenButtonStyle(b);
}

// Sets every button on each call, so a later call fully replaces an earlier one. An unknown or
// empty host hides all three export buttons. The cancel button depends on the start mode alone and
// can appear with or without an export button.
void PPExportArea::setExportButtons(const QString& host, const QString& startMode) {
    m_pExportLRButton->setVisible(host == QLatin1String("Lightroom"));
    m_pExportPSButton->setVisible(host == QLatin1String("Photoshop"));
    m_pExportPSEButton->setVisible(host == QLatin1String("Photoshop Elements"));
    m_pExportCancelButton->setVisible(startMode == QLatin1String("FILTER"));
}

// Either function may be empty; the buttons concerned then keep the style they have.
void PPExportArea::applyButtonStyles(const std::function<void(QPushButton*)>& green,
                                     const std::function<void(QPushButton*)>& red) {
    if (green)
        for (QPushButton* b : {m_pExportLRButton, m_pExportPSButton, m_pExportPSEButton}) green(b);
    if (red) red(m_pExportCancelButton);
}

// The main window sends to the host recorded at the hand-over, whichever button was pressed.
void PPExportArea::sendToHost() {
    // Calling an empty std::function throws, so without a callback the click does nothing.
    if (exportToHostApplication) exportToHostApplication();
}
void PPExportArea::exportLRButtonClicked() { sendToHost(); }
void PPExportArea::exportPSButtonClicked() { sendToHost(); }
void PPExportArea::exportPSEButtonClicked() { sendToHost(); }

// Ends the program without the question about saving the project.
void PPExportArea::exportCancelButtonClicked() {
    // Must come before exit(), since the callback may already begin closing and the question has
    // to be switched off by then.
    MP_UI_SetSaveQuery(0);
    if (exit) exit();
}

/*
 * Builds the quality slider and the two text fields for the animation exports and turns the
 * slider's relative position into a JPEG quality. The panel keeps no copy of the settings:
 * quality, author and title are read from the controls at the moment of the call.
 */
#include "postprocessing/panels/pp_web_anim_panel.h"

#include <QFormLayout>
#include <QVBoxLayout>

#include "gui_inputs.h"
#include "hdrslider.h"
#include "postprocessing/panels/pp_panel_host.h"

PPWebAnimPanel::PPWebAnimPanel(int screenWidth, QWidget* parent) : QGroupBox(parent) {
    PPPanel::setPanelWidth(this, screenWidth);
    auto* layout = new QVBoxLayout(this);
    const QString caption = PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Qualität"));
    m_pWebAnimQualitySlider =
        new HDRSlider(this, caption, "-", "+", QStringLiteral("%"), 0, 100, 10, 1, false, QString(), false, 1);
    m_pWebAnimQualitySlider->SetDefault(90);
    m_pWebAnimQualitySlider->ResetToDefault();
    layout->addWidget(m_pWebAnimQualitySlider);
    auto* texts = new QFormLayout();
    m_pWebAnimAuthorLineEdit = new GUI::CLineEdit(0, QString(), this);
    m_pWebAnimTitleLineEdit = new GUI::CLineEdit(0, QString(), this);
    texts->addRow(PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Autor:")), m_pWebAnimAuthorLineEdit);
    texts->addRow(PPPanel::text(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Titel:")), m_pWebAnimTitleLineEdit);
    layout->addLayout(texts);
}

// A relative value of 0.5 gives 0.5 x 90 + 10 = 55, 0 gives 10 and 1 gives 100; the clamp matters
// only for values outside 0..1.
int PPWebAnimPanel::jpegQuality(float relative) {
    // Clamped before the conversion, so that no value (nor NaN) leaves the integer range.
    const float q = relative * 90.0f + 10.0f;
    // Written as a negated comparison because NaN fails every comparison and so ends here as 1.
    if (!(q >= 1.0f)) return 1;
    return q >= 100.0f ? 100 : int(q);
}

int PPWebAnimPanel::quality() const { return jpegQuality(m_pWebAnimQualitySlider->GetRelValue()); }

QString PPWebAnimPanel::author() const { return m_pWebAnimAuthorLineEdit->text(); }

QString PPWebAnimPanel::title() const { return m_pWebAnimTitleLineEdit->text(); }

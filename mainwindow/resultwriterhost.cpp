/*
 * Answers the result writers' questions about options, subtitle and progress by passing each on to
 * the window code that owns it. CResultWriterHost holds no data, so one shared object can serve
 * callers that bring no host of their own.
 */
#include "resultwriterhost.h"

#include "app/progress.h"
#include "core/mp_progress.h"
#include "resultcrop.h"

#include <QCheckBox>

#include "gui/gui_inputs.h"
#include "gui/hdrslider.h"
#include "mainwindow/options/hdr_options_window.h"

SFileFormatOptions CResultWriterHost::fileFormatOptions() const {
    SFileFormatOptions options;
    // Without an options window the initial values of SFileFormatOptions stay. The controls are
    // read anew on each call, so a change applies to the next file.
    if (const HDROptionsWindow* o = g_pOptionsWindow) {
        options.jpgQualityRel = o->m_pFFjpgQualitySlider->GetRelValue();
        options.jpgOptimize = o->m_pFFjpgOptimizeCheckBox->isChecked();
        options.jpgProgressive = o->m_pFFjpgProgressiveCheckBox->isChecked();
        options.tifCompression = o->m_pFFtifCompressionComboBox->currentIndex();
        options.pngCompression = o->m_pFFpngCompressionComboBox->currentIndex();
        options.pngInterlace = o->m_pFFpngInterlaceCheckBox->isChecked();
    }
    return options;
}

void CResultWriterHost::drawSubtitle(QPainter& painter, const SCropData& crop) const {
    DrawCropSubtitle(painter, crop);
}

void CResultWriterHost::sendProgressMessage(int stepId, const QString& text, int kind, float progress) const {
    SendProgressMessage(stepId, text, kind, progress);
}

void CResultWriterHost::postProgressMessage(int stepId, const QString& text, int kind) const {
    PostProgressMessage(stepId, text, kind);
}

void CResultWriterHost::setStepProgress(int stepId, float value) const { SetStepProgress(stepId, value); }

const CResultWriterHost& DefaultResultWriterHost() {
    // Built on the first call and kept until the program ends, so a writer can hold the reference.
    static const CResultWriterHost host;
    return host;
}

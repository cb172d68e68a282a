#include "resultwriterhost.h"

#include "app/progress.h"
#include "core/mp_progress.h"
#include "resultcrop.h"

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
    static const CResultWriterHost host;
    return host;
}

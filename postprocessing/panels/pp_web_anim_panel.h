// The web-animation panel of the post-processing dock: the JPEG quality and the author and
// title texts of the two animation exports (the web page and the video). The dock keeps it
// hidden in both editing modes; its slots read it.
#pragma once

#include <QGroupBox>

class HDRSlider;
namespace GUI {
class CLineEdit;
}  // namespace GUI

class PPWebAnimPanel : public QGroupBox {
    Q_OBJECT
public:
    // The construction step of the dock (InitializeWebAnimArea).
    PPWebAnimPanel(int screenWidth, QWidget* parent = nullptr);

    // The JPEG quality of a relative slider value: the integer part of relative x 90 + 10,
    // clamped to 1..100.
    static int jpegQuality(float relative);
    int quality() const;
    QString author() const;
    QString title() const;

    HDRSlider* m_pWebAnimQualitySlider = nullptr;
    GUI::CLineEdit* m_pWebAnimAuthorLineEdit = nullptr;
    GUI::CLineEdit* m_pWebAnimTitleLineEdit = nullptr;
};

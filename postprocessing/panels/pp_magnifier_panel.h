// The magnifier ("Lupe") of the post-processing dock: a collapsible section with a button for
// the compare window and the radar label, which shows a 1:1 detail of the merged image beside
// the finished one at the place the user points at in the central preview. A click on the
// label switches between the two views (one continuous cut-out, or the same cut-out twice);
// the lock shortcut freezes the detail while the pointer is over the preview.
#pragma once

#include <QLabel>
#include <functional>
#include <string>
#include <vector>

#include "core/mp_types.h"
#include "hdrcollapsible.h"

class QSettings;
namespace GUI {
class CPushButton;
}

// The radar label: a label that reports a press of any mouse button after handling it.
class _QRadarLabel : public QLabel {
    Q_OBJECT
public:
    explicit _QRadarLabel(QWidget* parent = nullptr) : QLabel(parent) {}

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// What the compare window is opened with: the title, the merged image as the original, the
// finished image as the processed one (null and 0 x 0 when there is none), the view position.
struct PPCompareRequest {
    std::wstring title;
    const u16* first = nullptr;
    int firstWidth = 0, firstHeight = 0;
    const u16* second = nullptr;
    int secondWidth = 0, secondHeight = 0;
    float viewX = 0.5f, viewY = 0.5f;
};

class PPMagnifierPanel : public HDRCollapsible {
    Q_OBJECT
public:
    // Builds the section (the dock's construction step "InitializeRadarLabel") and sets the
    // radar state to its start values.
    explicit PPMagnifierPanel(int screenWidth, QWidget* parent = nullptr);

    // The main window's images (RGB48 and their sizes; null when there is none), whether the
    // pointer is over the central preview image, and the compare window. Absent: no image, not
    // over the preview, no window.
    std::function<const u16*(int& width, int& height)> hdrImage;
    std::function<const u16*(int& width, int& height)> postProcessedImage;
    std::function<bool()> pointerOverPreview;
    std::function<void(const PPCompareRequest&)> showCompareWindow;

    // Unless locked, x >= 0 and y > 0 move the view to (clamp(r x), clamp(r y)) with r the
    // preview reduction; the last position is (x, y) always. Renders when both images exist
    // with the same size; otherwise the label keeps its picture. (-1, -1) renders in place.
    void updateRadar(float x, float y);
    // The empty radar: background and grid.
    void clearRadar();
    // Position (0.5, 0.5), last position (0.5, 0.5), mode 0, not locked.
    void resetRadarState();
    // "tooltip Radar groupBox" with the lock shortcut's key text, on the section's header.
    void updateRadarToolTip(const QString& keyText);
    void writeProject(QSettings& settings) const;
    void loadProject(const QSettings& settings);

    int radarMode() const { return m_iRadarMode; }
    bool radarLocked() const { return m_bRadarLocked; }
    float actualX() const { return m_fRadarActualX; }
    float actualY() const { return m_fRadarActualY; }
    float lastX() const { return m_fRadarLastX; }
    float lastY() const { return m_fRadarLastY; }
    int renderCount() const { return m_iRenderCount; }
    _QRadarLabel* radarLabel() const { return m_pRadarLabel; }
    GUI::CPushButton* compareButton() const { return m_pRadarWindowButton; }

public slots:
    void RadarLabelClicked();
    void OnRadarLock();
    void RadarWindowButtonClicked();

private:
    void showBuffer();

    GUI::CPushButton* m_pRadarWindowButton = nullptr;
    _QRadarLabel* m_pRadarLabel = nullptr;
    int m_iRadarWidth = 0;
    int m_iRadarHeight = 0;
    std::vector<u32> m_Buffer;
    int m_iRenderCount = 0;
    int m_iRadarMode = 0;
    float m_fRadarActualX = 0.5f, m_fRadarActualY = 0.5f;
    bool m_bRadarLocked = false;
    float m_fRadarLastX = 0.5f, m_fRadarLastY = 0.5f;
};

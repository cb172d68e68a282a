// The geometry painter: the modal dialog in which the local application regions of one
// post-processing operator are edited over the current image, its view and its two panels.
// The regions live in the operator's position picker (four points per region); the dialog loads
// them when it opens and writes them back whenever the user finishes a change.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <cstdint>
#include <functional>

#include "docks/hdr_position_picker.h"
#include "docks/hdr_postprocessing_dock_host.h"
#include "gui/gui_dialogs.h"
#include "gui/gui_widgets.h"
#include "gui/helper_buffers.h"
#include "gui/helper_math.h"

class CShortcutTable;
class QButtonGroup;
class QLabel;
class QPainter;
class QPushButton;
class QShortcut;
class QTimer;
namespace GUI {
class CContextMenuPushButton;
class CPushButton;
class CSlider;
}  // namespace GUI

class CGeometry;
class CGeometryHandles;
class CGeometryLabel;
class CGeometryPainter;

// One resize handle of a geometry: direction bits 1 left, 2 top, 4 right, 8 bottom.
class CGeometryHandle {
public:
    enum EBits : unsigned { eLEFT = 1, eTOP = 2, eRIGHT = 4, eBOTTOM = 8 };
    void Reset();

    CGeometryHandles* m_pSet = nullptr;
    unsigned m_uiBits = 0;
    bool m_bVisible = false;
    bool m_bHovered = false;
    bool m_bDragging = false;
    QPoint m_Position;
    QPoint m_DragOffset;  // mouse position minus handle position at the press that started the drag
};

// The eight handles of a geometry: the corners top-left, top-right, bottom-right, bottom-left,
// then the edges left, top, right, bottom.
class CGeometryHandles {
public:
    explicit CGeometryHandles(CGeometry* geometry);
    void Reset();

    CGeometry* m_pGeometry;
    CGeometryHandle m_aHandles[8];
};

// The values of one region, in the order of the engine's region record.
struct SGeometryValues {
    uint32_t kind = 0;  // CGeometry::EKind
    Helper::CBoundedFloat radiusX, radiusY, hardness, exponent, strength, centreX, centreY;

    void Clear();
    // The eight numbers of the region record (kind as 0, 1 or 2).
    void ToRecord(float* out) const;
};

// One local application region (slot `index` of 32).
class CGeometry : public QObject {
    Q_OBJECT
public:
    enum EKind : uint32_t { eEMPTY = 0, ePOSITIVE = 1, eNEGATIVE = 2 };
    enum EState : uint32_t { eIDLE = 0, eHOVERED = 1, eSELECTED = 2, eMOVING = 3, eRESIZING = 4 };

    CGeometry(unsigned index, CGeometryLabel* owner);

    void Clear();
    void LoadFromPicker(const HDRPositionPicker* picker);
    void WriteToPicker(HDRPositionPicker* picker) const;
    void SetDefaults(bool positive);
    QColor Color() const;
    bool IsUsed() const { return m_Values.kind != eEMPTY; }
    bool IsSelectedState() const { return m_eState >= eSELECTED && m_eState <= eRESIZING; }

    // Conversions between the relative values and view pixels of the owner's image rectangle.
    QPoint CentrePixel() const;
    QPoint RadiusPixel() const;
    QRect BoundingRect() const;  // inclusive corners; invalid when the image rectangle is degenerate
    void SetCentreFromPixel(const QPoint& p);
    void SetRadiusFromPixel(const QPoint& r);
    void WriteRegion(float* table) const;

    // The view's work on this geometry.
    void PlaceHandles();
    bool CentreHover(const QPoint& p) const;
    bool BoxOrHandle(const QPoint& p) const;
    bool HandleHover(const CGeometryHandle& handle, const QPoint& p) const;
    int HandleSpacing(const CGeometryHandle& handle) const;
    void MousePress(const QPoint& p, Qt::MouseButton button);
    void MouseMove(const QPoint& p, Qt::MouseButtons buttons);
    void MouseRelease(const QPoint& p, Qt::MouseButton button, Qt::MouseButtons buttons);
    void Paint(QPainter& painter, float phase) const;

    unsigned m_uiIndex;
    CGeometryLabel* m_pOwner;
    uint32_t m_eState = eIDLE;
    QPoint m_MoveOffset;
    CGeometryHandles m_Handles;
    SGeometryValues m_Values;

signals:
    void SigUpdateGeometry();
    void SigSelectionChanged();

private:
    void PressSelected(const QPoint& p, Qt::MouseButton button, bool skipOutsideTest);
};

// The view: the current image fitted into the label with the region weights rendered by the
// engine, and the geometries drawn and edited over it.
class CGeometryLabel : public GUI::CBaseLabel {
    Q_OBJECT
public:
    static constexpr int kCount = 32;
    static constexpr int kMargin = 6;

    explicit CGeometryLabel(CGeometryPainter* painter);
    ~CGeometryLabel() override;

    void UpdateImage();
    void AdvancePhase(float ms);
    float Phase() const { return m_fPhase; }
    void SetRecordedImageSize(int width, int height);
    QSize RecordedImageSize() const { return QSize(m_iImageWidth, m_iImageHeight); }
    bool HasPixmap() const { return !m_Pixmap.isNull(); }
    const QPixmap& Pixmap() const { return m_Pixmap; }
    const Helper::CBoundedRect& ImageRect() const { return m_ImageRect; }
    const Helper::CBoundedRect& OuterRect() const { return m_OuterRect; }
    const float* RegionTable() const { return m_afRegionTable; }
    // Whether the last rendering handed the engine a region table.
    bool RenderedWithTable() const { return m_bRenderedWithTable; }
    CGeometryPainter* Painter() const { return m_pPainter; }
    CGeometry* Geometry(int index) const { return index >= 0 && index < kCount ? m_apGeometries[index] : nullptr; }

    // List operations on the 32 geometries.
    void AddGeometry(bool positive);
    void DuplicateSelected();
    void DeleteSelected();
    void InvertGeometry(int index);
    void SelectGeometry(int index);
    void SelectOther(bool next);
    SGeometryValues GetSelectedValues() const;
    int CountUsed() const;
    void Clear();
    void DeselectAll();
    int SelectedIndex() const;  // -1 when none
    int FreeSlot() const;       // -1 when none

signals:
    void SigUpdate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    CGeometryPainter* m_pPainter;
    float m_fPhase = 0.0f;
    int m_iImageWidth = 0;
    int m_iImageHeight = 0;
    Helper::CGrowingBuffer<unsigned int> m_DisplayBuffer;
    Helper::CBoundedRect m_OuterRect;
    Helper::CBoundedRect m_ImageRect;
    CGeometry* m_apGeometries[kCount] = {};
    float m_afRegionTable[kCount * 8] = {};
    bool m_bRenderedWithTable = false;
    QPixmap m_Pixmap;
};

// The panel above the view: exponent, hardness and strength of the selected geometry.
class CGePaTopControls : public GUI::CGlobalSectionFrame {
    Q_OBJECT
public:
    explicit CGePaTopControls(CGeometryPainter* painter);
    void TakeSelectedValues();
    void UpdateEnabled();
    GUI::CSlider* Slider(int i) const { return i >= 0 && i < 3 ? m_apSliders[i] : nullptr; }

signals:
    void SigUpdate();
    void SigUpdateGeometry();

public slots:
    void OnSliderControlUpdated();
    void OnSliderControlFinished();

private:
    void WriteSelected();

    CGeometryPainter* m_pPainter;
    GUI::CSlider* m_apSliders[3] = {};  // exponent, hardness, strength
};

// The panel below the view: the list operations, the display mode and the finish button.
class CGePaBottomControls : public GUI::CGlobalSectionFrame {
    Q_OBJECT
public:
    enum EButton {
        eRESET, eADD_POS, eADD_NEG, eINVERT, eDUPLICATE, eDELETE, eINVERT_ALL, eSHOW_NONE, eSHOW_SELECTED,
        eSHOW_ALL, eSELECT_NEXT, eSELECT_PREVIOUS, eFINISH, eBUTTON_COUNT
    };

    explicit CGePaBottomControls(CGeometryPainter* painter);
    void SetUpShortcuts(CShortcutTable* table);
    void SetShortcutsBlocked(bool blocked);
    void UpdateEnabled();
    int DisplayMode() const { return m_iDisplayMode; }
    float DisplayStrength() const { return m_fDisplayStrength; }
    void SetDisplayMode(int mode);
    QPushButton* Button(int which) const { return which >= 0 && which < eBUTTON_COUNT ? m_apButtons[which] : nullptr; }
    // Tests answer the strength menu in place of the user: the index of the chosen entry
    // (0 strong, 1 normal, 2 weak) or -1 for a dismissed menu, from the three checked states.
    static std::function<int(const bool checked[3])>& MenuRunner();

signals:
    void SigUpdate();
    void SigUpdateGeometry();

public slots:
    void OnAddPos();
    void OnAddNeg();
    void OnSelectOther(int iMode);
    void OnInvertSelected();
    void OnDuplicateSelected();
    void OnDeleteSelected();
    void OnInvertAll();
    void OnDisplayGeometriesChanged(int iButtonId);
    void OnContextmenu(int iId, QPoint rPos);

private:
    CGeometryPainter* m_pPainter;
    bool m_bShortcutsCreated = false;
    float m_fDisplayStrength = 0.5f;
    int m_iDisplayMode = 0;
    QPushButton* m_apButtons[eBUTTON_COUNT] = {};
    QButtonGroup* m_pDisplayGroup = nullptr;
    QShortcut* m_apShortcuts[6] = {};  // delete, previous, next, none, selected, all
};

// What the geometry painter asks of the rest of the program, on the GUI thread.
class IGeometryPainterHost {
public:
    virtual ~IGeometryPainterHost() = default;
    // The image shown now (RGB48, rows without padding) and its size; null and 0 x 0 without
    // one. The pixels stay valid until the program's image changes.
    virtual const quint16* GeometryImage(int& width, int& height) = 0;
};

class CGeometryPainter : public GUI::CDialog, public IPPGeometryEditor {
    Q_OBJECT
public:
    // The host must outlive the painter.
    explicit CGeometryPainter(IGeometryPainterHost& host, QWidget* parent = nullptr);
    ~CGeometryPainter() override;

    // The program's geometry painter (the last constructed one still alive), or null.
    static CGeometryPainter* Instance();
    // The host's image (null and 0 x 0 without one).
    const quint16* CurrentImage(int& width, int& height) const;

    void SetUpShortcuts(CShortcutTable* table);
    bool Show(HDRPositionPicker* picker, const QString& caption) override;
    bool UpdateIfVisible();

    bool IsMouseInside() const { return m_bMouseInside; }
    int DisplayMode() const;
    float DisplayStrength() const;
    HDRPositionPicker* Picker() const { return m_pPicker; }
    CGeometryLabel* View() const { return m_pView; }
    CGePaTopControls* TopControls() const { return m_pTopControls; }
    CGePaBottomControls* BottomControls() const { return m_pBottomControls; }
    QLabel* CaptionLabel() const { return m_pCaption; }
    QTimer* AnimationTimer() const { return m_pTimer; }
    QShortcut* MoveShortcut(int i) const { return i >= 0 && i < 12 ? m_apMoveShortcuts[i] : nullptr; }

public slots:
    void OnUpdate();
    void OnUpdateGeometry();
    void OnReset();
    void OnMoveGeometry(int iIdx);
    void OnFinish();
    void OnTimer();
    void OnSelectionChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void SetShortcutsBlocked(bool blocked);

    IGeometryPainterHost& m_Host;
    QSize m_FixedSize;
    double m_dTimerStamp = 0.0;
    bool m_bShortcutsCreated = false;
    bool m_bMouseInside = false;
    QPointer<HDRPositionPicker> m_pPicker;
    CGeometryLabel* m_pView = nullptr;
    QLabel* m_pCaption = nullptr;
    CGePaTopControls* m_pTopControls = nullptr;
    CGePaBottomControls* m_pBottomControls = nullptr;
    QShortcut* m_apMoveShortcuts[12] = {};
    QTimer* m_pTimer = nullptr;
};

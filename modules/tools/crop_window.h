// The crop window: the modal dialog in which the user chooses the part of the current image that
// remains, in two modes: 0 before saving the result (with helper lines, a subtitle burnt into the
// saved image and an optional smaller target size chosen in the scale-and-save window) and 1
// before cropping the source images of the series. The window keeps its settings in an SCropData
// record between showings; it never keeps a pointer into the current image, which it asks for
// at every update.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QVector>
#include <functional>

#include "app/project.h"
#include "gui/gui_buttons.h"
#include "gui/gui_dialogs.h"
#include "gui/gui_widgets.h"
#include "gui/helper_buffers.h"
#include "gui/gui_window_services.h"
#include "gui/helper_math.h"
#include "app/cropdata.h"

class CShortcutTable;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPainter;
class QPushButton;
class QShortcut;
namespace GUI {
class CComboBox;
class CDoubleSpinBox;
class CLineEdit;
class CPushButtonHideCapsule;
class CSpinBox;
}  // namespace GUI

class CCropWindow;
class CCropLabel;
class CCropSelection;

// The result of CCropWindow::Show: cancelled unless the dialog was accepted.
struct SCropResult {
    bool bCancelled = true;
    SCropData data;
};

// One handle of the selection: ids are bit sets of 1 left, 2 top, 4 right, 8 bottom, 16 move.
struct SCropHandle {
    CCropSelection* pOwner = nullptr;
    bool bEnabled = false;
    bool bHovered = false;
    bool bActive = false;
    int iId = 0;
    QPoint pntPos;
    QPoint pntGrab;  // mouse position minus handle position at the press
    void Reset();
};

// The selection model in view pixels (inclusive coordinates): the display rectangle covered by
// the image, the initial selection of the current ratio and the selection, with its limits
// (display area, minimum side, fixed ratio, symmetric centre crop).
class CCropSelection {
public:
    enum EHandleId { eLEFT = 1, eTOP = 2, eRIGHT = 4, eBOTTOM = 8, eMOVE = 16 };
    static constexpr int kHandleCount = 9;

    // data: the crop record whose ratio and centre options apply (read at every edit); lw: the
    // window's line width (at least 3).
    CCropSelection(const SCropData* data, int lw);

    void Reset();
    void SetDisplayRect(const Helper::CBoundedRect& r);
    Helper::CBoundedRect InitialRect(const Helper::CBoundedRect& d) const;
    Helper::CBoundedRectF GetRelativeRect() const;
    void SetRelativeRect(const Helper::CBoundedRectF& relative);
    bool IsCropped() const;
    bool Contains(const QPoint& p) const;
    void UpdateHandles();
    void MoveBy(int dx, int dy);
    void OnMousePress(const QPoint& pos, Qt::MouseButton button);
    void OnMouseMove(const QPoint& pos, Qt::MouseButtons buttons);
    void OnMouseRelease(const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons);
    void OnLeave();
    void PaintOverlay(QPainter& painter);

    bool HasDisplayRect() const { return Valid(m_Display); }
    bool IsDragging() const;
    int LineWidth() const { return m_iLw; }
    int MinSide() const { return 12 * m_iLw + 4; }
    const Helper::CBoundedRect& DisplayRect() const { return m_Display; }
    const Helper::CBoundedRect& Initial() const { return m_Initial; }
    const Helper::CBoundedRect& Selection() const { return m_Selection; }
    QRect SelectionRect() const;  // x1, y1, x2, y2 as a QRect (inclusive)
    const SCropHandle& Handle(int i) const { return m_aHandles[i]; }
    static bool Valid(const Helper::CBoundedRect& r) { return r.X2() - r.X1() > 0 && r.Y2() - r.Y1() > 0; }
    static bool SameValues(const Helper::CBoundedRect& a, const Helper::CBoundedRect& b);
    // The spiral orientation after the hysteresis rule for the current selection.
    int UpdateSpiralOrientation();

    bool m_bLargeEnough = false;
    float m_fRatioMin = 1.0f;
    float m_fRatioMax = 1.0f;
    int m_iSpiralOrientation = -1;

private:
    struct SRange {
        int lo, hi;
    };
    struct SEdgeRanges {
        SRange left, top, right, bottom;
    };
    float Aspect() const { return m_pData ? m_pData->fAspect : -1.0f; }
    bool CenterCrop() const { return m_pData && m_pData->bCenterCrop; }
    QPoint Centre() const;
    SEdgeRanges EdgeRanges() const;
    void UpdateHover(SCropHandle& handle, const QPoint& mouse, Qt::MouseButtons buttons);
    void FitToAspect(int proposed[4], int id, const SEdgeRanges& ranges) const;
    void PaintHelpers(QPainter& painter);
    void PaintSpiralStep(QPainter& painter, int q, int x1, int y1, int x2, int y2, int depth);
    void PaintDottedSides(QPainter& painter, int x1, int y1, int x2, int y2);
    void PaintHandle(QPainter& painter, const SCropHandle& handle) const;

    const SCropData* m_pData;
    int m_iLw;
    Helper::CBoundedRect m_Display;
    Helper::CBoundedRect m_Initial;
    Helper::CBoundedRect m_Selection;
    SCropHandle m_aHandles[kHandleCount];
    QPoint m_LastMouse;
    QVector<int> m_DrawnX;
    QVector<int> m_DrawnY;
};

// The image view of the crop window: the rendered preview, the selection and its helpers.
class CCropLabel : public GUI::CBaseLabel {
    Q_OBJECT
public:
    explicit CCropLabel(CCropWindow* window);
    ~CCropLabel() override;

    // The relative placement of the image in the preview area (left, top, right, bottom).
    void SetDisplayRect(float left, float top, float right, float bottom);
    void ClearDisplayRect();
    const Helper::CBoundedRect& DisplayRect() const { return m_DisplayRect; }
    void SetUpShortcuts(CShortcutTable* table);
    void SetPreview(const QPixmap& pixmap);
    bool HasPreview() const { return !m_Pixmap.isNull(); }
    const QPixmap& Preview() const { return m_Pixmap; }
    CCropSelection* Model() const { return m_pModel; }
    QShortcut* MoveShortcut(int i) const { return i >= 0 && i < 12 ? m_apShortcuts[i] : nullptr; }

signals:
    void SigUpdate(quint32 uiUpdateFlags);

public slots:
    void OnMoveSelection(int iIdx);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CCropWindow* m_pWindow;
    CCropSelection* m_pModel;
    Helper::CBoundedRect m_DisplayRect;
    QPixmap m_Pixmap;
    QShortcut* m_apShortcuts[12] = {};
};

// The row above the view: aspect presets, ratio fields, centre crop, helper lines and mirrors.
class CCropTopControls : public GUI::CGlobalSectionFrame {
    Q_OBJECT
public:
    explicit CCropTopControls(CCropWindow* window);
    void SetUpAspectRatios();
    void UpdateControls(bool moveFocus);
    void SetCropData(const SCropData& data);
    void MarkNotSetUp() { m_bSetUp = false; }
    // The state after a data reset: no helper lines, every toggle off.
    void ResetButtons();

    GUI::CComboBox* AspectList() const { return m_pAspectList; }
    GUI::CDoubleSpinBox* RatioField(int i) const { return i == 0 ? m_pRatioA : m_pRatioB; }
    QPushButton* ResetRatioButton() const { return m_pResetRatio; }
    QPushButton* CenterCropButton() const { return m_pCenterCrop; }
    QPushButton* CenterMarkingButton() const { return m_pCenterMarking; }
    QPushButton* FlipButton(int i) const { return i == 0 ? m_pFlipX : m_pFlipY; }
    QPushButton* HelperButton(int id) const;
    // The item index of a preset value, -1 when it is not listed.
    int ItemOfValue(int value) const;

signals:
    void SigUpdate(quint32 uiUpdateFlags);

public slots:
    void OnAspectSelected(int iIdx);
    void OnAspectValueChanged(int iIdx);
    void OnAspectReset();
    void OnHelperChanged(int iButtonId);
    void OnEnableCenter(bool bState);
    void OnCenterCrop(bool bState);
    void OnHelperFlipX(bool bState);
    void OnHelperFlipY(bool bState);

private:
    CCropWindow* m_pWindow;
    GUI::CPushButton* m_pResetRatio = nullptr;
    GUI::CPushButton* m_pCenterMarking = nullptr;
    GUI::CPushButton* m_pCenterCrop = nullptr;
    GUI::CPushButton* m_pFlipX = nullptr;
    GUI::CPushButton* m_pFlipY = nullptr;
    GUI::CComboBox* m_pAspectList = nullptr;
    QLabel* m_pColon = nullptr;
    QButtonGroup* m_pHelperGroup = nullptr;
    GUI::CDoubleSpinBox* m_pRatioA = nullptr;
    GUI::CDoubleSpinBox* m_pRatioB = nullptr;
    QVector<int> m_vValues;
    QVector<int> m_vItems;
    bool m_bSetUp = false;
};

// The row at the bottom: reset, scale-and-save, accept and cancel (texts by mode).
class CCropBottomControls : public GUI::CGlobalSectionFrame {
    Q_OBJECT
public:
    explicit CCropBottomControls(CCropWindow* window);
    void ShowPage(int mode);
    void UpdateControls();
    QPushButton* ResetButton() const { return m_pReset; }
    QPushButton* ScaleButton() const { return m_pScale; }
    QPushButton* AcceptButton(int mode) const { return mode == 1 ? m_pAccept1 : m_pAccept0; }
    QPushButton* CancelButton(int mode) const { return mode == 1 ? m_pCancel1 : m_pCancel0; }

private:
    CCropWindow* m_pWindow;
    QPushButton* m_pReset = nullptr;
    QPushButton* m_pScale = nullptr;
    QPushButton* m_pAccept0 = nullptr;
    QPushButton* m_pAccept1 = nullptr;
    QPushButton* m_pCancel0 = nullptr;
    QPushButton* m_pCancel1 = nullptr;
    GUI::CPushButtonHideCapsule* m_pAcceptCapsule = nullptr;
    GUI::CPushButtonHideCapsule* m_pCancelCapsule = nullptr;
    int m_aiAcceptPages[2] = {0, 1};
    int m_aiCancelPages[2] = {0, 1};
};

// The subtitle row (mode 0): text, background box, size and position.
class CCropSubtitleControls : public QWidget {
    Q_OBJECT
public:
    explicit CCropSubtitleControls(CCropWindow* window);
    void Reset();
    void SetCropData(const SCropData& data);
    GUI::CLineEdit* TextField() const { return m_pText; }
    QPushButton* BackgroundButton() const { return m_pBackground; }
    QButtonGroup* SizeGroup() const { return m_pSizeGroup; }
    QButtonGroup* PositionGroup() const { return m_pPositionGroup; }

signals:
    void SigUpdate(quint32 uiUpdateFlags);

public slots:
    void OnSubTitleChanged(const QString& strSubTitle);
    void OnBackgroundChanged(bool bState);
    void OnSizeChanged(int iButtonId);
    void OnPositionChanged(int iButtonId);

private:
    CCropWindow* m_pWindow;
    GUI::CLineEdit* m_pText = nullptr;
    GUI::CPushButton* m_pBackground = nullptr;
    QButtonGroup* m_pSizeGroup = nullptr;
    QButtonGroup* m_pPositionGroup = nullptr;
};

// The scale-and-save window: a smaller target size for the saved crop, kept in the crop
// window's working data.
class CScaleAndSaveWindow : public GUI::CDialog {
    Q_OBJECT
public:
    enum EScalePreset : int { eNONE = 0, eUSER = 1, eCOUNT = 49 };
    enum EKind { eKIND_NONE, eKIND_USER, eKIND_SCALE, eKIND_WIDTH, eKIND_HEIGHT, eKIND_PIXELS };

    class CNestedBottomControls : public GUI::CGlobalSectionFrame {
    public:
        explicit CNestedBottomControls(CScaleAndSaveWindow* window);
        QPushButton* m_pSave = nullptr;
        QPushButton* m_pBack = nullptr;

    protected:
        void showEvent(QShowEvent* event) override;
    };

    explicit CScaleAndSaveWindow(CCropWindow* cropWindow);
    void Reset();
    void SetUpPresets();

    // The rules on the crop size of the working data (exposed for the tests).
    bool WidthAllowed(int w) const;
    bool HeightAllowed(int h) const;
    bool ScaleAllowed(float s) const;
    float PixelCountFactor(double n) const;
    float ClampScale(float s) const;
    void SetTargetWidth(int w);
    void SetTargetHeight(int h);
    void SetScale(float s);

    GUI::CComboBox* PresetList() const { return m_pPresets; }
    GUI::CSpinBox* PercentField() const { return m_pPercent; }
    GUI::CSpinBox* WidthField() const { return m_pWidth; }
    GUI::CSpinBox* HeightField() const { return m_pHeight; }
    CNestedBottomControls* BottomControls() const { return m_pBottom; }
    CCropWindow* CropWindow() const { return m_pCropWindow; }
    // The translation key of a preset value; empty outside the table.
    static QString PresetKey(int value);

public slots:
    void OnSave();
    void OnBack();
    void OnScaleFinished();
    void OnWidthFinished();
    void OnHeightFinished();
    void OnPresetSelected(int iIdx);

protected:
    void showEvent(QShowEvent* event) override;

private:
    SCropData& Data() const;
    void UpdateScaleFlag();
    void UpdateControls();
    void FocusSave();
    void SetUpTables();

    CCropWindow* m_pCropWindow;
    QVector<QPair<int, int>> m_vWidths;
    QVector<QPair<int, int>> m_vHeights;
    QVector<QPair<int, float>> m_vScales;
    QVector<QPair<int, int>> m_vPixelCounts;
    QVector<int> m_vGroupStarts;
    GUI::CComboBox* m_pPresets = nullptr;
    GUI::CSpinBox* m_pPercent = nullptr;
    GUI::CSpinBox* m_pWidth = nullptr;
    GUI::CSpinBox* m_pHeight = nullptr;
    QWidget* m_pLine = nullptr;
    CNestedBottomControls* m_pBottom = nullptr;
};
Q_DECLARE_METATYPE(CScaleAndSaveWindow::EScalePreset)

// What the crop window asks of the rest of the program, on the GUI thread.
class ICropWindowHost {
public:
    virtual ~ICropWindowHost() = default;
    // The image to crop (RGB48, rows without padding) and its size: the one shown now, or while
    // the post-processing result is not computed yet the series' image of the same size. Null
    // and 0 x 0 without an image. The pixels stay valid until the program's image changes.
    virtual const quint16* CropImage(int& width, int& height) = 0;
    // The size in pixels that the crop of the record gives on the full-size image; 0 x 0
    // without a series. Either output may be null.
    virtual void CropSize(const SCropData& data, int* width, int* height) = 0;
};

class CCropWindow : public GUI::CDialog, public IProject {
    Q_OBJECT
public:
    // The host and the services must outlive the window.
    CCropWindow(ICropWindowHost& host, GUI::IWindowServices& services, QWidget* parent = nullptr);
    ~CCropWindow() override;

    // The host's image (null and 0 x 0 without one).
    const quint16* CurrentImage(int& width, int& height) const;
    GUI::IWindowServices& Services() const { return m_Services; }

    SCropResult Show(int mode);
    void Reset(bool resetData, bool creation);
    void SetAspect(CAspectRatio::ERatios ratio);
    void SetAspect(float a, float b);
    static void DrawSubtitle(QPainter* painter, const SCropData& data);
    void CloseAll();
    void SetUpShortcuts(CShortcutTable* table);

    void SaveProject(QSettings&, const QString&) override {}
    void LoadProject(QSettings&, const QString&) override {}

    int Mode() const { return m_iMode; }
    int LineWidth() const { return m_iLw; }
    SCropData& WorkingData() { return m_WorkingData; }
    const SCropData& WorkingData() const { return m_WorkingData; }
    const SCropData& AcceptedData() const { return m_AcceptedData; }
    CCropLabel* View() const { return m_pView; }
    CCropSelection* Model() const;
    CCropTopControls* TopControls() const { return m_pTopControls; }
    CCropBottomControls* BottomControls() const { return m_pBottomControls; }
    CCropSubtitleControls* SubtitleControls() const { return m_pSubtitleControls; }
    CScaleAndSaveWindow* ScaleWindow() const { return m_pScaleWindow; }
    QLabel* StatusLabel() const { return m_pStatus; }
    QWidget* SeparatorLine() const { return m_pLine; }
    // The result copy of a record for a mode (subtitle and scale fields only in mode 0).
    static SCropData ResultCopy(const SCropData& data, int mode);
    // Milliseconds of the last preview rendering in OnUpdate.
    double LastRenderMs() const { return m_dLastRenderMs; }

public slots:
    void OnUpdate(quint32 uiUpdateFlags);
    void OnResetClicked();
    void OnScaleAndSave();
    void OnAccept();
    void OnReject();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void UpdateStatus();
    QString ResolvedStatusStyle() const;
    QString ResolvedLineStyle() const;

    ICropWindowHost& m_Host;
    GUI::IWindowServices& m_Services;
    SCropData m_WorkingData;
    SCropData m_AcceptedData;
    int m_iMode = 0;
    bool m_bScaleAccepted = false;
    int m_iLw = 3;
    double m_dLastRenderMs = 0.0;
    Helper::CGrowingBuffer<unsigned int> m_Preview;
    CCropLabel* m_pView = nullptr;
    QLabel* m_pStatus = nullptr;
    CCropTopControls* m_pTopControls = nullptr;
    CCropSubtitleControls* m_pSubtitleControls = nullptr;
    QWidget* m_pLine = nullptr;
    CCropBottomControls* m_pBottomControls = nullptr;
    CScaleAndSaveWindow* m_pScaleWindow = nullptr;
};

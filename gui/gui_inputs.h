// Input widgets of the widget layer used in place of the plain Qt ones: check box, combo box,
// line edit and the colour element.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>
#include <climits>

namespace GUI {

class CSpinBoxExt;

// Check box that reports real state changes only and can colour its indicator while its
// state differs from an enabled default.
class CCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CCheckBox(QWidget* parent = nullptr);
    CCheckBox(const QString& text, QWidget* parent = nullptr);

    void SetChecked(bool checked, bool silent);
    bool IsChecked() const { return isChecked(); }
    void SetDefaultEnabled(bool enabled) { m_bDefaultEnabled = enabled; }
    void SetDefaultValue(bool value) { m_bDefaultValue = value; }
    void SetIndicatorColor(const QColor& color) { m_IndicatorColor = color; }
    void SetBaseStyleSheet(const QString& styleSheet) { m_sBaseStyleSheet = styleSheet; }
    bool IsDefault() const;
    QString BuildIndicatorStyle() const;
    void UpdateStyle();

signals:
    void SigValueChanged();

public slots:
    void Toggled(bool checked);

private:
    void Init();

    bool m_bDefaultEnabled = false;
    bool m_bDefaultValue = false;
    bool m_bLastState = false;
    QColor m_IndicatorColor = Qt::red;
    QString m_sBaseStyleSheet;
};

// Combo box that takes the wheel only with the focus, can keep the Up and Down keys from
// changing it, highlights the current item, shows unselectable items in italics and reports
// right clicks on list entries as context-menu requests.
class CComboBox : public QComboBox {
    Q_OBJECT
public:
    CComboBox(QWidget* parent, bool highlightCurrentItem);

    void SetCurrentIndex(int index, bool blockSignals);
    void SetItemSelectable(int index, bool selectable);
    int CountSelectableItems() const;
    void UpdateItemColors();
    void UpdateItemFonts();

    // Set directly by the owners.
    bool m_bPassUpDownKeys = true;
    bool m_bMinimumWidthFollowsContents = false;
    int m_iId = INT_MIN;

signals:
    void SigListClosed();
    void SigContextMenu(int row, QPoint globalPosition);

public slots:
    void OnCurrentIndexChanged(int index);
    void OnContextMenu(const QPoint& position);

public:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showPopup() override;
    void hidePopup() override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool DropUpDownKey(QKeyEvent* event) const;

    bool m_bHighlightCurrentItem;
    bool m_bPopupOpen = false;
};

// Line edit with an optional theme icon on the left and an optional clear button on the right;
// reports finished editing once (Return, Enter or Tab).
class CLineEdit : public QLineEdit {
    Q_OBJECT
public:
    enum : int { eCLEAR_BUTTON = 1 };
    CLineEdit(int options, const QString& iconName, QWidget* parent = nullptr);

    QToolButton* ClearButton() const { return m_pClearButton; }
    QLabel* IconLabel() const { return m_pIconLabel; }

signals:
    void SigEditingFinished();

public slots:
    void OnEditingFinished();
    void OnClearBtn();
    void OnUpdateClearBtn(const QString& text);

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetupWidgets();
    void UpdateLayout();

    bool m_bFocusLeft = false;
    int m_iOptions;
    QString m_sIconName;
    QToolButton* m_pClearButton = nullptr;
    QLabel* m_pIconLabel = nullptr;
};

// A colour shown as a field and, in modes 0 and 1, as three component spin boxes
// (0: red, green, blue; 1: hue, saturation, lightness; 2: field only).
class CColorElement : public QWidget {
    Q_OBJECT
public:
    class CNestedColorFieldLabel : public QLabel {
    public:
        explicit CNestedColorFieldLabel(QWidget* parent) : QLabel(parent) {}

    protected:
        void showEvent(QShowEvent* event) override;
    };

    CColorElement(int mode, bool withField, QWidget* parent = nullptr);
    CColorElement(int mode, const QSize& fieldSize, QWidget* parent = nullptr);

    void SetColor(const QColor& color);
    QColor GetColor() const { return m_Color; }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    void SetReadOnly(bool readOnly);
    int GetMode() const { return m_iMode; }
    CSpinBoxExt* Component(int i) const { return m_pComponents[i]; }
    QLabel* ColorField() const { return m_pField; }

signals:
    void SigValueChanged();

private slots:
    void OnComponentChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Build(int mode, const QSize& fieldSize);
    void BuildComponents(const int maxima[3], const QString borders[3]);
    void CreateColorField(const QSize& fieldSize);
    void UpdateComponents();
    void FillField();
    bool HasComponents() const { return m_pComponents[0] && m_pComponents[1] && m_pComponents[2]; }

    int m_iMode = 2;
    QColor m_Color;
    CSpinBoxExt* m_pComponents[3] = {nullptr, nullptr, nullptr};
    CNestedColorFieldLabel* m_pField = nullptr;
    QPixmap m_FieldPixmap;
};

}  // namespace GUI

// The index of the first item whose data converts to an int equal to value; -1 when there is
// none (or no box).
int FindComboBoxIndexByData(QComboBox* comboBox, int value);

// The parameter control of the panels: caption, integer spin box and unit, texts at both ends
// and a thin slider whose groove can show a gradient. Owners think in relative values 0..1;
// the control keeps a default (restored by a double click), rounds to a step and can scale its
// internal integer range by a display divisor.
#pragma once

#include <QAbstractSlider>
#include <QLabel>
#include <QSlider>
#include <QSpacerItem>
#include <climits>

namespace GUI {
class CSpinBox;
}

// The visible slider: a click on the groove jumps there; keys act at most every 100 ms; the
// wheel acts only with the keyboard focus.
class _QSlider : public QSlider {
    Q_OBJECT
public:
    explicit _QSlider(Qt::Orientation orientation, QWidget* parent = nullptr);
    void setKeyInterval(double milliseconds) { m_dKeyInterval = milliseconds; }
    double keyInterval() const { return m_dKeyInterval; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double m_dKeyInterval = 100.0;
    double m_dLastKey = 0.0;
};

class HDRSlider : public QAbstractSlider {
    Q_OBJECT
public:
    HDRSlider(QWidget* parent, const QString& caption, const QString& leftText, const QString& rightText,
              const QString& unitText, int minimum, int maximum, int stepCode, int roundStep, bool tracking,
              const QString& gradient, bool compact, int divisor);
    HDRSlider(QWidget* parent, const QString& caption, const QString& leftText, const QString& rightText, bool compact);
    HDRSlider(QWidget* parent, const QString& leftText, const QString& rightText);

    // Relative values 0..1 over the internal range.
    float GetRelValue() const;
    float GetRelValueClamped() const;
    void SetRelValue(float rel);
    void SetRelValueNoSignal(float rel);
    void SetRelValueRounded(float rel);
    float GetDefaultRel() const;
    void SetDefaultRel(float rel);
    void SetDefaultRelRounded(float rel);

    // Absolute values in internal units (displayed value x divisor).
    int GetValue() const { return value(); }
    void SetValue(int v);
    void SetDefault(int v);
    int GetDefault() const { return m_iDefault; }
    void ResetToDefault();
    void SetEnabledSilent(bool enabled);
    void SetSpinBoxVisible(bool visible);
    void SetLabelText(const QString& text);
    QString captionText() const { return m_sCaption; }
    QString unitText() const { return m_sUnit; }
    void SetGradient(const QString& stops);
    void SetKernelRadius(bool on) { m_bKernelRadius = on; }
    void SetResetOnDoubleClick(bool on) { m_bResetOnDoubleClick = on; }
    // Held keys step the slider at most every `milliseconds` (100 unless set).
    void SetKeyRepeatInterval(int milliseconds) { m_pSlider->setKeyInterval(milliseconds); }
    int GetDivisor() const { return m_iDivisor; }
    int GetRoundStep() const { return static_cast<int>(m_iRoundStep); }

    GUI::CSpinBox* spinBox() const { return m_pSpinBox; }
    _QSlider* slider() const { return m_pSlider; }

signals:
    void valueUpdated();
    void controlUpdated();
    void controlFinished();

public slots:
    void spinboxUpdated();
    void sliderUpdated();
    void sliderClicked();
    void updateSpinBoxValue(int value);
    void setValue(int value);
    void setEnabled(bool enabled);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Build(const QString& caption, const QString& leftText, const QString& rightText, const QString& unitText,
               int minimum, int maximum, int stepCode, int roundStep, bool tracking, const QString& gradient,
               bool compact, int divisor, bool withCaption);
    void ApplyStyles();
    void UpdateSpinBoxStyle();
    int DisplayValue(int v) const;

    GUI::CSpinBox* m_pSpinBox = nullptr;
    _QSlider* m_pSlider = nullptr;
    bool m_bInitialised = false;
    double m_dLastClick = 0.0;
    int m_iDefault = 0;
    unsigned int m_iRoundStep = 1;
    bool m_bTracking = false;
    bool m_bResetOnDoubleClick = true;
    QLabel* m_pLeftLabel = nullptr;
    QLabel* m_pRightLabel = nullptr;
    QLabel* m_pCaptionLabel = nullptr;
    QLabel* m_pUnitLabel = nullptr;
    QString m_sCaption;
    QString m_sUnit;
    QSpacerItem* m_pSpacerBefore = nullptr;
    QSpacerItem* m_pSpacerAfter = nullptr;
    int m_iBaseMin = 0;
    int m_iBaseMax = 0;
    int m_iLastReported = INT_MAX;
    int m_iDivisor = 1;
    bool m_bKernelRadius = false;
    int m_iFontSize[4] = {0, 0, 0, 0};
};

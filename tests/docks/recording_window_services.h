// Window services for dock tests: the default style and settings folder, and a log of the usage
// counts and events the dock reports, in order ("count <name> <amount>", "event <code>").
#pragma once

#include <QPushButton>
#include <QStringList>

#include "gui_window_services.h"

namespace DockTest {

class CRecordingWindowServices : public GUI::CDefaultWindowServices {
public:
    using GUI::CDefaultWindowServices::CDefaultWindowServices;
    void CountUsage(const QString& counter, int amount = 1) override {
        calls.append(QStringLiteral("count %1 %2").arg(counter).arg(amount));
    }
    void ReportUsageEvent(const QString& code) override { calls.append(QStringLiteral("event ") + code); }
    void SetGreenButtonStyle(QPushButton* button) const override {
        if (button) greenButtons.append(button->objectName());
    }
    void SetRedButtonStyle(QPushButton* button) const override {
        if (button) redButtons.append(button->objectName());
    }

    QStringList calls;
    mutable QStringList greenButtons;
    mutable QStringList redButtons;
};

}  // namespace DockTest

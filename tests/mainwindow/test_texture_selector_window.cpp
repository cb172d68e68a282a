// The main window's texture selector over the texture library: textures whose files are missing,
// damaged or short are offered with their neutral content, slots that hold nothing are not, and
// opening the selector with the whole system library loaded is timed in the log.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

#include "gui/gui_buttons.h"
#include "gui/hdrslider.h"
#include "mainwindow/hdr_main_window.h"
#include "mainwindow/texture_library.h"
#include "mainwindow_test_env.h"
#include "modules/auxiliary/texture_selector.h"
#include "mp_engine.h"
#include "lumora_build_paths.h"

using namespace MainWindowTest;

namespace {

class SelWindowFolder {
public:
    explicit SelWindowFolder(const QString& folder) : m_sSaved(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~SelWindowFolder() { QDir::setCurrent(m_sSaved); }

private:
    QString m_sSaved;
};

void SelWindowClearSlots() {
    for (int slot = 0; slot < MP_MAX_TEXTURESLOTS; ++slot) {
        MP_FreeTexture(slot);
        MP_SetTextureTag(slot, 0);
    }
}

std::unique_ptr<HDRSlider> SelWindowSlider(int minimum, int maximum) {
    auto slider = std::make_unique<HDRSlider>(nullptr, QStringLiteral("Typ"), QString(), QString(), QString(), minimum,
                                              maximum, 5, 1, false, QStringLiteral(" "), false, 1);
    slider->SetValue(minimum);
    return slider;
}

// Opens the selector for the slider; `act` runs once it is shown (a dialog left open is closed).
int SelWindowRun(CTextureSelector* selector, HDRSlider* slider, const std::function<void()>& act) {
    QTimer action, safety;
    action.setSingleShot(true);
    safety.setSingleShot(true);
    QObject::connect(&action, &QTimer::timeout, act);
    QObject::connect(&safety, &QTimer::timeout, [selector] {
        if (selector->isVisible()) selector->reject();
    });
    action.start(0);
    safety.start(5000);
    return selector->SelectFromSlider(slider);
}

std::vector<int> SelWindowOffered(CTextureSelector* selector) {
    std::vector<int> ids;
    for (int r = 0; r < CTextureSelector::kGridRows; ++r)
        for (int c = 0; c < CTextureSelector::kGridColumns; ++c) {
            QAbstractButton* b = selector->button(r, c);
            if (!b->isHidden() && b->isEnabled()) ids.push_back(selector->buttonGroup()->id(b));
        }
    return ids;
}

class TextureSelectorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSettingsFolder();
        m_pWindow = NewMainWindow();
        SelWindowClearSlots();
        ASSERT_TRUE(m_Program.isValid());
        QDir(m_Program.path()).mkpath("textures");
    }
    void TearDown() override {
        m_pWindow.reset();
        SelWindowClearSlots();
        ClearSettingsFolder();
    }
    CTextureSelector* selector() const {
        return m_pWindow->findChild<CTextureSelector*>(QStringLiteral("texture_selector_window"));
    }

    std::unique_ptr<HDRMainWindow> m_pWindow;
    QTemporaryDir m_Program;
};

}  // namespace

TEST_F(TextureSelectorWindowTest, MissingDamagedAndShortFilesAreOfferedEmptySlotsAreNot) {
    ASSERT_EQ(m_pWindow->findChild<CTextureSelector*>("texture_selector_window"), selector());
    const QString folder = m_Program.path() + "/textures/";
    // lum_stone01: no file; 02: a damaged picture; 03: a raw file of a few bytes; 04: a whole
    // raw file; slot 204 is not tagged and stays empty.
    WriteFile(folder + "lum_stone02.tif", QByteArray("II*\0garbage, not a picture", 26));
    WriteFile(folder + "lum_stone03.dat", QByteArray(10, '\x40'));
    WriteFile(folder + "lum_stone04.dat", QByteArray(16 * 16 * 6, '\x60'));
    {
        SelWindowFolder here(m_Program.path());
        for (int i = 0; i < 4; ++i) {
            MP_SetTextureTag(200 + i, 1);
            m_pWindow->textures().loadTextureFile(QString::asprintf("lum_stone%02d.dat", i + 1), 200 + i, 16, 16, 6, 0, false);
        }
    }
    for (int i = 0; i < 4; ++i) ASSERT_NE(MP_GetTexturePixels(200 + i), nullptr) << i;
    ASSERT_EQ(MP_GetTexturePixels(204), nullptr);

    auto slider = SelWindowSlider(200, 204);
    std::vector<int> offered;
    const int chosen = SelWindowRun(selector(), slider.get(), [&] {
        offered = SelWindowOffered(selector());
        selector()->buttonGroup()->button(201)->click();
    });
    EXPECT_EQ(offered, (std::vector<int>{200, 201, 202, 203}));
    EXPECT_EQ(chosen, 201);
}

TEST_F(TextureSelectorWindowTest, OpeningWithTheWholeSystemLibraryIsTimed) {
    {
        SelWindowFolder here(QFileInfo(QString(LUMORA_TEXTURE_DIR)).absolutePath());
        TagTextureSliderSlots();
        m_pWindow->textures().loadSystemTextures();
    }
    // The operators' widest texture ranges: the tones (32 of 128 x 128), the film frames (30 of
    // 1024 x 1024) and the grain (18 of 64 x 64).
    const struct {
        int minimum, maximum;
    } ranges[] = {{140, 171}, {300, 329}, {900, 917}};
    for (const auto& r : ranges) {
        auto slider = SelWindowSlider(r.minimum, r.maximum);
        std::vector<int> offered;
        QElapsedTimer timer;
        timer.start();
        SelWindowRun(selector(), slider.get(), [&] {
            offered = SelWindowOffered(selector());
            selector()->reject();
        });
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        EXPECT_EQ(int(offered.size()), r.maximum - r.minimum + 1) << r.minimum;
        std::cout << QString::asprintf(" %11.4f ms - texture selector opened for slots %d..%d (%d textures, icons of %d px)",
                                       ms, r.minimum, r.maximum, int(offered.size()),
                                       selector()->layout(selector()->layoutIndex()).iIconSize)
                         .toStdString()
                  << std::endl;
    }
}

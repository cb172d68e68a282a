// The finishing panels' part of the project data: the keys as the project format names them, a
// round trip into fresh panels without any recomputation, and absent keys that change nothing.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "gui_buttons.h"
#include "gui_inputs.h"
#include "hdrslider.h"
#include "mp_engine.h"
#include "postprocessing/panels/pp_colortones_panel.h"
#include "postprocessing/panels/pp_filmtype_panel.h"
#include "postprocessing/panels/pp_grain_panel.h"
#include "postprocessing/panels/pp_virtualdetail_panel.h"
#include "lumora_build_paths.h"

namespace {

// Sets up the four panels as a user would, saves them to one INI file in a temporary folder and
// loads that file into newly built panels, whose controls and signals are then checked. A second
// test loads a file with unusable or absent values and expects the start state. The panels share
// the settings object and the "PostProcessingDock/" prefix of the keys. The film type position is
// held by the engine and not by a panel, so both tests remember it at the start and put it back at
// the end.
QString shippedFilmTypesForProject() {
    return QString(LUMORA_TEST_OUTPUT_DIR) + "/../settings/filmtypes_lumora.xml";
}

}  // namespace

TEST(FinishPanelsProject, KeysRoundTripWithoutRecomputation) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int oldPosition = MP_UI_GetFilmTypePrePost();
    QSettings settings(dir.filePath("project.ini"), QSettings::IniFormat);
    {
        // The inner scope destroys these panels before the second set is built, so their choices
        // can reach the new ones through the settings but not through the widgets.
        PPFilmTypePanel film(shippedFilmTypesForProject(), 1920);
        film.comboBox()->setCurrentIndex(4);
        film.intensitySlider()->SetRelValue(0.7f);
        film.preButton()->click();
        PPColorTonesPanel tones(1920);
        tones.toneButton(6)->click();
        // On the hue slider 0.3 of the range is 108, as the range is 360.
        tones.hueSlider()->SetRelValue(0.3f);
        tones.protectComboBox()->setCurrentIndex(7);
        PPGrainPanel grain(1920);
        // The fractal engine has to be on first: its random button is disabled while the engine is
        // off, and a click on a disabled button does nothing.
        grain.m_pGrainFraktalButton->click();
        grain.m_pGrainFraktalRandomButton->click();
        // The analogue engine stays off here, so its shape and size are saved and restored
        // independently of its on state.
        grain.m_pGrainAnalogFormButton[3]->click();
        grain.m_pGrainAnalogSizeSlider->SetValue(33);
        grain.m_pGrainQualityComboBox->setCurrentIndex(0);
        PPVirtualDetailPanel detail(1920);
        detail.m_pVirtualDetailComboBox->setCurrentIndex(27);
        // Clicking a category after choosing entry 27 moves the combo box back to 0 but keeps the
        // values of that entry. The order matters, because the checks below expect index 0
        // together with the grey value of the entry.
        detail.m_pVirtualDetailCatButton[2]->click();
        detail.m_pVirtualDetailProtectComboBox->setCurrentIndex(9);
        film.saveProjectState(settings);
        tones.saveProjectState(settings);
        grain.saveProjectState(settings);
        detail.saveProjectState(settings);
    }
    settings.sync();
    // Keys named as the project format has them.
    const char* const keys[] = {
        "FilmTyp", "FilmTypPrePost", "FilmTypIntensitySlider", "FilmTypGrainingSlider", "ColorTonesTyp1",
        "ColorTonesTyp8", "m_pColorTonesProtectComboBox", "ColorTonesSlider1", "ColorTonesSlider3",
        "m_pGrainQualityComboBox", "m_pGrainAnalogRandomValue", "m_pGrainAnalogFormButton6",
        "m_pGrainAnalogCenterISOSlider", "m_pGrainAnalogMaskButton4", "m_pGrainFraktalCenterISOSlider",
        "m_pGrainFraktalIterationSlider", "m_pGrainSpaceButton3", "m_pGrainFraktalProtectComboBox",
        "m_pVirtualDetailComboBox", "m_pVirtualDetailProtectComboBox", "m_pVirtualDetailCat8Button",
        "m_pVirtualDetailPurpleSlider", "m_pVirtualDetailResetButton"};
    for (const char* key : keys)
        EXPECT_TRUE(settings.contains(QStringLiteral("PostProcessingDock/") + key)) << key;
    EXPECT_EQ(settings.value("PostProcessingDock/FilmTypPrePost").toInt(), 0);
    // The stored value is false, yet the button is enabled after loading, so its state follows
    // from the restored controls and not from this key.
    EXPECT_FALSE(settings.value("PostProcessingDock/m_pVirtualDetailResetButton").toBool());

    // Moves the engine away from the saved 0, so that the 0 expected below can come from loading
    // alone.
    MP_UI_SetFilmTypePrePost(1);
    PPFilmTypePanel film(shippedFilmTypesForProject(), 1920);
    PPColorTonesPanel tones(1920);
    PPGrainPanel grain(1920);
    PPVirtualDetailPanel detail(1920);
    // The spies are connected after construction and before loading, so they count what loading
    // emits and nothing from the build.
    QSignalSpy filmChanged(&film, &PPFilmTypePanel::changed), filmSelected(&film, &PPFilmTypePanel::filmTypeSelected);
    QSignalSpy tonesChanged(&tones, &PPColorTonesPanel::changed), grainChanged(&grain, &PPGrainPanel::changed);
    QSignalSpy detailChanged(&detail, &PPVirtualDetailPanel::changed);
    film.loadProjectState(settings);
    tones.loadProjectState(settings);
    grain.loadProjectState(settings);
    detail.loadProjectState(settings);
    // Counts cannot be negative, so a sum of 0 means that none of the four panels asked for a
    // recomputation.
    EXPECT_EQ(filmChanged.count() + tonesChanged.count() + grainChanged.count() + detailChanged.count(), 0);

    EXPECT_EQ(film.comboBox()->currentIndex(), 4);
    ASSERT_EQ(filmSelected.count(), 1);  // into the preset tiles
    EXPECT_EQ(filmSelected[0][0].toInt(), film.currentFilmType());
    EXPECT_TRUE(film.resetButton()->isEnabled());
    EXPECT_EQ(film.intensitySlider()->GetValue(), 70);
    EXPECT_EQ(MP_UI_GetFilmTypePrePost(), 0);
    EXPECT_TRUE(film.preButton()->isChecked());
    // The panel is not shown in this test, so isVisible would be false in any case; isHidden tells
    // whether the slider itself was hidden.
    EXPECT_FALSE(film.intensitySlider()->isHidden());

    EXPECT_EQ(tones.colorToneIndex(), 6);
    EXPECT_EQ(tones.hueSlider()->GetValue(), 108);
    EXPECT_EQ(tones.protectComboBox()->currentIndex(), 7);
    EXPECT_TRUE(tones.resetButton()->isEnabled());

    EXPECT_TRUE(grain.m_pGrainFraktalButton->isChecked());
    // One click on the random button from the start value 0.5 gives 28798 of 32767, about 0.879.
    // The value itself is restored, not rolled again.
    EXPECT_FLOAT_EQ(grain.m_pGrainFraktalRandomValue, 28798.0f / 32767.0f);
    // Shape values go in steps of three, so button 3 stands for 9.
    EXPECT_EQ(grain.grainForm(), 9);
    EXPECT_EQ(grain.m_pGrainAnalogSizeSlider->GetValue(), 33);
    EXPECT_EQ(grain.m_pGrainAnalogISOSlider->GetDefault(), 100);
    // Quality index 0 means one pass; the default index 1 would give two.
    EXPECT_EQ(grain.grainPasses(), 1);
    EXPECT_TRUE(grain.m_pGrainFraktalResetButton->isEnabled());
    EXPECT_TRUE(grain.m_pGrainAnalogResetButton->isEnabled());  // shape 4, size moved

    EXPECT_EQ(detail.m_pVirtualDetailComboBox->currentIndex(), 0);  // the click made it the user's
    // 0x84 is 0x80 + 0x04, two categories at once, which survive although the combo box stands at
    // 0.
    EXPECT_EQ(detail.getVirtualDetailCategories(), 0x84);
    EXPECT_EQ(detail.m_pVirtualDetailProtectComboBox->currentIndex(), 9);
    float grey = 0;
    // The getter accepts null for outputs that are not wanted. Starting grey at 0 shows that the
    // value was really written.
    detail.getVirtualDetailValues(nullptr, &grey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(grey, 0.75f);  // "Dokumente - Intensiv"
    EXPECT_TRUE(detail.m_pVirtualDetailResetButton->isEnabled());
    MP_UI_SetFilmTypePrePost(oldPosition);
}

TEST(FinishPanelsProject, AbsentOrDamagedKeysKeepTheDefaults) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int oldPosition = MP_UI_GetFilmTypePrePost();
    QSettings settings(dir.filePath("project.ini"), QSettings::IniFormat);
    settings.setValue("PostProcessingDock/FilmTyp", 9999);
    // Text that is not a number converts to 0 in Qt, and index 0 would be a valid choice with one
    // pass. The two passes expected below show that the failed conversion is noticed.
    settings.setValue("PostProcessingDock/m_pGrainQualityComboBox", "zwei");
    // NaN fails every ordered comparison, so a plain test for "too small" or "too large" would let
    // it through; the random value has to stay at 0.5.
    settings.setValue("PostProcessingDock/m_pGrainAnalogRandomValue", "nan");
    settings.setValue("PostProcessingDock/m_pVirtualDetailComboBox", -3);
    PPFilmTypePanel film(shippedFilmTypesForProject(), 1920);
    PPGrainPanel grain(1920);
    PPVirtualDetailPanel detail(1920);
    PPColorTonesPanel tones(1920);
    film.loadProjectState(settings);
    grain.loadProjectState(settings);
    detail.loadProjectState(settings);
    // No colour tone key was written at all, so this load covers the case of absent keys.
    tones.loadProjectState(settings);
    EXPECT_EQ(film.currentFilmType(), 0);
    EXPECT_FALSE(film.resetButton()->isEnabled());
    // The position key is absent too, so loading the film type leaves the engine at 1.
    EXPECT_EQ(MP_UI_GetFilmTypePrePost(), 1);
    EXPECT_EQ(grain.grainPasses(), 2);
    EXPECT_FLOAT_EQ(grain.m_pGrainAnalogRandomValue, 0.5f);
    EXPECT_FALSE(grain.m_pGrainAnalogResetButton->isEnabled());
    EXPECT_EQ(detail.m_pVirtualDetailComboBox->currentIndex(), 0);
    EXPECT_FALSE(detail.isVirtualDetailActive());
    EXPECT_EQ(tones.colorToneIndex(), 0);
    EXPECT_FALSE(tones.resetButton()->isEnabled());
    MP_UI_SetFilmTypePrePost(oldPosition);
}

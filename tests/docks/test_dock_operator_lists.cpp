// The post-processing dock with its operator lists, stack commands, editing-mode buttons and
// information assistant taken from the panels: the construction log with the panels in their
// steps and no duplicate controls, the effect list's filters (search, category, panorama,
// importance) over a small add-on catalogue, real-time playback of a slider stopped by Escape
// with the engine settings and the preview mode restored, and the layer-mode browser's variants
// and choice.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser_test_script.h"
#include "core/mp_settings.h"
#include "docks/hdr_postprocessing_dock.h"
#include "docks/pp_list_widgets.h"
#include "gui_buttons.h"
#include "gui_inputs.h"
#include "gui_services.h"
#include "hdrcollapsible.h"
#include "hdrslider.h"
#include "postprocessing/panels/pp_info_assistant.h"
#include "postprocessing/panels/pp_operator_lists_panel.h"
#include "postprocessing/panels/pp_stack_commands.h"
#include "postprocessing/pp_blend_modes.h"
#include "postprocessing/pp_postprocessing.h"
#include "lumora_build_paths.h"

namespace {

class ListsQuerySettings : public GUI::ISettingsProvider {
public:
    bool ask = false;
    bool AlwaysShowSecurityQueries() const override { return ask; }
};

// A dock (finishing panels plugged or not) with a recipe and counting seams.
struct ListsFixture {
    QStringList log;
    std::unique_ptr<HDRPostProcessingDockWidget> dock;
    CPostProcessing pp;
    ListsQuerySettings settings;
    std::function<void()> onUpdate;
    int updates = 0;
    QStringList questions;
    bool answer = true;
    QStringList usage;

    explicit ListsFixture(bool plugged) {
        GUI::SetSettingsProvider(&settings);
        if (plugged) {
            HDRPostProcessingDockWidget::filmTypeFile() =
                QString(LUMORA_TEST_OUTPUT_DIR) + "/../settings/filmtypes_lumora.xml";
            HDRPostProcessingDockWidget::plugFinishingPanels();
        }
        HDRPostProcessingDockWidget::logSink() = [this](const QString& line) { log.append(line); };
        dock = std::make_unique<HDRPostProcessingDockWidget>(QStringLiteral("Expertenmodus"));
        HDRPostProcessingDockWidget::logSink() = nullptr;
        HDRPostProcessingDockWidget::unplugFinishingPanels();
        HDRPostProcessingDockWidget::filmTypeFile().clear();
        dock->requestUpdate = [this] {
            ++updates;
            if (onUpdate) onUpdate();
            pp.m_bModified = false;
        };
        dock->confirm = [this](const QString& title, const QString&) {
            questions.append(title);
            return answer;
        };
        dock->reportUsage = [this](const char* code) { usage.append(QLatin1String(code)); };
    }
    ~ListsFixture() {
        dock.reset();
        GUI::SetSettingsProvider(nullptr);
    }
    PPOperatorListsPanel* lists() { return dock->operatorListsPanel(); }
};

template <typename T>
int countNamed(const QObject* root, const char* name) {
    return root->findChildren<T*>(QLatin1String(name)).size();
}

}  // namespace

TEST(DockOperatorLists, ConstructionPutsThePanelsInTheirStepsWithoutDuplicates) {
    for (bool plugged : {false, true}) {
        ListsFixture f(plugged);
        HDRPostProcessingDockWidget& d = *f.dock;
        const QRegularExpression stepLine(QStringLiteral("^ (\\d+) ms - (.+)$"));
        QStringList steps;
        for (const QString& line : f.log)
            if (const QRegularExpressionMatch m = stepLine.match(line); m.hasMatch()) steps.append(m.captured(2));
        ASSERT_EQ(steps.size(), 32) << plugged;
        const int editing = steps.indexOf("InitializeEditingMode"), info = steps.indexOf("InitializeExpertInfoArea"),
                  lists = steps.indexOf("InitializeTonemappingPostprocessList"),
                  stack = steps.indexOf("InitializeFilterStack");
        EXPECT_EQ(editing, 2);
        EXPECT_EQ(info, 6);
        EXPECT_EQ(lists, 7);
        EXPECT_EQ(stack, 23);
        // Each step holds its panel.
        EXPECT_NE(qobject_cast<PPEditingModeButtons*>(d.panel("InitializeEditingMode")), nullptr);
        EXPECT_NE(qobject_cast<PPInfoAssistantPanel*>(d.panel("InitializeExpertInfoArea")), nullptr);
        ASSERT_NE(qobject_cast<PPOperatorListsPanel*>(d.panel("InitializeTonemappingPostprocessList")), nullptr);
        // The dock's parts are the panels' widgets, the lists of the dock's list classes.
        EXPECT_EQ(d.finishModeButton(), d.editingModeButtons()->m_pFinishModeButton);
        EXPECT_EQ(d.expertModeButton(), d.editingModeButtons()->m_pExpertModeButton);
        EXPECT_EQ(d.tonemappingList(), f.lists()->m_pTonemappingList);
        EXPECT_EQ(d.effectList(), f.lists()->m_pPostProcessList);
        EXPECT_NE(qobject_cast<HDRPostProcessListWidget*>(f.lists()->m_pPostProcessList), nullptr);
        EXPECT_EQ(d.effectSection(), f.lists()->m_pPostProcessSection);
        EXPECT_EQ(d.effectSection()->objectName(), "PostProcessingDock/PostProcess");
        ASSERT_NE(d.stackCommands(), nullptr);
        EXPECT_EQ(d.stackCommands()->parentWidget(), d.stackGroupBox());
        EXPECT_EQ(d.stackCommands()->targets.deactivateAllOperatorsButton, d.activationButton(3));
        // One of each control: the dock builds none of its own any more.
        EXPECT_EQ(countNamed<QCheckBox>(&d, "PostProcessingDock/ParnoramaMode"), 1);
        EXPECT_EQ(countNamed<QAbstractButton>(&d, "RadiusDisplay"), 1);
        EXPECT_EQ(countNamed<QAbstractButton>(&d, "Copy2Original"), 1);
        EXPECT_EQ(countNamed<QAbstractButton>(&d, "m_pFinishModeButton"), 1);
        EXPECT_EQ(countNamed<QAbstractButton>(&d, "FilterListAllActive"), 1);
        EXPECT_EQ(d.findChildren<PPInfoAssistantPanel*>().size(), 1);
        EXPECT_EQ(d.findChildren<QListWidget*>().size(), 3);
        // The assistant shows no row at start, its none label instead.
        for (int r = 0; r < ePP_INFO_COUNT; ++r) EXPECT_FALSE(d.infoAssistant()->isRowShown(r)) << r;
        EXPECT_FALSE(d.noSpecialFunctionsLabel()->isHidden());
        // The mode buttons switch the dock's sections.
        d.expertModeButton()->click();
        EXPECT_FALSE(d.effectSection()->isHidden());
        EXPECT_FALSE(d.stackGroupBox()->isHidden());
        d.finishModeButton()->click();
        EXPECT_TRUE(d.effectSection()->isHidden());
        EXPECT_EQ(f.updates, 0);
    }
}

namespace {

// The fixture catalogue: seven operators whose names share "Zq", one per category, with panorama
// flags and importance classes of their kernels (1 and 2 from the kernel table, 3 for unknown
// kernel names).
struct ListsFixtureOperator {
    const char* name;
    const char* kernel;
    const char* type;
    int pano;
    int importance;
};
const ListsFixtureOperator kListsFixtureOperators[] = {
    {"Zq Enhance", "MP_calcPixelRetinex", "enhance", 1, 1},
    {"Zq Colour", "MP_calcPixelLumRetinex", "color", 0, 1},
    {"Zq Exposure", "MP_calcPixelMaskExpVignette", "exposure", 1, 1},
    {"Zq Geometry", "MP_calcPixelTMgradlum", "geometry", 1, 2},
    {"Zq Mask", "MP_calcPixelTMmeanlog", "mask", 0, 2},
    {"Zq Smooth", "MP_calcPixelZqSmooth", "smooth", 1, 3},
    {"Zq Artwork", "MP_calcPixelZqArtwork", "artwork", 0, 3},
};

QString listsFixtureXml() {
    QString xml = QStringLiteral("<operators>");
    for (const ListsFixtureOperator& op : kListsFixtureOperators)
        xml += QStringLiteral(R"(<operator visible="1" version="0" name="%1" kernel="%2" type="%3" pano="%4"/>)")
                   .arg(QLatin1String(op.name), QLatin1String(op.kernel), QLatin1String(op.type))
                   .arg(op.pano);
    return xml + QStringLiteral("</operators>");
}

// The fixture operators the effect list shows, by name (first words cut: "Enhance", ...).
QStringList listsVisibleFixture(QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        if (!item->isHidden() && item->text().startsWith(QLatin1String("Zq ")))
            names.append(item->text().mid(3));
    }
    names.sort();
    return names;
}

}  // namespace

TEST(DockOperatorLists, EffectListFiltersBySearchCategoryPanoramaAndImportance) {
    ListsFixture f(false);
    HDRPostProcessingDockWidget& d = *f.dock;
    QTemporaryDir settings;
    const QString root = settings.path() + "/";
    ASSERT_TRUE(QDir(root).mkpath("Addons/xml"));
    QFile file(root + "Addons/xml/zq.xml");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(listsFixtureXml().toUtf8());
    file.close();
    HDRPostProcessingDockWidget::logSink() = [](const QString&) {};
    ASSERT_EQ(d.loadAddonCatalogue(root, "zq.xml"), 7);
    HDRPostProcessingDockWidget::logSink() = nullptr;
    d.catalogue().addEffectsToListWidgets(d.tonemappingList(), d.effectList());
    PPOperatorListsPanel* p = f.lists();
    ASSERT_EQ(listsVisibleFixture(d.effectList()).size(), 7);

    using P = PPOperatorListsPanel;
    // Each step acts on the state the earlier ones left, as the user's clicks do.
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList visible;
    };
    const QStringList all = {"Artwork", "Colour", "Enhance", "Exposure", "Geometry", "Mask", "Smooth"};
    const Step steps[] = {
        {"search ZQ ignores case", [&] { p->m_pSearchLineEdit->setText("ZQ"); }, all},
        {"search matches one name", [&] { p->m_pSearchLineEdit->setText("zq sm"); }, {"Smooth"}},
        {"search matching nothing", [&] { p->m_pSearchLineEdit->setText("Zq-nothing"); }, {}},
        {"search cleared", [&] { p->m_pSearchLineEdit->clear(); }, all},
        {"none button", [&] { p->m_pNoFiltersButton->click(); }, {}},
        {"mask category on", [&] { p->m_pCategoryButton[P::eMASK]->click(); }, {"Mask"}},
        {"context action enhance", [&] { emit static_cast<HDRPostProcessListWidget*>(d.effectList())->contextFilterEnhance(); },
         {"Enhance", "Mask"}},
        {"all button", [&] { p->m_pAllFiltersButton->click(); }, all},
        {"panorama on", [&] { p->m_pCategoryButton[P::ePANORAMA]->click(); },
         {"Enhance", "Exposure", "Geometry", "Smooth"}},
        {"none keeps panorama", [&] { p->m_pNoFiltersButton->click(); }, {}},
        {"all again, panorama still on", [&] { p->m_pAllFiltersButton->click(); },
         {"Enhance", "Exposure", "Geometry", "Smooth"}},
        {"importance 1 with panorama", [&] { p->m_pImportanceButton[1]->click(); }, {"Enhance", "Exposure"}},
        {"panorama off", [&] { emit static_cast<HDRPostProcessListWidget*>(d.effectList())->contextFilterPanorama(); },
         {"Colour", "Enhance", "Exposure"}},
        {"importance 2", [&] { p->m_pImportanceButton[2]->click(); }, {"Geometry", "Mask"}},
        {"importance 3", [&] { p->m_pImportanceButton[3]->click(); }, {"Artwork", "Smooth"}},
        {"importance 3 with search", [&] { p->m_pSearchLineEdit->setText("art"); }, {"Artwork"}},
        {"all classes", [&] { p->m_pImportanceButton[0]->click(); }, {"Artwork"}},
        {"search cleared again", [&] { p->m_pSearchLineEdit->clear(); }, all},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(listsVisibleFixture(d.effectList()), s.visible) << s.what;
        // The section title counts what the list shows.
        int shown = 0;
        for (int i = 0; i < d.effectList()->count(); ++i) shown += d.effectList()->item(i)->isHidden() ? 0 : 1;
        EXPECT_TRUE(d.effectSection()->title().endsWith(QStringLiteral(" (%1/%2)").arg(shown).arg(d.effectList()->count())))
            << s.what << " " << d.effectSection()->title().toStdString();
    }
    // Only one importance button is checked at a time.
    p->m_pImportanceButton[2]->click();
    EXPECT_FALSE(p->m_pImportanceButton[0]->isChecked());
    EXPECT_TRUE(p->m_pImportanceButton[2]->isChecked());
    // The project reset's "all filters" click shows every category again.
    p->m_pImportanceButton[0]->click();
    p->m_pNoFiltersButton->click();
    d.clickAllFiltersButton();
    EXPECT_EQ(listsVisibleFixture(d.effectList()), all);
}

namespace {

// Turns Escape into the engine's stop request while a playback runs, as the application's
// event filter does.
class ListsEscapeFilter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            MP_UI_GetAnimMode() == 1) {
            MP_UI_SetStopRequest(1);
            return true;
        }
        return false;
    }
};

// A catalogue entry with a visible blend-mode combo whose slider `*slider` has a "Play" button.
int listsEntryWithPlayButton(HDRPostProcessingDockWidget& d, int* slider) {
    PPOperatorCatalogue& c = d.catalogue();
    for (int i = 0; i < c.size(); ++i) {
        int s = 0, found = -1;
        bool combo = false;
        for (const PPCatalogueElement& el : c.elements(i)) {
            combo = combo || (el.kind == eCOMBO && el.visible);
            if (el.kind != eSLIDER) continue;
            if (found < 0 && el.visible && !el.hasTexture && el.max - el.min >= 50) found = s;
            ++s;
        }
        if (found >= 0 && combo) {
            *slider = found;
            return i;
        }
    }
    return -1;
}

}  // namespace

TEST(DockOperatorLists, PlaybackStopsOnEscapeAndRestoresItsSettings) {
    struct Case {
        const char* name;
        bool previewBefore;
        bool answer;
        int escapeAtRender;  // 0: no Escape, the run goes through
        bool played;
    };
    const Case cases[] = {
        {"preview on, Escape", true, true, 40, true},
        {"preview off, yes, Escape", false, true, 40, true},
        {"preview off, no", false, false, 0, false},
        {"preview on, full run", true, true, 0, true},
    };
    ListsEscapeFilter escape;
    qApp->installEventFilter(&escape);
    for (const Case& c : cases) {
        ListsFixture f(false);
        HDRPostProcessingDockWidget& d = *f.dock;
        f.answer = c.answer;
        bool preview = c.previewBefore;
        int toggles = 0, counted = 0;
        QStringList hints;
        d.viewHooks.previewMode = [&] { return preview; };
        d.viewHooks.togglePreviewMode = [&] {
            preview = !preview;
            ++toggles;
        };
        d.viewHooks.hintText = [&](const QString& text) { hints.append(text); };
        d.viewHooks.refreshAfterCalculation = [] {};
        d.viewHooks.countAnimMode = [&] { ++counted; };
        d.setPostProcessing(&f.pp);
        int slider = -1;
        const int entry = listsEntryWithPlayButton(d, &slider);
        ASSERT_GE(entry, 0);
        ASSERT_NE(d.addNewOperator(d.catalogue().item(entry)), nullptr);
        const PPOperatorControls& controls = d.catalogue().controls(entry);
        auto* hdrSlider = qobject_cast<HDRSlider*>(controls.apSlider[slider]);
        ASSERT_NE(hdrSlider, nullptr);
        QAbstractButton* play = controls.apSliderButton[slider];
        ASSERT_NE(play, nullptr);
        hdrSlider->SetRelValueNoSignal(0.25f);
        const float s0 = hdrSlider->GetRelValue();
        MP_UI_SetSampleRate(0.65f);
        MP_UI_SetKernelExponent(2.0f);
        f.updates = 0;
        f.usage.clear();
        float rateWhilePlaying = 0.0f, exponentWhilePlaying = 0.0f;
        int animWhilePlaying = -1;
        f.onUpdate = [&] {
            if (f.updates == 1) {
                rateWhilePlaying = MP_UI_GetSampleRate();
                exponentWhilePlaying = MP_UI_GetKernelExponent();
                animWhilePlaying = MP_UI_GetAnimMode();
            }
            if (f.updates == c.escapeAtRender)
                QCoreApplication::postEvent(&d, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        };
        play->click();

        // The question comes only outside preview mode, asked although queries are off.
        EXPECT_EQ(f.questions, c.previewBefore ? QStringList() : QStringList({"Titel Echtzeit-Wiedergabe"})) << c.name;
        // Engine settings and the preview mode as they were.
        EXPECT_FLOAT_EQ(MP_UI_GetSampleRate(), 0.65f) << c.name;
        EXPECT_FLOAT_EQ(MP_UI_GetKernelExponent(), 2.0f) << c.name;
        EXPECT_EQ(MP_UI_GetAnimMode(), 0) << c.name;
        EXPECT_EQ(preview, c.previewBefore) << c.name;
        EXPECT_EQ(toggles, c.previewBefore || !c.answer ? 0 : 2) << c.name;
        if (!c.played) {
            EXPECT_EQ(f.updates, 0) << c.name;
            EXPECT_TRUE(f.usage.isEmpty()) << c.name;
            EXPECT_FLOAT_EQ(hdrSlider->GetRelValue(), s0) << c.name;
            continue;
        }
        EXPECT_EQ(f.usage, QStringList({"0407_RealtimePreview"})) << c.name;
        EXPECT_EQ(counted, 1) << c.name;
        EXPECT_FLOAT_EQ(rateWhilePlaying, 0.45f) << c.name;
        EXPECT_FLOAT_EQ(exponentWhilePlaying, 3.5f) << c.name;
        EXPECT_EQ(animWhilePlaying, 1) << c.name;
        EXPECT_FALSE(hints.isEmpty()) << c.name;
        EXPECT_TRUE(hints.last().startsWith(hdrSlider->captionText())) << c.name;
        const float stored = f.pp.m_vOperators[0].params[(size_t)slider].pfValues[0];
        EXPECT_FLOAT_EQ(stored, hdrSlider->GetRelValue()) << c.name;
        if (c.escapeAtRender > 0) {
            // Stopped a few steps on: the slider stays where the last step put it.
            EXPECT_LT(f.updates, 100) << c.name;
            EXPECT_GT(hdrSlider->GetRelValue(), s0 + 0.02f) << c.name;
            EXPECT_EQ(MP_UI_GetStopRequest(), 1) << c.name;
        } else {
            // Up to 1, down to 0 and back: the slider ends at its start.
            EXPECT_GT(f.updates, 100) << c.name;
            EXPECT_FLOAT_EQ(hdrSlider->GetRelValue(), s0) << c.name;
        }
        MP_UI_SetStopRequest(0);
    }
    qApp->removeEventFilter(&escape);
    MP_UI_SetSampleRate(0.65f);
    MP_UI_SetKernelExponent(4.0f);
}

TEST(DockOperatorLists, LayerModeBrowserRendersEveryModeAndKeepsOrTakesTheChoice) {
    struct Case {
        const char* name;
        bool previewBefore;
        int choice;        // variant the user picks, -1: closed without a choice
        int finalMode;     // blend mode of the row afterwards
    };
    const Case cases[] = {
        {"closed without a choice", true, -1, 0},
        {"second variant chosen", true, 1, 1},
        {"variant after the first separator, preview off", false, 4, 45},
    };
    for (const Case& c : cases) {
        ListsFixture f(false);
        HDRPostProcessingDockWidget& d = *f.dock;
        bool preview = c.previewBefore;
        int toggles = 0;
        bool previewWhileRendering = false;
        d.viewHooks.previewMode = [&] { return preview; };
        d.viewHooks.togglePreviewMode = [&] {
            preview = !preview;
            ++toggles;
        };
        const std::vector<u16> image(4 * 3 * 3, 0x1234);
        d.viewHooks.currentImage = [&](int* w, int* h) {
            previewWhileRendering = preview;
            *w = 4;
            *h = 3;
            return image.data();
        };
        int offered = -1, pictures = 0, current = -2;
        QStringList names;
        d.viewHooks.chooseLayerMode = [&](const std::vector<PPLayerModeVariant>& v, const QStringList& n, int cur) {
            offered = (int)v.size();
            for (const PPLayerModeVariant& variant : v) pictures += variant.rgb && variant.width == 4 ? 1 : 0;
            names = n;
            current = cur;
            return c.choice;
        };
        d.setPostProcessing(&f.pp);
        int slider = -1;
        const int entry = listsEntryWithPlayButton(d, &slider);
        ASSERT_GE(entry, 0);
        ASSERT_NE(d.addNewOperator(d.catalogue().item(entry)), nullptr);
        if (d.catalogue().controls(entry).apComboBox.isEmpty()) GTEST_SKIP() << "entry without a layer combo";
        QComboBox* combo = d.catalogue().controls(entry).apComboBox[0];
        f.updates = 0;
        d.layermodeTypBrowserButtonClicked();
        EXPECT_EQ(offered, 81) << c.name;
        EXPECT_EQ(pictures, 81) << c.name;
        EXPECT_EQ(current, 0) << c.name;
        EXPECT_FALSE(names.contains(QString())) << c.name;
        EXPECT_TRUE(previewWhileRendering) << c.name;
        EXPECT_EQ(preview, c.previewBefore) << c.name;
        EXPECT_EQ(toggles, c.previewBefore ? 0 : 2) << c.name;
        EXPECT_EQ(combo->currentData().toInt(), c.finalMode) << c.name;
        // The row's record holds the final mode; every variant asked for a run.
        const PPOperator& op = f.pp.m_vOperators[0];
        float stored = -1.0f;
        for (const PPParameter& p : op.params)
            if (p.eType == eCOMBO) stored = p.pfValues[0];
        EXPECT_EQ((int)stored, c.finalMode) << c.name;
        EXPECT_GE(f.updates, 81) << c.name;
    }
}

TEST(DockOperatorLists, LayerModeBrowserRunsTheVariantBrowserModally) {
    // The main window's wiring: the dock's variants go to the variant browser, which runs
    // modally until a scripted double click (or the project reset's cancel) ends it.
    struct Case {
        const char* name;
        int cell;        // shown entry the user double-clicks; -1: the project reset cancels
        int finalMode;   // blend mode of the row afterwards
    };
    const Case cases[] = {
        {"fifth variant double-clicked", 4, 45},
        {"first variant double-clicked", 0, 0},
        {"cancelled by the project reset", -1, -1},
    };
    for (const Case& c : cases) {
        ListsFixture f(false);
        HDRPostProcessingDockWidget& d = *f.dock;
        d.viewHooks.previewMode = [] { return true; };
        d.viewHooks.togglePreviewMode = [] {};
        const std::vector<u16> image(32 * 16 * 3, 0x8000);
        d.viewHooks.currentImage = [&](int* w, int* h) {
            *w = 32;
            *h = 16;
            return image.data();
        };
        HDRAlgorithmBrowser browser;
        browser.setSelected(9);
        bool modal = false;
        QSize grid;
        d.viewHooks.chooseLayerMode = [&](const std::vector<PPLayerModeVariant>& v, const QStringList& n, int cur) {
            QTimer::singleShot(0, &browser, [&] {
                modal = browser.isModal() && browser.isVisible();
                grid = browser.grid();
            });
            if (c.cell >= 0) {
                BrowserTestScriptDoubleClick(&browser, c.cell);
            } else {
                QTimer::singleShot(0, &browser, [&] { browser.cancel(); });
            }
            return browser.chooseVariant(v, n, cur);
        };
        d.setPostProcessing(&f.pp);
        int slider = -1;
        const int entry = listsEntryWithPlayButton(d, &slider);
        ASSERT_GE(entry, 0);
        ASSERT_NE(d.addNewOperator(d.catalogue().item(entry)), nullptr);
        if (d.catalogue().controls(entry).apComboBox.isEmpty()) GTEST_SKIP() << "entry without a layer combo";
        QComboBox* combo = d.catalogue().controls(entry).apComboBox[0];
        d.layermodeTypBrowserButtonClicked();
        EXPECT_TRUE(modal) << c.name;
        EXPECT_EQ(grid, QSize(12, 7)) << c.name;  // 81 landscape variants
        EXPECT_EQ(browser.variantCount(), 81) << c.name;
        EXPECT_EQ(browser.selected(), 0) << c.name;  // the row's current mode is the reference
        EXPECT_EQ(browser.result(), c.cell >= 0 ? c.cell : -2) << c.name;
        if (c.finalMode >= 0) {
            EXPECT_EQ(combo->currentData().toInt(), c.finalMode) << c.name;
        } else {
            EXPECT_EQ(combo->currentIndex(), combo->count() - 1) << c.name;  // left where the rendering ended
        }
    }
}

// A preset of 20,000 operators (the size of a hostile preset file) takes its rows in linear time:
// one icon refresh for the whole stack, icons looked up once. The stack refreshed its icons for
// every added row, and 2,000 operators took half a minute.
TEST(DockOperatorLists, ALongPresetTakesItsRowsInLinearTime) {
    ListsFixture f(false);
    HDRPostProcessingDockWidget& d = *f.dock;
    ASSERT_GT(d.catalogue().size(), 2);
    constexpr int kOperators = 20000;
    for (int i = 0; i < kOperators; ++i) {
        PPOperator op = d.catalogue().templateOperator(i % 3);
        op.bActive = i % 5 != 0;
        f.pp.m_vOperators.push_back(std::move(op));
    }
    // The program's icon theme: each look-up searches its folders.
    const QString theme = QIcon::themeName();
    QIcon::setThemeName(QStringLiteral("silk"));
    QElapsedTimer timer;
    timer.start();
    d.setPostProcessing(&f.pp);
    EXPECT_LT(timer.elapsed(), 15000);
    QIcon::setThemeName(theme);
    ASSERT_EQ(d.stackList()->count(), kOperators);
    // Every row has its icon and tooltip, and the rows keep their active state.
    for (int i : {0, 1, kOperators / 2, kOperators - 1}) {
        const QListWidgetItem* row = d.stackList()->item(i);
        EXPECT_EQ(row->checkState(), i % 5 != 0 ? Qt::Checked : Qt::Unchecked) << i;
        EXPECT_TRUE(row->toolTip().contains(QCoreApplication::translate("HDRPostProcessingDockWidget", "Layer Effekt: ")))
            << i;
    }
    EXPECT_EQ(d.stackList()->currentRow(), 0);
    d.setPostProcessing(nullptr);
}

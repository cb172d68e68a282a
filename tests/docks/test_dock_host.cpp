// What the post-processing dock asks of its host and of the window services where no seam stands
// in: the recomputation and the usage events of a stack edit, the highlight after the user's
// click, the kept section states, the accepted add-on catalogues below the settings folder and
// the stencils a project carries.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "docks/hdr_postprocessing_dock.h"
#include "docks/pp_stencil_store.h"
#include "gui_window_services.h"
#include "hdrcollapsible.h"
#include "postprocessing/pp_postprocessing.h"

namespace {

class HostStencils final : public IPPStencilStore {
public:
    void ResetStencils() override { stencils.clear(); }
    // Counts the stored entries, not the highest index plus one: stencils at 0, 1 and 7 give 3.
    int GetStencilCount() const override { return stencils.size(); }
    // An index without an entry gives a default stencil.
    SStencil GetStencil(int index) const override { return stencils.value(index); }
    void SetStencil(int index, const SStencil& stencil) override { stencils.insert(index, stencil); }
    QMap<int, SStencil> stencils;
};

// Records the calls the dock makes; answers the kept section states and add-ons it is given.
class RecordingDockHost final : public CNullPostProcessingDockHost {
public:
    void RecomputeCurrentPostProcessing() override { calls << "Recompute"; }
    void HighlightDock() override { calls << "Highlight"; }
    std::vector<QString> AcceptedAddonCatalogues() const override { return addons; }
    void SaveCollapsibleState(const QString& key, bool expanded) override { saved.insert(key, expanded); }
    // An empty answer differs from false: false collapses the section, while an empty answer
    // leaves it as it is.
    std::optional<bool> CollapsibleState(const QString& key) override {
        if (!kept.contains(key)) return std::nullopt;
        return kept.value(key);
    }
    IPPStencilStore* StencilStore() override { return &stencils; }

    QStringList calls;
    std::vector<QString> addons;
    // `kept` is what the dock may load and `saved` is what it writes. Being separate, a save
    // cannot influence a later load.
    QMap<QString, bool> kept, saved;
    HostStencils stencils;
};

class RecordingDockServices final : public GUI::CDefaultWindowServices {
public:
    explicit RecordingDockServices(const QString& folder) : GUI::CDefaultWindowServices(folder) {}
    // Records the code in place of the base class's handling, so a test can compare the exact
    // list.
    void ReportUsageEvent(const QString& code) override { usage << code; }
    QStringList usage;
};

// Members are destroyed in reverse order, so the dock goes before the services, the host and the
// folder it was built with.
struct HostedDock {
    QTemporaryDir settingsDir;
    RecordingDockHost host;
    std::unique_ptr<RecordingDockServices> services;
    std::unique_ptr<HDRPostProcessingDockWidget> dock;
    CPostProcessing pp;

    // `prepare` writes into the settings folder and sets the host up before the dock is built.
    explicit HostedDock(const std::function<void(const QString& folder, RecordingDockHost& host)>& prepare = {}) {
        // The slash belongs to the folder string, because file names are appended to it directly.
        const QString folder = settingsDir.path() + "/";
        // Has to run before the dock is constructed, since the catalogue is already complete when
        // the test first looks at it.
        if (prepare) prepare(folder, host);
        services = std::make_unique<RecordingDockServices>(folder);
        HDRPostProcessingDockWidget::logSink() = [](const QString&) {};
        // The dock gets plain pointers; the fixture keeps ownership of the host and the services.
        dock = std::make_unique<HDRPostProcessingDockWidget>(QStringLiteral("Expertenmodus"), &host, services.get());
        HDRPostProcessingDockWidget::logSink() = nullptr;
        dock->setPostProcessing(&pp);
    }
};

}  // namespace

TEST(PostProcessingDockHost, AStackEditAsksTheHostToRecomputeAndAClickHighlightsTheDockAfterwards) {
    HostedDock d;
    PPOperatorCatalogue& c = d.dock->catalogue();
    const int sharpen = c.catalogueIndexOf(PPOperatorId("MP_calcPixelSharpen"));
    ASSERT_GE(sharpen, 0);
    d.host.calls.clear();  // the construction's filter reset is a click of its own
    ASSERT_NE(d.dock->addNewOperator(c.item(sharpen)), nullptr);
    EXPECT_EQ(d.services->usage, QStringList({"0702_AddNewEffect"}));
    // The fixture installs no `requestUpdate` seam, so the recalculation reaches the host.
    EXPECT_EQ(d.host.calls, QStringList({"Recompute"}));
    // An activation button: the dock switches the rows (and recomputes) before the highlight.
    d.host.calls.clear();
    // The recording host calculates nothing, so the flag is cleared by hand to let the click start
    // from an unmodified recipe.
    d.pp.m_bModified = false;
    d.dock->activationButton(3)->click();
    // Checked first because `last()` must not be called on an empty list.
    ASSERT_FALSE(d.host.calls.isEmpty());
    EXPECT_EQ(d.host.calls.last(), "Highlight");
    EXPECT_EQ(d.host.calls.count("Highlight"), 1);
}

TEST(PostProcessingDockHost, SectionStatesComeFromTheHostOnlyWhereKeptAndGoBackToIt) {
    HostedDock d;
    HDRCollapsible* radar = d.dock->radarSection();
    ASSERT_NE(radar, nullptr);
    ASSERT_EQ(radar->objectName(), "PostProcessingDock/Radar");
    // Both states are tried, so at least one pass has to change the section, whatever state it
    // started in.
    for (const bool kept : {false, true}) {
        d.host.kept = {{"PostProcessingDock/Radar", kept}};
        d.dock->loadCollapsibleStates();
        EXPECT_EQ(radar->isExpanded(), kept);
    }
    // Without a kept state the section stays as it is.
    d.host.kept.clear();
    // The loop left the section expanded, so it is collapsed here and a load that expanded it by
    // default would be noticed.
    radar->setExpanded(false);
    d.dock->loadCollapsibleStates();
    EXPECT_FALSE(radar->isExpanded());
    d.dock->saveCollapsibleStates();
    // The key is the section's object name, the same one the state was loaded under.
    ASSERT_TRUE(d.host.saved.contains("PostProcessingDock/Radar"));
    EXPECT_FALSE(d.host.saved.value("PostProcessingDock/Radar"));
}

TEST(PostProcessingDockHost, TheAcceptedAddonCataloguesAreReadFromTheSettingsFolder) {
    // The size without add-ons is the baseline; this temporary dock is gone at the end of the
    // statement.
    const int embedded = HostedDock().dock->catalogue().size();
    // The file is closed when the lambda returns, so its content is on disk before the dock reads
    // the folder.
    HostedDock d([](const QString& folder, RecordingDockHost& host) {
        ASSERT_TRUE(QDir(folder).mkpath("Addons/xml"));
        QFile file(folder + "Addons/xml/extra.xml");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"(<operators><operator visible="1" version="0" name="Extra" kernel="MP_calcPixelHostExtra" type="color">
            <slider visible="1" version="0" name="A" low="" high="" unit="" min="0" max="10" default="0.5" grating="0" isradius="0" style="" tooltip="t"/>
            </operator></operators>)");
        // The first name has no file; it must neither add an entry nor keep the second catalogue
        // from loading.
        host.addons = {"missing.xml", "extra.xml"};
    });
    EXPECT_EQ(d.dock->catalogue().size(), embedded + 1);
    EXPECT_TRUE(d.dock->hasKernel("MP_calcPixelHostExtra"));
}

TEST(PostProcessingDockHost, AProjectCarriesTheHostsStencils) {
    HostedDock d;
    SStencil st;
    // The numbers are exact binary fractions (0.125 is 1/8) and differ from the ones beside them,
    // so a swapped field shows up.
    st.fPntSrcPosRel = QPointF(0.25, 0.5);
    st.fRadiusRel = 0.125f;
    st.fOpacity = 0.75f;
    st.fPntDstPosRel = QPointF(0.5, 0.25);
    st.bFindBestMatch = true;
    d.host.stencils.SetStencil(0, st);
    // A second, default stencil, so the project has to carry the count and not just the first
    // entry.
    d.host.stencils.SetStencil(1, SStencil());
    const QString file = d.settingsDir.path() + "/project.ini";
    {
        // The inner scope ends the settings object, which writes the file out before the next
        // block reads it.
        QSettings settings(file, QSettings::IniFormat);
        d.dock->SaveProject(settings, d.settingsDir.path());
    }
    // A leftover at index 7 raises the count to 3. Loading two stencils over it would leave 3, so
    // the expected count of 2 requires a reset first.
    d.host.stencils.SetStencil(7, SStencil());
    d.host.calls.clear();
    {
        QSettings settings(file, QSettings::IniFormat);
        d.dock->LoadProject(settings, d.settingsDir.path());
    }
    ASSERT_EQ(d.host.stencils.GetStencilCount(), 2);
    const SStencil back = d.host.stencils.GetStencil(0);
    EXPECT_EQ(back.fPntSrcPosRel, st.fPntSrcPosRel);
    EXPECT_EQ(back.fRadiusRel, st.fRadiusRel);
    EXPECT_EQ(back.fOpacity, st.fOpacity);
    EXPECT_EQ(back.fPntDstPosRel, st.fPntDstPosRel);
    EXPECT_TRUE(back.bFindBestMatch);
}

// The recovery offer with a stub host: which left work is the candidate, that nothing is asked
// without one, and that whatever the answer the left work is removed and the host told once.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/progress.h"
#include "core/mp_settings.h"
#include "mainwindow/project_files.h"
#include "mainwindow/recovery_offer.h"
#include "mainwindow_test_env.h"
#include "project_stub_hosts.h"

using namespace MainWindowTest;

namespace {

int OfferDisplayNever() { return 0; }

class RecoveryOfferContract : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Dir.isValid());
        SetProgressDisplayQuery(&OfferDisplayNever);
        QDir().mkpath(m_sSettings);
    }
    void TearDown() override { SetProgressDisplayQuery(nullptr); }
    // A complete project (without exposures) at path.
    void WriteProject(const QString& path) {
        // The stub host and the file object live only for this call; what stays is what write()
        // put on disk. A failed ASSERT leaves only this helper, so the calling test runs on.
        CStubProjectHost host(m_sSettings);
        CProjectFiles files(host);
        files.setPath(path);
        ASSERT_TRUE(files.write()) << files.lastError().toStdString();
    }
    // The tests write points in rising order, so the highest index is also the newest file:
    // point(2) is temp2/undo.lumoraProject below the settings folder.
    QString point(int i) const { return m_sSettings + QString::asprintf("temp%d/undo.lumoraProject", i); }
    QStringList left() const {
        // Folders such as .temp1.saving start with a dot and are listed only with the Hidden
        // filter; sorting makes the result comparable with a fixed list.
        QStringList names = QDir(m_sSettings).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }

    QTemporaryDir m_Dir;
    // Members are built in the order of declaration: the path needs m_Dir, the host needs the path
    // and the offer needs the host.
    const QString m_sSettings = m_Dir.path() + "/settings/";
    CStubRecoveryHost m_Host{m_sSettings};
    CRecoveryOffer m_Offer{m_Host};
};

}  // namespace

TEST_F(RecoveryOfferContract, CandidateIsTheRecoveryProjectElseTheNewestCompletePoint) {
    EXPECT_EQ(m_Offer.candidate(), QString());
    WriteProject(point(0));
    WriteProject(point(2));
    // A point whose data folder is gone is not complete.
    WriteProject(point(3));
    ASSERT_TRUE(QDir(m_sSettings + "temp3/undo.lumoradata").removeRecursively());
    EXPECT_EQ(m_Offer.candidate(), point(2));
    const QString recovery = CRecoveryOffer::recoveryProjectPath(m_sSettings);
    EXPECT_EQ(recovery, m_sSettings + "Recover.lumoraProject");
    WriteProject(recovery);
    EXPECT_EQ(m_Offer.candidate(), recovery);
}

TEST_F(RecoveryOfferContract, WithoutCandidateNothingIsAskedAndUndoFoldersGo) {
    // temp_keep shares the prefix but has no number after it, so it must survive, while the
    // numbered folders go with or without a .saving or .deleting ending.
    for (const char* name : {"temp0", ".temp1.saving", ".temp2.deleting", "temp_keep"})
        QDir().mkpath(m_sSettings + name);
    EXPECT_FALSE(m_Offer.offer());
    EXPECT_TRUE(m_Host.m_Log.isEmpty());
    EXPECT_EQ(left(), QStringList{"temp_keep"});
}

TEST_F(RecoveryOfferContract, LeftWorkIsRemovedWhateverTheAnswer) {
    struct Case {
        bool answer, loads;
        const char* log;
    } cases[] = {
        {false, true, "ask|finished:0"},
        {true, false, "ask|open:%1|finished:0"},
        {true, true, "ask|open:%1|finished:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        // With both a recovery project and point 0 present, the log shows that only the recovery
        // project is opened, yet both are gone afterwards. The cases share one host, hence the log
        // is cleared each round.
        WriteProject(point(0));
        WriteProject(CRecoveryOffer::recoveryProjectPath(m_sSettings));
        QDir().mkpath(m_sSettings + ".temp1.saving");
        m_Host.m_Log.clear();
        m_Host.m_bAnswer = c.answer;
        m_Host.m_bLoads = c.loads;
        EXPECT_EQ(m_Offer.offer(), c.answer && c.loads);
        EXPECT_EQ(m_Host.m_Log.join("|"), QString(c.log).replace("%1", m_sSettings + "Recover.lumoraProject"));
        EXPECT_EQ(left(), QStringList());
    }
}

/*
 * Checks the registry through which project participants are saved and loaded. An IProject enters
 * it on construction and leaves it on destruction, while SaveAll and LoadAll call those present in
 * order. The test participants write each call to the shared list g_calls, which the tests compare
 * with the expected sequence.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QStringList>
#include <functional>
#include <memory>

#include "app/project.h"

namespace {

QStringList g_calls;

class Participant : public IProject {
public:
    explicit Participant(QString name) : m_name(std::move(name)) {}
    void SaveProject(QSettings&, const QString& folder) override { g_calls << "save " + m_name + " " + folder; }
    void LoadProject(QSettings&, const QString&) override {
        // Logging the flag shows that it is set during the call: "load dock 1".
        g_calls << QString("load %1 %2").arg(m_name).arg(g_bProjectLoading);
        if (onLoad) onLoad();
    }
    QString m_name;
    std::function<void()> onLoad;
};

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        // The registry is shared by all tests, so a leftover participant would add calls to the
        // next one.
        ASSERT_TRUE(IProject::Participants().isEmpty());
    }
    QSettings m_settings{QSettings::IniFormat, QSettings::UserScope, "test", "test"};
};

}  // namespace

TEST_F(Registry, EmptyRegistryCallsNothing) {
    IProject::SaveAll(m_settings, "/p");
    IProject::LoadAll(m_settings, "/p");
    EXPECT_TRUE(g_calls.isEmpty());
    EXPECT_FALSE(g_bProjectLoading);
}

TEST_F(Registry, ParticipantsAreCalledInConstructionOrderAndLeaveOnDestruction) {
    auto a = std::make_unique<Participant>("a");
    auto b = std::make_unique<Participant>("b");
    auto c = std::make_unique<Participant>("c");
    // Removing the middle one must keep the order of the others.
    b.reset();
    IProject::SaveAll(m_settings, "/p");
    EXPECT_EQ(g_calls, QStringList({"save a /p", "save c /p"}));
    c.reset();
    a.reset();
    EXPECT_TRUE(IProject::Participants().isEmpty());
}

TEST_F(Registry, AParticipantAddedWhileLoadingIsLoadedInTheSamePass) {
    Participant dock("dock");
    std::unique_ptr<Participant> series;
    // The registry grows while LoadAll is walking through it, so the walk must cope with additions
    // and reach the new entry.
    dock.onLoad = [&] { series = std::make_unique<Participant>("series"); };
    IProject::LoadAll(m_settings, "/p");
    EXPECT_EQ(g_calls, QStringList({"load dock 1", "load series 1"}));
    EXPECT_FALSE(g_bProjectLoading);
    series.reset();
}

TEST_F(Registry, AThrowingParticipantClearsTheLoadingFlag) {
    Participant broken("broken");
    broken.onLoad = [] { throw std::runtime_error("bad project"); };
    // The exception reaches the caller, yet the flag must not stay set.
    EXPECT_THROW(IProject::LoadAll(m_settings, "/p"), std::runtime_error);
    EXPECT_FALSE(g_bProjectLoading);
}

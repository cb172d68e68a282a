/*
 * Keeps the process-wide list of live project participants and passes saving and loading to them
 * in turn. Objects enter the list in the base constructor and leave it in the base destructor.
 * Loading also raises a flag and collects problem texts, which are handed out once.
 */
#include "project.h"

bool g_bProjectLoading = false;

namespace {
QVector<IProject*>& Registry() {
    static QVector<IProject*> registry;
    return registry;
}
QStringList& LoadProblems() {
    static QStringList problems;
    return problems;
}
}  // namespace

IProject::IProject() {
    if (!Registry().contains(this)) Registry().append(this);
}

IProject::~IProject() { Registry().removeOne(this); }

const QVector<IProject*>& IProject::Participants() { return Registry(); }

void IProject::SaveAll(QSettings& settings, const QString& projectFolder) {
    // Indexed, with size() read anew each round: a participant built during the pass may
    // reallocate the vector, which would invalidate iterators.
    for (qsizetype i = 0; i < Registry().size(); ++i) Registry()[i]->SaveProject(settings, projectFolder);
}

void IProject::LoadAll(QSettings& settings, const QString& projectFolder) {
    // The flag is cleared also when a participant throws (the project reader reports that).
    struct LoadingFlag {
        LoadingFlag() { g_bProjectLoading = true; }
        ~LoadingFlag() { g_bProjectLoading = false; }
    } flag;
    LoadProblems().clear();
    for (qsizetype i = 0; i < Registry().size(); ++i) Registry()[i]->LoadProject(settings, projectFolder);
}

void IProject::ReportLoadProblem(const QString& text) { LoadProblems().append(text); }

QStringList IProject::TakeLoadProblems() {
    QStringList problems;
    problems.swap(LoadProblems());
    return problems;
}

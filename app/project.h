// Participants of a project: every module with project state derives from IProject (after its
// Qt base class) and so takes part in saving and loading for as long as it lives.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVector>

class IProject {
public:
    IProject();
    virtual ~IProject();
    IProject(const IProject&) = delete;
    IProject& operator=(const IProject&) = delete;

    virtual void SaveProject(QSettings& settings, const QString& projectFolder) = 0;
    virtual void LoadProject(QSettings& settings, const QString& projectFolder) = 0;

    // Call every participant in registration order; a participant added during the pass is
    // called in the same pass.
    static void SaveAll(QSettings& settings, const QString& projectFolder);
    static void LoadAll(QSettings& settings, const QString& projectFolder);
    static const QVector<IProject*>& Participants();

    // A participant tells of a part of the project it could not load while the rest loads (the
    // text names the file and the reason). LoadAll starts with none; the project reader shows
    // them once the project is open.
    static void ReportLoadProblem(const QString& text);
    static QStringList TakeLoadProblems();
};

// True while IProject::LoadAll runs.
extern bool g_bProjectLoading;

// The start-up offer of work a previous run left behind, in the user settings folder. A run that
// met a fatal error wrote the recovery project ("Recover.lumoraProject" with its data folder); a
// run that was ended from outside (killed, power lost) left its undo points ("temp<n>"), whose
// newest complete one is the latest state saved. Either is offered once; afterwards it is
// removed, loaded or not, together with every undo folder and the hidden folders of points
// being built or removed ('.temp<n>.saving', '.temp<n>.deleting'). Implementation in
// recovery_offer.cpp; the question, the opening and the window's state after it are asked of
// the host, which the main window implements.
#pragma once

#include <QString>

class IRecoveryHost {
public:
    virtual ~IRecoveryHost() = default;

    // The per-user settings folder, ending with "/".
    virtual QString recoverySettingsFolder() const = 0;
    // Asks whether the work left behind is to be loaded; true for yes.
    virtual bool askLoadRecovery() = 0;
    // Opens the project as one named on the command line at start-up; true when a series with
    // exposures and a project path is open afterwards.
    virtual bool openRecoveredProject(const QString& path) = 0;
    // The offer is over: a loaded project gets no project path and counts as not saved, so that
    // the next save asks for a name; the window title follows.
    virtual void recoveryFinished(bool loaded) = 0;
};

class CRecoveryOffer {
public:
    explicit CRecoveryOffer(IRecoveryHost& host) : m_Host(host) {}

    // The recovery project a fatal error writes into a settings folder.
    static QString recoveryProjectPath(const QString& settingsFolder);
    // What there is to offer: the recovery project, else the newest undo point that is complete
    // and can be opened; empty when there is nothing.
    QString candidate() const;
    // Offers the candidate and loads it on yes, then removes what was left. Without a candidate
    // only the undo folders go. True when the work was loaded.
    bool offer();

private:
    IRecoveryHost& m_Host;
};

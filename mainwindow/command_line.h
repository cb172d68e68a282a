// What a start of the program or a later start hands over: the argument list sorted into a
// project, a hand-over file of a host or image files, and the hand-over file's reader.
//
// A hand-over file is outside input. It is read strictly: a file that is not small well-formed
// UTF-8 XML of the known layout, or whose values are not what the host writes (image and export
// names as plain file names, folders that exist), is refused as a whole with a reason. Nothing in
// it is ever run; paths are taken as they stand (no expansion).
#pragma once

#include <QString>
#include <QStringList>

namespace CommandLine {

// The image endings the command line recognises, lower case, in the order they are tried.
const QStringList& ImageEndings();

struct SRequest {
    enum Kind { Nothing, Project, HandOver, Images };
    Kind kind = Nothing;
    // Project and hand-over: one path; images: one path or a series.
    QStringList paths;
    // "-rawdevelopment" was given.
    bool rawDevelopment = false;
    // The arguments not used, each with the reason (for the log).
    QStringList ignored;
};

// Sorts the arguments: the first project file (name ending in ".lumoraProject") opens alone;
// else the first hand-over file (".lif"); else the image files of the first recognised ending
// (in the order of ImageEndings, compared without letter case). Unknown options and names of
// no recognised kind are ignored.
SRequest Classify(const QStringList& arguments);

struct SHandOver {
    QString sourceApplication;
    QString pluginType;
    QString importPath;
    QString exportPath;
    QString exportImage;
    // Empty for "NA", else the value with "/" appended.
    QString sourcePath;
    int imageCount = 0;
    // ImportPath + "/" + the image names, in their order.
    QStringList images;
};

// Largest hand-over file and image count accepted.
constexpr qint64 kMaxHandOverBytes = 64 * 1024;
constexpr int kMaxHandOverImages = 999;

// Reads a hand-over file; false, with the reason in error, when it is refused.
bool ReadHandOver(const QString& path, SHandOver* handOver, QString* error);

// A plain file name: not empty, no folder part, not "." or "..", no control characters.
bool IsPlainFileName(const QString& name);
// The endings a result can be handed back in.
bool IsExportImageName(const QString& name);

}  // namespace CommandLine

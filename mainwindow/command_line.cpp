/*
 * Turns the program's arguments into one request and reads the XML hand-over file of another
 * application. Classify goes by the endings of the paths alone and does not touch the disk.
 * ReadHandOver parses the file strictly, checks the values against each other and the file system,
 * and fills the caller's struct only at the end. The name and folder checks decide which texts
 * from the file may become paths.
 */
#include "mainwindow/command_line.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace CommandLine {

// The order is a ranking: Classify takes the first ending here that fits any path, so moving an
// entry changes which images win in a mixed list.
const QStringList& ImageEndings() {
    static const QStringList endings = {
        ".ppm", ".pfm",
        ".jpg", ".jpe", ".jpeg", ".jif", ".tiff", ".tif", ".tif32", ".bmp", ".png", ".psd", ".pcx", ".tga", ".exr",
        ".hdr",
        ".cr2", ".crw", ".raf", ".fff", ".3fr", ".dng", ".kdc", ".dcr", ".mrw", ".nef", ".nrw", ".nrf", ".orf", ".rw2",
        ".raw", ".rwl", ".pef", ".srw", ".sr2", ".srf", ".arw",
        ".pcd", ".koa", ".iff", ".lbm", ".pict", ".pct", ".pic", ".sgi"};
    return endings;
}

// A project wins over a hand-over file and that over images, wherever they stand among the
// arguments. Whatever is not used goes into ignored with its reason.
SRequest Classify(const QStringList& arguments) {
    SRequest request;
    QStringList paths;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("-rawdevelopment")) {
            request.rawDevelopment = true;
        } else if (argument.isEmpty()) {
            request.ignored.append("empty argument");
        } else if (argument.startsWith('-')) {
            request.ignored.append("unknown option: " + argument);
        } else {
            paths.append(argument);
        }
    }
    // Takes the first path with the ending and lists all the others as ignored, including further
    // ones of the same kind.
    auto takeFirst = [&](SRequest::Kind kind, const QString& ending) {
        for (int i = 0; i < paths.size(); ++i) {
            if (!paths[i].endsWith(ending)) continue;
            request.kind = kind;
            request.paths = QStringList{paths[i]};
            for (int j = 0; j < paths.size(); ++j)
                if (j != i) request.ignored.append("opened alone, not used: " + paths[j]);
            return true;
        }
        return false;
    };
    if (takeFirst(SRequest::Project, QStringLiteral(".lumoraProject"))) return request;
    if (takeFirst(SRequest::HandOver, QStringLiteral(".lif"))) return request;

    // One ending makes the series: "a.jpg b.ppm c.jpg" opens only b.ppm, because .ppm stands
    // before .jpg in the list. For the same reason .jpg and .jpeg files do not form one series.
    for (const QString& ending : ImageEndings()) {
        QStringList matches;
        for (const QString& path : paths)
            if (path.toLower().endsWith(ending)) matches.append(path);
        if (matches.isEmpty()) continue;
        request.kind = SRequest::Images;
        request.paths = matches;
        for (const QString& path : paths)
            if (!matches.contains(path)) request.ignored.append("not of the series' kind, not used: " + path);
        return request;
    }
    for (const QString& path : paths) request.ignored.append("no image, project or hand-over file: " + path);
    return request;
}

namespace {

bool HasControlCharacter(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    return false;
}

// A relative path is refused because its meaning would depend on the working directory.
bool IsExistingFolder(const QString& path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.isAbsolute() && info.isDir();
}

}  // namespace

// With separators, "." and ".." refused, a name joined to a folder stays directly inside it. Both
// kinds of slash are refused on every platform; dots within a name, as in "a..b", are allowed.
bool IsPlainFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains('/') &&
           !name.contains('\\') && !HasControlCharacter(name);
}

// The name must be longer than its ending, so ".jpg" alone is refused.
bool IsExportImageName(const QString& name) {
    if (!IsPlainFileName(name)) return false;
    for (const char* ending : {".ppm", ".pfm", ".tif", ".tiff", ".jpg"})
        if (name.endsWith(QLatin1String(ending), Qt::CaseInsensitive) && name.size() > int(qstrlen(ending)))
            return true;
    return false;
}

bool ReadHandOver(const QString& path, SHandOver* handOver, QString* error) {
    *handOver = SHandOver();
    // Each failure leaves through here, so a refused file gives a reason and an empty struct.
    auto refuse = [&](const QString& reason) {
        *error = reason;
        *handOver = SHandOver();
        return false;
    };

    const QFileInfo info(path);
    if (!info.isFile()) return refuse("the file does not exist");
    if (info.size() > kMaxHandOverBytes) return refuse("the file is too large for a hand-over file");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return refuse("the file cannot be read");
    // Reads one byte more than allowed, so a file that grew after the size check is still noticed.
    const QByteArray bytes = file.read(kMaxHandOverBytes + 1);
    if (bytes.size() > kMaxHandOverBytes) return refuse("the file is too large for a hand-over file");
    // This also catches UTF-16 text, whose ASCII characters contain zero bytes.
    if (bytes.contains('\0')) return refuse("the file is not text");
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    // Asked only after the text has been assigned, since that is when the decoding takes place.
    if (decoder.hasError()) return refuse("the file is not UTF-8 text");

    static const QStringList kValueKeys = {"SourceApplication", "PluginType", "ImageCount", "ImportPath",
                                           "SourcePath",        "ExportPath", "ExportImage"};
    static const QRegularExpression kImageKey("^Image(\\d{4})$");
    QHash<QString, QString> values;
    // The map sorts by number, so the images come out in order however the file lists them.
    QMap<int, QString> images;
    bool imageListSeen = false;

    QXmlStreamReader reader(text);
    if (!reader.readNextStartElement()) return refuse("not well-formed: " + reader.errorString());
    if (reader.name() != QLatin1String("General")) return refuse("the root element is not General");
    while (reader.readNextStartElement()) {
        const QString key = reader.name().toString();
        if (kValueKeys.contains(key)) {
            if (values.contains(key)) return refuse("element " + key + " given twice");
            // A nested element inside a value becomes a reader error, which the check at the end
            // of the loop picks up.
            values.insert(key, reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement));
        } else if (key == QLatin1String("ImageList")) {
            if (imageListSeen) return refuse("element ImageList given twice");
            imageListSeen = true;
            while (reader.readNextStartElement()) {
                const QString imageKey = reader.name().toString();
                const QRegularExpressionMatch match = kImageKey.match(imageKey);
                if (!match.hasMatch()) return refuse("unknown element " + imageKey + " in ImageList");
                const int index = match.captured(1).toInt();
                if (images.contains(index)) return refuse("element " + imageKey + " given twice");
                images.insert(index, reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement));
            }
        } else {
            return refuse("unknown element " + key);
        }
        if (reader.hasError()) break;
    }
    if (!reader.hasError()) {
        // Nothing may follow the root element but comments and white space.
        while (!reader.atEnd()) reader.readNext();
    }
    if (reader.hasError())
        return refuse(QString("not well-formed (line %1): %2").arg(reader.lineNumber()).arg(reader.errorString()));

    // SourcePath, ExportPath and ExportImage may be missing here; the last two are demanded
    // further down for the type FILTER.
    for (const char* key : {"SourceApplication", "PluginType", "ImageCount", "ImportPath"})
        if (!values.contains(key)) return refuse(QString("element %1 missing").arg(key));
    if (!imageListSeen) return refuse("element ImageList missing");
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (HasControlCharacter(it.value())) return refuse("element " + it.key() + " holds control characters");

    bool ok = false;
    const int count = values.value("ImageCount").toInt(&ok, 10);
    if (!ok || count < 1 || count > kMaxHandOverImages) return refuse("ImageCount is not a number from 1 to 999");
    // Keys are unique, so three of them from 0 to 2 can only be 0, 1 and 2, without a gap. The
    // size is compared first, and as count is at least 1 the map is not empty when its first and
    // last keys are read.
    if (images.size() != count || images.firstKey() != 0 || images.lastKey() != count - 1)
        return refuse("the images are not Image0000 up to the ImageCount");

    const QString importPath = values.value("ImportPath");
    if (!IsExistingFolder(importPath)) return refuse("ImportPath is not an existing folder: " + importPath);
    QStringList paths;
    for (const QString& name : images) {
        if (!IsPlainFileName(name)) return refuse("an image is not a plain file name: " + name);
        paths.append(importPath + "/" + name);
    }

    const QString pluginType = values.value("PluginType");
    // A FILTER must name an export folder and image; for other types they are checked only when
    // given.
    const bool filter = pluginType == QLatin1String("FILTER");
    const QString exportPath = values.value("ExportPath");
    const QString exportImage = values.value("ExportImage");
    if (filter || !exportPath.isEmpty()) {
        if (!IsExistingFolder(exportPath)) return refuse("ExportPath is not an existing folder: " + exportPath);
    }
    if (filter || !exportImage.isEmpty()) {
        if (!IsExportImageName(exportImage))
            return refuse("ExportImage is not a file name ending in .ppm, .pfm, .tif, .tiff or .jpg: " + exportImage);
        if (!exportPath.isEmpty()) {
            // An existing plain file is accepted as the target, a link or a folder is not.
            const QFileInfo target(exportPath + "/" + exportImage);
            if (target.isSymLink() || target.isDir())
                return refuse("ExportImage names a link or a folder: " + exportImage);
        }
    }

    // Reached only when every check has passed, so the caller never sees a partly filled struct.
    handOver->sourceApplication = values.value("SourceApplication");
    handOver->pluginType = pluginType;
    handOver->importPath = importPath;
    handOver->exportPath = exportPath;
    handOver->exportImage = exportImage;
    const QString sourcePath = values.value("SourcePath");
    // "NA" counts as no path. Any other value gets a "/" at its end, unlike importPath and
    // exportPath, which are stored as given.
    handOver->sourcePath = sourcePath.isEmpty() || sourcePath == QLatin1String("NA") ? QString() : sourcePath + "/";
    handOver->imageCount = count;
    handOver->images = paths;
    error->clear();
    return true;
}

}  // namespace CommandLine

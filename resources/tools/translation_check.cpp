// Checks the translation files (.ts) of the program.
//
//   translation_check [--complete] [--list] [--lupdate <lupdate> --sources <list file>] <file.ts>...
//
// Always: a translation whose "%1".."%99" placeholders or keyboard accelerator ("&x") differ from
// its source text is an error. --complete: a text without a finished translation is an error too.
// --list: prints the texts still waiting for a translation, one line each.
// --lupdate/--sources: first collects the texts of the sources (the list file names them, one a
// line) into copies of the files, so that texts added to the sources without updating the files
// count as untranslated; texts that the collector cannot see (tr() outside a class, a literal
// handed to a translating helper without QT_TRANSLATE_NOOP) are errors as well.
// Exit code 0 when everything is in order, 1 on errors, 2 on bad arguments or unreadable files.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamReader>
#include <algorithm>

namespace {

QTextStream& Out() {
    static QTextStream stream(stdout);
    return stream;
}

struct SMessage {
    QString context;
    QString source;
    QStringList translations;  // one text, or the plural forms
    QString type;              // "", "unfinished", "vanished" or "obsolete"
};

bool ReadTs(const QString& path, QList<SMessage>& messages, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = "cannot be read";
        return false;
    }
    QXmlStreamReader xml(&file);
    QString context;
    SMessage message;
    bool inMessage = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringView name = xml.name();
            if (name == u"context") {
                context.clear();
            } else if (name == u"name" && !inMessage) {
                context = xml.readElementText();
            } else if (name == u"message") {
                inMessage = true;
                message = SMessage{context, QString(), QStringList(), QString()};
            } else if (name == u"source" && inMessage) {
                message.source = xml.readElementText();
            } else if (name == u"translation" && inMessage) {
                message.type = xml.attributes().value("type").toString();
                // Plural forms come as <numerusform> children; a plain translation as text.
                QString text;
                while (!(xml.isEndElement() && xml.name() == u"translation") && !xml.atEnd()) {
                    xml.readNext();
                    if (xml.isCharacters()) text += xml.text();
                    if (xml.isStartElement() && xml.name() == u"numerusform")
                        message.translations.append(xml.readElementText());
                }
                if (message.translations.isEmpty()) message.translations.append(text);
            }
        } else if (xml.isEndElement() && xml.name() == u"message") {
            inMessage = false;
            messages.append(message);
        }
    }
    if (xml.hasError()) {
        error = QString("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
        return false;
    }
    return true;
}

// The "%1" .. "%99" (also "%L1") placeholders of a text, sorted, each once.
QStringList Placeholders(const QString& text) {
    static const QRegularExpression pattern("%L?(\\d{1,2})");
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();) found.append("%" + it.next().captured(1));
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// Keyboard accelerators: "&" before a character other than a blank or another "&" ("&&" is a
// literal ampersand; HTML entities such as "&amp;" count alike in source and translation).
int Accelerators(const QString& text) {
    int count = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        if (!text[i + 1].isSpace()) ++count;
    }
    return count;
}

QString Quote(const QString& text) {
    QString single = text;
    single.replace('\n', "\\n");
    return "\"" + single + "\"";
}

// Runs the collector over the sources into copies of the files; returns the copies' paths.
bool CollectIntoCopies(const QString& lupdate, const QString& sourceList, const QStringList& files,
                       const QString& folder, QStringList& copies, int& errors) {
    for (const QString& file : files) {
        const QString copy = folder + "/" + QFileInfo(file).fileName();
        QFile::remove(copy);
        if (!QFile::copy(file, copy)) {
            Out() << file << ": cannot be copied\n";
            return false;
        }
        QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        copies.append(copy);
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(lupdate, QStringList{"-locations", "none", "-no-obsolete", "-source-language", "de_DE",
                                       "@" + sourceList, "-ts"} + copies);
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        Out() << lupdate << ": failed\n" << process.readAll();
        return false;
    }
    const QString output = QString::fromLocal8Bit(process.readAll());
    for (const QString& line : output.split('\n')) {
        if (line.contains("cannot be called without context")) {
            Out() << line << " (the text is lost: use Class::tr() or QT_TRANSLATE_NOOP)\n";
            ++errors;
        }
    }
    return true;
}

// A helper "QString Name(const char* text) { return QCoreApplication::translate("Context", text); }"
// hides the literals handed to it from the collector: each must be marked with QT_TRANSLATE_NOOP.
int CheckHelperCalls(const QString& sourceList) {
    static const QRegularExpression helper(
        "QString\\s+(\\w+)\\s*\\(\\s*const\\s+char\\s*\\*\\s*(\\w+)\\s*\\)\\s*\\{\\s*return\\s+"
        "(?:QCoreApplication::)?translate\\s*\\(\\s*\"([^\"]*)\"\\s*,\\s*\\2\\s*\\)");
    QFile list(sourceList);
    if (!list.open(QIODevice::ReadOnly)) return 1;
    int errors = 0;
    for (const QByteArray& rawName : list.readAll().split('\n')) {
        const QString name = QString::fromUtf8(rawName).trimmed();
        if (name.isEmpty() || name.startsWith("-I")) continue;
        QFile source(name);
        if (!source.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(source.readAll());
        for (auto it = helper.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            const QRegularExpression bare("\\b" + match.captured(1) + "\\s*\\(\\s*\"");
            for (auto call = bare.globalMatch(text); call.hasNext();) {
                const qsizetype at = call.next().capturedStart();
                const int line = int(text.left(at).count('\n')) + 1;
                Out() << name << ":" << line << ": a literal handed to " << match.captured(1)
                      << "() is not collected: write " << match.captured(1) << "(QT_TRANSLATE_NOOP(\""
                      << match.captured(3) << "\", \"...\"))\n";
                ++errors;
            }
        }
    }
    return errors;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bool complete = false, list = false;
    QString lupdate, sourceList;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == "--complete") complete = true;
        else if (args[i] == "--list") list = true;
        else if (args[i] == "--lupdate" && i + 1 < args.size()) lupdate = args[++i];
        else if (args[i] == "--sources" && i + 1 < args.size()) sourceList = args[++i];
        else if (args[i].startsWith("--")) {
            Out() << "unknown option " << args[i] << "\n";
            return 2;
        } else files.append(args[i]);
    }
    if (files.isEmpty() || lupdate.isEmpty() != sourceList.isEmpty()) {
        Out() << "usage: translation_check [--complete] [--list] [--lupdate <lupdate> --sources <list>] <file.ts>...\n";
        return 2;
    }

    int errors = 0;
    QTemporaryDir work;
    QStringList checked = files;
    if (!lupdate.isEmpty()) {
        checked.clear();
        if (!work.isValid() || !CollectIntoCopies(lupdate, sourceList, files, work.path(), checked, errors)) return 2;
        errors += CheckHelperCalls(sourceList);
    }

    int unfinishedTotal = 0;
    for (qsizetype f = 0; f < checked.size(); ++f) {
        const QString shownName = files[f];
        QList<SMessage> messages;
        QString error;
        if (!ReadTs(checked[f], messages, error)) {
            Out() << shownName << ": " << error << "\n";
            return 2;
        }
        int unfinished = 0;
        for (const SMessage& m : messages) {
            if (m.type == "vanished" || m.type == "obsolete") continue;
            const QString where = shownName + ": " + m.context + ": " + Quote(m.source);
            const bool empty = std::any_of(m.translations.begin(), m.translations.end(),
                                           [](const QString& t) { return t.trimmed().isEmpty(); });
            if (m.type == "unfinished" || empty) {
                ++unfinished;
                if (list) Out() << where << "\n";
                else if (complete) Out() << where << ": no finished translation\n";
            }
            for (const QString& t : m.translations) {
                if (t.isEmpty()) continue;
                if (Placeholders(t) != Placeholders(m.source)) {
                    Out() << where << ": the placeholders of " << Quote(t) << " differ from the source\n";
                    ++errors;
                }
                if (Accelerators(t) != Accelerators(m.source)) {
                    Out() << where << ": the keyboard accelerator of " << Quote(t) << " differs from the source\n";
                    ++errors;
                }
            }
        }
        if (complete) errors += unfinished;
        unfinishedTotal += unfinished;
    }
    if (list || complete) Out() << unfinishedTotal << " text(s) without a finished translation\n";
    if (errors) Out() << errors << " error(s)\n";
    Out().flush();
    return errors ? 1 : 0;
}

/*
 * Turns program arguments into a list that no longer depends on the working folder, and converts
 * that list to and from the JSON text sent between instances.
 */
#include "app/instance_arguments.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

namespace InstanceArguments {

QStringList FromList(const QStringList& arguments, const QString& currentFolder) {
    QStringList result;
    const QDir current(currentFolder);
    for (const QString& argument : arguments) {
        // With the folder "/home/u", "a.hdr" becomes "/home/u/a.hdr", while "-x", "/b.hdr" and an
        // empty argument stay as they are.
        if (argument.isEmpty() || argument.startsWith('-') || QDir::isAbsolutePath(argument))
            result.append(argument);
        else
            result.append(current.filePath(argument));
    }
    return result;
}

QStringList FromProcess(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    return FromList(arguments, QDir::currentPath());
}

QString Encode(const QStringList& arguments) {
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact));
}

bool Decode(const QString& message, QStringList* arguments) {
    arguments->clear();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8(), &error);
    // A cut array lacks its closing bracket and fails to parse.
    if (error.error != QJsonParseError::NoError || !document.isArray()) return false;
    QStringList list;
    for (const QJsonValue& value : document.array()) {
        // Collected in a local list, so that a refusal halfway leaves the caller's list empty.
        if (!value.isString()) return false;
        list.append(value.toString());
    }
    *arguments = list;
    return true;
}

}  // namespace InstanceArguments

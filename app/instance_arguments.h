// The program's arguments as a list, from the process and across the single-instance channel.
// A later start hands its list to the running program as one message; the list travels as a
// JSON array of texts, so that blanks, quotes and non-ASCII letters in paths arrive unchanged
// and a message that was cut or damaged on the way is recognised and refused.
#pragma once

#include <QString>
#include <QStringList>

namespace InstanceArguments {

// The arguments after the program name. Arguments that are not options (an option starts with
// "-") name files: a relative one is made absolute against the current folder of the process,
// nothing else is changed (no expansion of any kind).
QStringList FromProcess(int argc, char** argv);
QStringList FromList(const QStringList& arguments, const QString& currentFolder);

// The message text of a list.
QString Encode(const QStringList& arguments);
// The list of a message text; false (and an empty list) when the text is no encoded list.
bool Decode(const QString& message, QStringList* arguments);

}  // namespace InstanceArguments

#include "app/PlainTextEditor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace {

const QString PlainText = QStringLiteral("text/plain");

// The keys of one group of a desktop entry or mimeapps.list file; values
// unescaped as those files define (\s \n \t \r \\).
QHash<QString, QString> readGroup(const QString &path, const QString &group)
{
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    QTextStream in(&file);
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1Char('[') + group + QLatin1Char(']');
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inGroup || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        if (keys.contains(key))
            continue;
        QString value;
        const QString raw = line.mid(eq + 1).trimmed();
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const QChar c = raw.at(i);
            if (c != QLatin1Char('\\') || i + 1 == raw.size()) {
                value += c;
                continue;
            }
            const QChar e = raw.at(++i);
            value += e == u's' ? QChar(u' ') : e == u'n' ? QChar(u'\n') : e == u't' ? QChar(u'\t') : e == u'r' ? QChar(u'\r') : e;
        }
        keys.insert(key, value);
    }
    return keys;
}

bool isTrue(const QString &value)
{
    return value == QLatin1String("true") || value == QLatin1String("1");
}

// The Exec line split into arguments: blanks separate them, double quotes
// group them, and inside quotes a backslash takes the next character as is.
QStringList splitExec(const QString &exec)
{
    QStringList args;
    QString current;
    bool quoted = false;
    bool started = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == u'\\' && i + 1 < exec.size())
                current += exec.at(++i);
            else if (c == u'"')
                quoted = false;
            else
                current += c;
        } else if (c == u' ' || c == u'\t') {
            if (started)
                args.append(current);
            current.clear();
            started = false;
        } else if (c == u'"') {
            quoted = true;
            started = true;
        } else {
            current += c;
            started = true;
        }
    }
    if (started)
        args.append(current);
    return args;
}

// Replaces the field codes: %f %F the file, %u %U its URL, %% a percent
// sign; the others (icon, name, location, deprecated codes) are dropped. An
// argument that was only a dropped code disappears. Without a file code the
// file goes last.
QStringList expandFieldCodes(const QStringList &args, const QString &file)
{
    QStringList out;
    bool placed = false;
    for (const QString &arg : args) {
        QString expanded;
        bool dropped = false;
        for (qsizetype i = 0; i < arg.size(); ++i) {
            if (arg.at(i) != u'%' || i + 1 == arg.size()) {
                expanded += arg.at(i);
                continue;
            }
            const QChar code = arg.at(++i);
            if (code == u'f' || code == u'F') {
                expanded += file;
                placed = true;
            } else if (code == u'u' || code == u'U') {
                expanded += QUrl::fromLocalFile(file).toString();
                placed = true;
            } else if (code == u'%') {
                expanded += u'%';
            } else {
                dropped = true;
            }
        }
        if (!(dropped && expanded.isEmpty()))
            out.append(expanded);
    }
    if (!placed)
        out.append(file);
    return out;
}

QString findProgram(const QString &program)
{
    if (program.isEmpty())
        return {};
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo fi(program);
        return fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

// The command of the desktop entry with id `desktopId`, if it is installed,
// usable without a terminal and its program exists.
std::optional<QStringList> desktopCommand(const QString &desktopId, const QString &file)
{
    QStringList candidates{desktopId};
    // An id "vendor-app.desktop" may also name the file vendor/app.desktop.
    if (const qsizetype dash = desktopId.indexOf(QLatin1Char('-')); dash > 0)
        candidates.append(QString(desktopId).replace(dash, 1, QLatin1Char('/')));
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        for (const QString &candidate : std::as_const(candidates)) {
            const QString path = dir + QLatin1Char('/') + candidate;
            if (!QFileInfo::exists(path))
                continue;
            const QHash<QString, QString> entry = readGroup(path, QStringLiteral("Desktop Entry"));
            if (isTrue(entry.value(QStringLiteral("Hidden"))) || isTrue(entry.value(QStringLiteral("Terminal"))))
                return std::nullopt; // the first file found is the entry; a terminal program shows nothing here
            const QString tryExec = entry.value(QStringLiteral("TryExec"));
            if (!tryExec.isEmpty() && findProgram(tryExec).isEmpty())
                return std::nullopt;
            QStringList command = expandFieldCodes(splitExec(entry.value(QStringLiteral("Exec"))), file);
            if (command.isEmpty())
                return std::nullopt;
            const QString program = findProgram(command.first());
            if (program.isEmpty())
                return std::nullopt;
            command[0] = program;
            return command;
        }
    }
    return std::nullopt;
}

// The mimeapps.list files in the order the desktop reads them, those of the
// current desktop before the general ones, then the older defaults.list.
QStringList associationFiles()
{
    QStringList desktops;
    for (const QString &d : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops.append(d.toLower());
    auto names = [&desktops]() {
        QStringList n;
        for (const QString &d : std::as_const(desktops))
            n.append(d + QStringLiteral("-mimeapps.list"));
        n.append(QStringLiteral("mimeapps.list"));
        return n;
    };
    QStringList files;
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        for (const QString &name : names())
            files.append(dir + QLatin1Char('/') + name);
    const QStringList applications = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString &dir : applications)
        for (const QString &name : names())
            files.append(dir + QLatin1Char('/') + name);
    for (const QString &dir : applications)
        files.append(dir + QStringLiteral("/defaults.list"));
    return files;
}

} // namespace

std::optional<QStringList> PlainTextEditorCommand(const QString &file)
{
    for (const QString &list : associationFiles()) {
        const QString ids = readGroup(list, QStringLiteral("Default Applications")).value(PlainText);
        for (const QString &id : ids.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (auto command = desktopCommand(id.trimmed(), file))
                return command;
        }
    }
    for (const char *editor : {"gnome-text-editor", "gedit", "kwrite", "kate", "mousepad", "xed", "pluma", "featherpad",
                               "leafpad", "notepad"}) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(editor));
        if (!program.isEmpty())
            return QStringList{program, file};
    }
    return std::nullopt;
}

bool OpenInPlainTextEditor(const QString &file)
{
    const std::optional<QStringList> command = PlainTextEditorCommand(file);
    return command && QProcess::startDetached(command->first(), command->mid(1));
}

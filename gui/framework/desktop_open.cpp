/*
 * Asks the xdg-mime tool whether the desktop has a program for an address, and hands the address
 * to Qt's launcher only when it has. A local file takes two queries, first its type and then that
 * type's default program; other addresses need only the second.
 */
#include "gui/framework/desktop_open.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace Tools_Application
{
namespace
{
// The first line xdg-mime writes for the query; empty when it names nothing or does not answer.
QString F_queryXdgMime(const QString& program, const QStringList& arguments)
{
    QProcess query;
    query.setProcessChannelMode(QProcess::SeparateChannels);
    query.start(program, arguments, QIODevice::ReadOnly);
    // The calling thread waits here, up to five seconds a query, so a tool that hangs ends as an
    // empty answer.
    if (!query.waitForFinished(5000))
    {
        query.kill();
        query.waitForFinished(1000);
        return {};
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    return QString::fromUtf8(query.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
}
} // namespace

bool F_hasDesktopHandler(const QUrl& address)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (program.isEmpty())
        return true;
    QString type;
    if (address.isLocalFile())
    {
        if (!QFileInfo::exists(address.toLocalFile()))
            return false;
        type = F_queryXdgMime(program,
                              {QStringLiteral("query"), QStringLiteral("filetype"), address.toLocalFile()});
        // Without a type there is nothing to look up a program for.
        if (type.isEmpty())
            return false;
    }
    else
        type = QStringLiteral("x-scheme-handler/") + address.scheme();
    return !F_queryXdgMime(program, {QStringLiteral("query"), QStringLiteral("default"), type}).isEmpty();
}

// The && keeps the launcher from running when no handler is named.
bool F_openWithDesktop(const QUrl& address)
{
    return F_hasDesktopHandler(address) && QDesktopServices::openUrl(address);
}
} // namespace Tools_Application

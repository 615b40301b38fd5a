#include "window/SaveTarget.h"

#include <QFile>

#include <sys/stat.h>

namespace sonoview {

QString refusedSaveTarget(const QString& path)
{
    struct stat info {};
    // A name that cannot be looked at (it does not exist, or a folder on its way
    // cannot be searched) is left to the save, which reports its own failure.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return {};
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("a named pipe");
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("a folder");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(info.st_mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a special file");
}

QString refusedSaveMessage(const QString& path, const QString& what)
{
    return QStringLiteral("\"%1\" was not saved: it is %2, not a file. Choose a new name or an existing file.")
        .arg(path, what);
}

}  // namespace sonoview

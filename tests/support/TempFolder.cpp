/*
 * Creates a uniquely named scratch folder under the system's temporary directory; write() returns
 * the path even when opening fails.
 */
#include "TempFolder.h"

#include <QDir>
#include <QFile>

TempFolder::TempFolder() : m_dir(QDir::tempPath() + "/cheques-XXXXXX") {}

QString TempFolder::write(const QString &name, const QByteArray &bytes) const
{
    const QString p = file(name);
    QFile f(p);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return p;
}

QString sourceDir()
{
    return qEnvironmentVariable("CHEQUES_SOURCE_DIR");
}

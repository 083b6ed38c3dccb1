#include "Rotinas.h"

#include <QDir>
#include <QFileInfo>

#include "platform/os/Os.h"

namespace Tessar
{

namespace
{

// An existing folder with exactly one "/" at the end, its case as the system spells it.
QString pastaComBarra(const QString &pasta)
{
    const QFileInfo info(pasta);
    if (!info.isDir()) return {};
    QString p = QDir::cleanPath(info.absoluteFilePath());
    if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    return p;
}

} // namespace

void Aguarda(double segundos)
{
    os::wait(segundos);
}

// On Linux the system's own programs live in /usr/bin, the essential ones in /bin.
QString PastaWindows()
{
    return pastaComBarra(QStringLiteral("/usr/bin"));
}

QString PastaSistema()
{
    return pastaComBarra(QStringLiteral("/bin"));
}

} // namespace Tessar

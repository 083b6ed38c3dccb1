#pragma once

#include <QString>
#include <QTemporaryDir>

// A scratch data folder for one test; removed when the object goes.
class TempFolder {
public:
    TempFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Writes bytes to a file in the folder and returns its full path.
    QString write(const QString &name, const QByteArray &bytes) const;
    // An empty file, as the setup leaves a fresh "dados.mdb".
    QString touch(const QString &name) const { return write(name, {}); }

private:
    QTemporaryDir m_dir;
};

// The checked-out source tree (for reports/ and fixtures).
QString sourceDir();

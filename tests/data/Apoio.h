#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include "TempFolder.h"
#include "platform/os/Os.h"
#include "shell/services/Tessar.h"
#include "data/AtzMdb.h"

// A scratch data folder set as the program's, with a fixed clock, and the progress display
// off: what every test of the schema routines starts from.
class PastaDeDados : public TempFolder
{
  public:
    explicit PastaDeDados(const QDateTime &agora = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)))
    {
        Tessar::PastaDados = path();
        os::setClock([agora] { return agora; });
        AtzMdb::MostraProgresso = false;
        AtzMdb::LabelProgresso = nullptr;
    }
    ~PastaDeDados()
    {
        Tessar::PastaDados.clear();
        os::setClock({});
        os::setWaiter({});
        AtzMdb::setObservadorProgresso({});
    }

    QString dados() const { return file(QStringLiteral("dados.mdb")); }
    bool temErrLog() const { return QFile::exists(file(QStringLiteral("err.log"))); }
    QByteArray errLog() const
    {
        QFile f(file(QStringLiteral("err.log")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // How many failure blocks "err.log" holds.
    int blocos() const { return int(errLog().count("Atualiza\xe7\xe3o autom\xe1tica - ")); }
};

#pragma once

#include <QDateTime>
#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <initializer_list>
#include <memory>

#include "RegistroErros.h"
#include "TempFolder.h"
#include "platform/db/Database.h"
#include "platform/db/DbInternal.h"
#include "platform/os/Os.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Trap.h"
#include "shell/services/Tessar.h"
#include "data/AtzMDB_Vardo.h"
#include "data/AtzMdb.h"

// A "dados.mdb" with the real schema, built once by the upgrade run from an empty file and
// copied for every test.
inline QString modeloDados()
{
    static std::unique_ptr<TempFolder> pasta;
    if (!pasta) {
        pasta = std::make_unique<TempFolder>();
        const QString antes = Tessar::PastaDados;
        Tessar::PastaDados = pasta->path();
        AtzMdb::MostraProgresso = false;
        pasta->touch(QStringLiteral("dados.mdb"));
        AtzMDB_Vardo::AtualizaEstrutura();
        Tessar::PastaDados = antes;
    }
    return pasta->file(QStringLiteral("dados.mdb"));
}

// A writable copy of that file as the folder's "dados.mdb"; its path.
inline QString copiaModelo(const TempFolder &pasta)
{
    const QString dados = pasta.file(QStringLiteral("dados.mdb"));
    QFile::copy(modeloDados(), dados);
    QFile::setPermissions(dados, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return dados;
}

// Every row of the tables, as text: equal dumps, equal data.
inline QString dumpTabelas(db::Database &banco, std::initializer_list<const char *> tabelas)
{
    QString s;
    for (const char *t : tabelas) {
        const db::Rows r = banco.select(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t)));
        s += QLatin1String(t) + QLatin1Char('\n');
        for (const QVariantList &linha : r.values) {
            QStringList campos;
            for (const QVariant &v : linha)
                campos << (v.isValid() && !v.isNull() ? v.toString() : QStringLiteral("<Null>"));
            s += campos.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    }
    return s;
}

// A data folder set as the program's, holding a copy of that file, with a fixed clock,
// message boxes answered in advance and every trapped error recorded.
class DadosGravacao : public TempFolder, public RegistroErros
{
  public:
    explicit DadosGravacao(const QDateTime &agora = QDateTime(QDate(2020, 3, 2), QTime(14, 7, 9)))
    {
        copiaModelo(*this);
        Tessar::PastaDados = path();
        banco = db::Database::open(file(QStringLiteral("dados.mdb")));
        os::setClock([agora] { return agora; });
        ui::queueAnswers({});
        ui::clearShownMessages();
    }
    ~DadosGravacao()
    {
        ui::stopAnswering();
        os::setClock({});
        banco.close();
        Tessar::PastaDados.clear();
    }

    QString dados() const { return file(QStringLiteral("dados.mdb")); }

    // Every row of the cheques and the movements, as text: equal dumps, equal data.
    QString dump() { return dumpTabelas(banco, {"CHEQUES_RECEBIDOS", "CONTAS_FLUXO"}); }

    // A fault injected by a trigger that refuses the given event (raw SQLite, not the dialect).
    void falhaEm(const QString &evento, const QString &tabela, const QString &quando = QStringLiteral("1"))
    {
        const QString sql = QStringLiteral("CREATE TRIGGER falha_injetada BEFORE %1 ON %2 WHEN %3 "
                                           "BEGIN SELECT RAISE(ABORT, 'falha injetada'); END")
                                .arg(evento, tabela, quando);
        char *erro = nullptr;
        const int rc = sqlite3_exec(db::detail::rawHandle(banco), sql.toUtf8().constData(), nullptr, nullptr, &erro);
        if (rc != SQLITE_OK) qFatal("trigger: %s", erro);
    }
    void semFalha()
    {
        sqlite3_exec(db::detail::rawHandle(banco), "DROP TRIGGER IF EXISTS falha_injetada", nullptr, nullptr, nullptr);
    }

    db::Database banco;
};

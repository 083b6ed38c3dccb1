#include "data/AtzMDB_Vardo.h"

#include <QSet>

#include "platform/db/Database.h"
#include "platform/os/Os.h"
#include "shell/services/Tessar.h"
#include "data/AtzMdb.h"
#include "data/Esquema.h"

namespace AtzMDB_Vardo
{

namespace
{

using Tipo = Passo::Tipo;

Passo novo(Tipo tipo, const QString &nome, const QString &coluna = {}, const QString &tipoColuna = {},
           const QString &indice = {}, bool unico = false, const QString &sql = {})
{
    Passo p;
    p.tipo = tipo;
    p.nome = nome;
    p.coluna = coluna;
    p.tipoColuna = tipoColuna;
    p.indice = indice;
    p.unico = unico;
    p.sql = sql;
    return p;
}

class Sequencia
{
  public:
    void tabela(const data::Tabela &t) { m_p.append(novo(Tipo::Tabela, t.nome, t.definicaoInicial())); }

    // The column's request and, when it accepts the empty text and comVazio holds, its setting.
    void campo(const data::Tabela &t, const QString &coluna, bool comVazio = true)
    {
        const data::Coluna *c = t.coluna(coluna);
        m_p.append(novo(Tipo::Campo, t.nome, c->nome, c->tipo));
        if (comVazio && c->vazio == data::Vazio::Aceita) vazio(t, coluna);
    }
    void vazio(const data::Tabela &t, const QString &coluna)
    {
        m_p.append(novo(Tipo::VazioPermitido, t.nome, coluna));
    }

    void campos(const data::Tabela &t, qsizetype de, qsizetype ate)
    {
        for (qsizetype i = de; i <= ate; ++i)
            campo(t, t.colunas.at(i).nome);
    }

    void indices(const data::Tabela &t)
    {
        for (const data::Indice &i : t.indices)
            m_p.append(novo(Tipo::Indice, t.nome, i.coluna, {}, i.nome, i.unico));
    }

    void consulta(const data::Consulta &q)
    {
        m_p.append(novo(Tipo::CriaSQL, q.nome, {}, {}, {}, false, q.sql));
        m_p.append(novo(Tipo::AlteraSQL, q.nome, {}, {}, {}, false, q.sql));
    }

    QList<Passo> &passos() { return m_p; }

  private:
    QList<Passo> m_p;
};

QList<Passo> construir()
{
    Sequencia s;
    for (const data::Tabela &t : data::tabelas()) {
        s.tabela(t);
        const qsizetype ultima = t.colunas.size() - 1;
        if (t.nome == QLatin1String("CONFIG")) {
            s.campos(t, 0, ultima - 1); // LIMPARFILTROCHEQUES waits for the end of the run
        } else if (t.nome == QLatin1String("CHEQUES_RECEBIDOS")) {
            s.campos(t, 0, 23);                    // CODIGO to DMAIS
            s.campo(t, QStringLiteral("LIQUIDO")); // a second request, which finds it present
            s.campos(t, 24, ultima);
        } else if (t.nome == QLatin1String("CLIENTES")) {
            // The order in which these columns joined the table over the years.
            s.campos(t, 0, 14); // CODIGO to FAX
            s.campo(t, QStringLiteral("ANOTACOES"), false);
            for (const char *c : {"CONTATO", "C_TELEFONE", "C_FAX", "C_CELULAR", "INTERNET", "LIMITE"})
                s.campo(t, QLatin1String(c), false);
            s.vazio(t, QStringLiteral("ANOTACOES"));
            s.campo(t, QStringLiteral("FANTASIA"));
            s.campo(t, QStringLiteral("CONTATO")); // the second request is followed by its setting
            for (const char *c : {"NUMERO", "SEXO", "EMAIL", "NOME", "FOTO"})
                s.campo(t, QLatin1String(c));
        } else if (t.nome == QLatin1String("SIMULA")) {
            s.campos(t, 1, ultima); // its first column is not requested again
        } else {
            s.campos(t, 0, ultima);
        }
        s.indices(t);
    }
    for (const data::Consulta &q : data::consultas())
        s.consulta(q);
    const data::Tabela &config = data::tabela(QStringLiteral("CONFIG"));
    s.campo(config, config.colunas.last().nome);
    s.passos().last().semConexaoPropria = true;
    return s.passos();
}

} // namespace

const QList<Passo> &Passos()
{
    static const QList<Passo> p = construir();
    return p;
}

namespace
{
void CriaIndicesDoMotor(const QString &arquivo)
{
    // Where the register's list orders and today's totals would otherwise read the whole table of
    // cheques. None holds a text column (STATUS, RESPONSAVEL, CPF): their comparisons ignore case and
    // accents, which an index the stock sqlite3 shell can read cannot serve.
    // An older file gets them at its next upgrade.
    static const QList<QStringList> cheques = {
        {QStringLiteral("DTBASE"), QStringLiteral("VALOR"), QStringLiteral("LIQUIDO")},
        {QStringLiteral("VENC_REAL")},
        {QStringLiteral("VALOR")},
    };
    // An account's movements in date and time order: the account code has no letters, so its
    // equality stays a plain comparison an index serves.
    static const QStringList fluxo = {QStringLiteral("CONTA"), QStringLiteral("DATA"), QStringLiteral("HORA")};
    // The simulation list's order, so that its first page needs no sort of every row.
    static const QStringList simula = {QStringLiteral("VENC_REAL"), QStringLiteral("LIQUIDO")};
    db::Database d = db::Database::open(arquivo);
    db::inTransaction(d, [&] {
        for (const QStringList &colunas : cheques)
            d.ensureEngineIndex(QStringLiteral("CHEQUES_RECEBIDOS"), colunas);
        d.ensureEngineIndex(QStringLiteral("CONTAS_FLUXO"), fluxo);
        d.ensureEngineIndex(QStringLiteral("SIMULA"), simula);
    });
}
} // namespace

void AtualizaEstrutura()
{
    data::DeclaraCodigos();
    const QString p = Tessar::ArquivoDados();
    const QString senha; // the file has no password
    db::Database propria = db::Database::open(p);
    // The steps run inside one transaction of the shared connection, each step's own change
    // in a savepoint of it: one commit in place of two hundred. What the steps did is committed
    // also when the run ends early, so no completed step is undone by a later failure.
    propria.beginTransaction();
    bool emTransacao = true;
    const auto confirma = [&] {
        if (emTransacao) {
            emTransacao = false;
            propria.commit();
        }
    };
    // The columns whose latest request found them already accepting the empty text: their
    // setting would change nothing, and the engine would rebuild the table's rules for it.
    QSet<QString> jaAceitamVazio;
    const auto chave = [](const Passo &passo) {
        return passo.nome.toUpper() + QLatin1Char('\t') + passo.coluna.toUpper();
    };
    try {
        for (const Passo &passo : Passos()) {
            if (passo.semConexaoPropria) {
                confirma();
                propria.close();
            }
            switch (passo.tipo) {
            case Tipo::Tabela:
                AtzMdb::CriaTabela(p, passo.nome, passo.coluna, senha);
                break;
            case Tipo::Campo: {
                bool aceita = false;
                AtzMdb::CriaCampo(p, passo.nome, passo.coluna, passo.tipoColuna, senha, &aceita);
                if (aceita)
                    jaAceitamVazio.insert(chave(passo));
                else
                    jaAceitamVazio.remove(chave(passo));
                break;
            }
            case Tipo::VazioPermitido: {
                db::Database nova =
                    db::Database::open(p); // the earlier handle is released once this one holds
                propria = nova;
                if (!jaAceitamVazio.contains(chave(passo)))
                    propria.setAllowZeroLength(passo.nome, passo.coluna, true);
                break;
            }
            case Tipo::Indice:
                AtzMdb::CriaChavePrimaria(p, passo.nome, passo.coluna, passo.indice, passo.unico, senha);
                break;
            case Tipo::CriaSQL:
                AtzMdb::CriaSQL(p, passo.nome, passo.sql, senha);
                break;
            case Tipo::AlteraSQL:
                AtzMdb::AlteraSQL(p, passo.nome, passo.sql, senha);
                break;
            }
        }
        CriaIndicesDoMotor(p);
        confirma();
    } catch (...) {
        try {
            confirma();
        } catch (...) { // the run's own failure is the one to report
        }
        throw;
    }
}

} // namespace AtzMDB_Vardo

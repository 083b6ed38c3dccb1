#include "data/Esquema.h"

#include <stdexcept>

#include "platform/db/Database.h"

namespace data
{

namespace
{

constexpr Vazio S = Vazio::Aceita;
constexpr Vazio N = Vazio::Recusa;
constexpr Vazio X = Vazio::NaoSeAplica;
constexpr bool Codigo = true;

// clang-format off
QList<Tabela> construir()
{
    QList<Tabela> t;

    t.append({QStringLiteral("CONFIG"),
              {
                  {QStringLiteral("CPMF"), QStringLiteral("CURRENCY"), X},
                  {QStringLiteral("LIMITE"), QStringLiteral("CURRENCY"), X},
                  {QStringLiteral("CMC7"), QStringLiteral("LOGICAL"), X},
                  {QStringLiteral("DMAIS"), QStringLiteral("INTEGER"), X},
                  {QStringLiteral("IOF"), QStringLiteral("CURRENCY"), X},
                  {QStringLiteral("VALORESAGRUPADOS"), QStringLiteral("LOGICAL"), X},
                  {QStringLiteral("LIMPARFILTROCHEQUES"), QStringLiteral("LOGICAL"), X},
              },
              {}});

    t.append({QStringLiteral("CHEQUES_RECEBIDOS"),
              {
                  {QStringLiteral("CODIGO"), QStringLiteral("LONG"), X},
                  {QStringLiteral("RESPONSAVEL"), QStringLiteral("TEXT (8)"), S, Codigo},
                  {QStringLiteral("SACADO"), QStringLiteral("TEXT (50)"), S},
                  {QStringLiteral("BANCO"), QStringLiteral("TEXT (15)"), S},
                  {QStringLiteral("AGENCIA"), QStringLiteral("TEXT (15)"), S},
                  {QStringLiteral("CONTA"), QStringLiteral("TEXT (15)"), S},
                  {QStringLiteral("CHEQUE"), QStringLiteral("TEXT (15)"), S},
                  {QStringLiteral("DTBASE"), QStringLiteral("DATE"), X},
                  {QStringLiteral("VENCIMENTO"), QStringLiteral("DATE"), X},
                  {QStringLiteral("VENC_REAL"), QStringLiteral("DATE"), X},
                  {QStringLiteral("VALOR"), QStringLiteral("CURRENCY"), X},
                  {QStringLiteral("STATUS"), QStringLiteral("TEXT (2)"), S},
                  {QStringLiteral("OBSERVACAO"), QStringLiteral("MEMO"), S},
                  {QStringLiteral("CPF"), QStringLiteral("TEXT (18)"), S},
                  {QStringLiteral("DESAGIO"), QStringLiteral("TEXT (1)"), S},
                  {QStringLiteral("VRDESAGIO"), QStringLiteral("CURRENCY"), X},
                  {QStringLiteral("PRAZO"), QStringLiteral("LONG"), X},
                  {QStringLiteral("DESCONTO"), QStringLiteral("CURRENCY"), X},
                  {QStringLiteral("LINK"), QStringLiteral("TEXT (30)"), S},
                  {QStringLiteral("PARCELA"), QStringLiteral("TEXT (7)"), S},
                  {QStringLiteral("LIQUIDO"), QStringLiteral("CURRENCY"), X},
                  {QStringLiteral("TAXA"), QStringLiteral("DOUBLE"), X},
                  {QStringLiteral("CPMF"), QStringLiteral("CURRENCY"), X},
                  {QStringLiteral("DMAIS"), QStringLiteral("INTEGER"), X},
                  {QStringLiteral("IOF"), QStringLiteral("CURRENCY"), X},
                  {QStringLiteral("DESPESA"), QStringLiteral("CURRENCY"), X},
              },
              {{QStringLiteral("IDXCODIGO"), QStringLiteral("CODIGO"), true}}});

    t.append({QStringLiteral("CLIENTES"),
              {
                  {QStringLiteral("CODIGO"), QStringLiteral("TEXT (8)"), S, Codigo},
                  {QStringLiteral("TIPO"), QStringLiteral("TEXT (1)"), S},
                  {QStringLiteral("CPF"), QStringLiteral("TEXT (20)"), S},
                  {QStringLiteral("RG"), QStringLiteral("TEXT (25)"), S},
                  {QStringLiteral("NASCIMENTO"), QStringLiteral("DATE"), X},
                  {QStringLiteral("ENDERECO"), QStringLiteral("TEXT (50)"), S},
                  {QStringLiteral("BAIRRO"), QStringLiteral("TEXT (50)"), S},
                  {QStringLiteral("CIDADE"), QStringLiteral("TEXT (50)"), S},
                  {QStringLiteral("ESTADO"), QStringLiteral("TEXT (2)"), S},
                  {QStringLiteral("CEP"), QStringLiteral("TEXT (9)"), S},
                  {QStringLiteral("TELEFONE"), QStringLiteral("TEXT (16)"), S},
                  {QStringLiteral("COMERCIAL"), QStringLiteral("TEXT (16)"), S},
                  {QStringLiteral("CELULAR"), QStringLiteral("TEXT (16)"), S},
                  {QStringLiteral("COMPLEMENTO"), QStringLiteral("TEXT (20)"), S},
                  {QStringLiteral("FAX"), QStringLiteral("TEXT (16)"), S},
                  {QStringLiteral("ANOTACOES"), QStringLiteral("MEMO"), S},
                  {QStringLiteral("CONTATO"), QStringLiteral("TEXT (50)"), S},
                  {QStringLiteral("C_TELEFONE"), QStringLiteral("TEXT (16)"), N},
                  {QStringLiteral("C_FAX"), QStringLiteral("TEXT (16)"), N},
                  {QStringLiteral("C_CELULAR"), QStringLiteral("TEXT (16)"), N},
                  {QStringLiteral("INTERNET"), QStringLiteral("TEXT (50)"), N},
                  {QStringLiteral("LIMITE"), QStringLiteral("CURRENCY"), X},
                  {QStringLiteral("FANTASIA"), QStringLiteral("TEXT (50)"), S},
                  {QStringLiteral("NUMERO"), QStringLiteral("TEXT (10)"), S},
                  {QStringLiteral("SEXO"), QStringLiteral("TEXT (1)"), S},
                  {QStringLiteral("EMAIL"), QStringLiteral("TEXT (50)"), S},
                  {QStringLiteral("NOME"), QStringLiteral("TEXT (150)"), S},
                  {QStringLiteral("FOTO"), QStringLiteral("TEXT (200)"), N},
              },
              {{QStringLiteral("IDXCODIGO"), QStringLiteral("CODIGO"), true}}});

    t.append({QStringLiteral("CONTAS_FLUXO"),
              {
                  {QStringLiteral("CONTA"), QStringLiteral("TEXT (3)"), S, Codigo},
                  {QStringLiteral("DATA"), QStringLiteral("DATE"), X},
                  {QStringLiteral("HORA"), QStringLiteral("TEXT (8)"), S},
                  {QStringLiteral("DESCRICAO"), QStringLiteral("TEXT (50)"), S},
                  {QStringLiteral("VALOR"), QStringLiteral("CURRENCY"), X},
                  {QStringLiteral("CATEGORIA"), QStringLiteral("LONG"), X},
                  {QStringLiteral("CLASSE"), QStringLiteral("LONG"), X},
                  {QStringLiteral("SUBCLASSE"), QStringLiteral("LONG"), X},
                  {QStringLiteral("DC"), QStringLiteral("TEXT (1)"), S},
                  {QStringLiteral("SALDO_ANTERIOR"), QStringLiteral("CURRENCY"), X},
                  {QStringLiteral("SALDO_ATUAL"), QStringLiteral("CURRENCY"), X},
                  {QStringLiteral("CONCILIA"), QStringLiteral("TEXT (1)"), S},
                  {QStringLiteral("PARCIAL"), QStringLiteral("CURRENCY"), X},
                  {QStringLiteral("CC"), QStringLiteral("TEXT (50)"), S},
                  {QStringLiteral("LINK"), QStringLiteral("TEXT (30)"), S},
                  {QStringLiteral("SALDO_ABERTO"), QStringLiteral("CURRENCY"), X},
                  {QStringLiteral("CHEQUE"), QStringLiteral("TEXT (6)"), S},
              },
              {{QStringLiteral("IDXCONTA"), QStringLiteral("CONTA"), false}, {QStringLiteral("IDXDATA"), QStringLiteral("DATA"), false}, {QStringLiteral("IDXHORA"), QStringLiteral("HORA"), false}}});

    t.append({QStringLiteral("CONTAS_TIPOS"),
              {
                  {QStringLiteral("CODIGO"), QStringLiteral("TEXT (3)"), S, Codigo},
                  {QStringLiteral("NOME"), QStringLiteral("TEXT (50)"), S},
                  {QStringLiteral("TIPO"), QStringLiteral("TEXT (50)"), S},
                  {QStringLiteral("BANCO"), QStringLiteral("TEXT (3)"), S},
                  {QStringLiteral("NOMEBANCO"), QStringLiteral("TEXT (50)"), S},
                  {QStringLiteral("AGENCIA"), QStringLiteral("TEXT (5)"), S},
                  {QStringLiteral("NOMEAGENCIA"), QStringLiteral("TEXT (50)"), S},
                  {QStringLiteral("OBSERVACOES"), QStringLiteral("MEMO"), S},
                  {QStringLiteral("CONTA"), QStringLiteral("TEXT (15)"), S},
                  {QStringLiteral("BANCARIO"), QStringLiteral("CURRENCY"), X},
              },
              {{QStringLiteral("IDXCODIGO"), QStringLiteral("CODIGO"), false}}});

    t.append({QStringLiteral("FERIADOS"),
              {
                  {QStringLiteral("DATA"), QStringLiteral("DATE"), X},
                  {QStringLiteral("MOTIVO"), QStringLiteral("TEXT (50)"), S},
              },
              {}});

    t.append({QStringLiteral("MALADIRETA"),
              {
                  {QStringLiteral("NOME"), QStringLiteral("TEXT (50)"), S},
                  {QStringLiteral("AC"), QStringLiteral("TEXT (50)"), S},
                  {QStringLiteral("ENDERECO"), QStringLiteral("TEXT (50)"), S},
                  {QStringLiteral("BAIRRO"), QStringLiteral("TEXT (30)"), S},
                  {QStringLiteral("CIDADE"), QStringLiteral("TEXT (30)"), S},
                  {QStringLiteral("ESTADO"), QStringLiteral("TEXT (2)"), S},
                  {QStringLiteral("CEP"), QStringLiteral("TEXT (10)"), S},
                  {QStringLiteral("CLASSIFICAÇÃO"), QStringLiteral("TEXT (20)"), S},
                  {QStringLiteral("OBS"), QStringLiteral("MEMO"), S},
                  {QStringLiteral("CÓDIGO"), QStringLiteral("TEXT (4)"), S},
              },
              {}});

    t.append({QStringLiteral("RECIBOS_AVULSO"),
              {
                  {QStringLiteral("CÓDIGO"), QStringLiteral("TEXT (3)"), S},
                  {QStringLiteral("NOME"), QStringLiteral("TEXT (50)"), S},
                  {QStringLiteral("VALOR"), QStringLiteral("CURRENCY"), X},
                  {QStringLiteral("DATA"), QStringLiteral("DATE"), X},
                  {QStringLiteral("ASSINANTE"), QStringLiteral("TEXT (50)"), S},
                  {QStringLiteral("REFERENTE"), QStringLiteral("MEMO"), S},
                  {QStringLiteral("EXT_VALOR"), QStringLiteral("TEXT (200)"), S},
                  {QStringLiteral("EXT_MES"), QStringLiteral("TEXT (15)"), S},
              },
              {}});

    t.append({QStringLiteral("RELATORIOS"),
              {
                  {QStringLiteral("MENSAGEM"), QStringLiteral("TEXT (150)"), N},
              },
              {}});

    t.append({QStringLiteral("SIMULA"),
              {
                  {QStringLiteral("CODIGO"), QStringLiteral("LONG"), X},
                  {QStringLiteral("DTBASE"), QStringLiteral("DATE"), X},
                  {QStringLiteral("VENCIMENTO"), QStringLiteral("DATE"), X},
                  {QStringLiteral("VENC_REAL"), QStringLiteral("DATE"), X},
                  {QStringLiteral("VALOR"), QStringLiteral("CURRENCY"), X},
                  {QStringLiteral("VRDESAGIO"), QStringLiteral("CURRENCY"), X},
                  {QStringLiteral("PRAZO"), QStringLiteral("LONG"), X},
                  {QStringLiteral("LIQUIDO"), QStringLiteral("CURRENCY"), X},
                  {QStringLiteral("CPMF"), QStringLiteral("CURRENCY"), X},
                  {QStringLiteral("TAXA"), QStringLiteral("DOUBLE"), X},
                  {QStringLiteral("PRAZOD"), QStringLiteral("LONG"), X},
                  {QStringLiteral("ID"), QStringLiteral("LONG"), X},
                  {QStringLiteral("IOF"), QStringLiteral("CURRENCY"), X},
              },
              {}});

    return t;
}
// clang-format on

} // namespace

// Builds name, space and type from the first column alone, for example "DATA DATE" for FERIADOS.
// The empty-text mark is not part of the result, so it has to be applied separately.
QString Tabela::definicaoInicial() const
{
    // first() requires a non-empty list. The tables built above all satisfy this, but a Tabela
    // made elsewhere without columns would break it.
    return colunas.first().nome + QLatin1Char(' ') + colunas.first().tipo;
}

// Returns a pointer into this table's own column list, or null when the name is absent, so the
// result must be tested before use. The pointer lives as long as the table does, which for tables
// from tabelas() is the rest of the program.
const Coluna *Tabela::coluna(const QString &nomeColuna) const
{
    for (const Coluna &c : colunas)
        if (c.nome == nomeColuna) return &c;
    return nullptr;
}

const QList<Tabela> &tabelas()
{
    // A function-local static is initialised once, on the first call, even when several threads
    // arrive together. Lookups depend on this list never being rebuilt or changed afterwards.
    static const QList<Tabela> t = construir();
    return t;
}

// The SQL names tables and columns of the schema above as plain text, so the compiler cannot
// notice a mismatch after a rename.
const QList<Consulta> &consultas()
{
    // Both sums group by account: two 'C' rows of 100 and 50 for account 001 give CREDITOS 150 and
    // LANCAMENTOS 2. An account with no matching rows gets no row at all, not a zero. QSACADO
    // groups without totals, giving distinct pairs, so one CPF with two spellings of SACADO yields
    // two rows. The space ending a split literal is needed, since the pieces are joined directly
    // and AS would otherwise run into LANCAMENTOS.
    static const QList<Consulta> c = {
        {QStringLiteral("CONTAS_CREDITOS"),
         QStringLiteral(
             "SELECT CONTAS_FLUXO.CONTA AS CONTA, SUM(CONTAS_FLUXO.VALOR) AS CREDITOS, COUNT(*) AS "
             "LANCAMENTOS  FROM CONTAS_FLUXO  WHERE CONTAS_FLUXO.DC='C'  GROUP BY CONTAS_FLUXO.CONTA;")},
        {QStringLiteral("CONTAS_DEBITOS"),
         QStringLiteral(
             "SELECT CONTAS_FLUXO.CONTA AS CONTA, SUM(CONTAS_FLUXO.VALOR) AS DEBITOS, COUNT(*) AS "
             "LANCAMENTOS  FROM CONTAS_FLUXO  WHERE CONTAS_FLUXO.DC='D'  GROUP BY CONTAS_FLUXO.CONTA;")},
        {QStringLiteral("QSACADO"),
         QStringLiteral("SELECT CPF, SACADO  FROM CHEQUES_RECEBIDOS  GROUP BY CPF, SACADO  ORDER BY CPF;")},
    };
    return c;
}

// Unlike coluna(), which answers null, this returns a reference and so has no value for "not
// found".
const Tabela &tabela(const QString &nome)
{
    // Iterates by reference over the static list, so the returned table outlives the call. A copy
    // in the loop would leave the caller with a dangling reference.
    for (const Tabela &t : tabelas())
        if (t.nome == nome) return t;
    // Reached for an unknown name, including one that differs only in case, such as "clientes". A
    // logic_error marks it as a mistake in the calling code and not a condition of the database
    // file.
    throw std::logic_error("tabela fora do esquema");
}

void DeclaraCodigos()
{
    QList<db::CodeColumn> codigos;
    for (const Tabela &t : tabelas())
        for (const Coluna &c : t.colunas)
            if (c.codigo) codigos.append({t.nome, c.nome});
    db::declareCodeColumns(codigos);
}

} // namespace data

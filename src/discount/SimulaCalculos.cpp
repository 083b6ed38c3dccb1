/*
 * Simulates the discount of a single cheque from the texts in a window's boxes and stores the
 * result in SIMULA. CalculaVencimento settles the due dates, Calc_Desagio derives interest, IOF
 * and net from them, and MontaLinha checks the boxes and turns them into a row for InsereSimula or
 * AlteraSimula. CaixasDaLinha goes the other way, from a stored row to box texts. The calculations
 * take and return text, so they touch no widget; CarregaTaxas fills the shared Tessar::IOF and
 * Tessar::DMais.
 */
#include "discount/SimulaCalculos.h"

#include <QStringList>

#include <cmath>

#include "platform/db/Database.h"
#include "shell/services/Tessar.h"

namespace discount
{

namespace
{

using Tessar::caixaVazia;
using Tessar::leData;

// A missing value becomes an invalid QVariant. InsereSimula binds it as it is, while AlteraSimula
// takes it as a sign to leave the column out.
QVariant ouNulo(const std::optional<QDate> &v)
{
    return v ? QVariant(*v) : QVariant();
}
QVariant ouNulo(const std::optional<db::Currency> &v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}
QVariant ouNulo(const std::optional<double> &v)
{
    return v ? QVariant(*v) : QVariant();
}
QVariant ouNulo(const std::optional<int> &v)
{
    return v ? QVariant(*v) : QVariant();
}

// An empty box and an unreadable text both come back as nullopt; callers that must tell them apart
// test caixaVazia first.
std::optional<db::Currency> leMoeda(const QString &texto)
{
    if (caixaVazia(texto)) return std::nullopt;
    return db::Currency::fromText(texto);
}

// "####0.00": two decimals, halves away from zero, no grouping.
QString formato0_00(double valor)
{
    return QString::number(db::roundHalfAwayToCents(valor), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// Makes sure CONFIG has a row. When the table is empty, or a column is Null, the matching Tessar
// value keeps what it held before.
void CarregaTaxas(db::Database &banco)
{
    db::Rows config = banco.select(QStringLiteral("SELECT IOF, DMAIS FROM CONFIG"));
    if (config.count() == 0) {
        banco.execute(QStringLiteral("INSERT INTO CONFIG (IOF) VALUES (Null)"));
        return;
    }
    if (const auto iof = db::Currency::fromVariant(config.at(0, QStringLiteral("IOF")))) Tessar::IOF = *iof;
    const QVariant dMais = config.at(0, QStringLiteral("DMAIS"));
    if (dMais.isValid() && !dMais.isNull()) Tessar::DMais = std::int16_t(dMais.toInt());
}

// An empty answer means the date is good; otherwise the answer is the message to show.
QString ChecaDataBase(const QString &dataBase)
{
    if (caixaVazia(dataBase)) return QStringLiteral("Informe uma data !");
    if (!leData(dataBase)) return QStringLiteral("Informe uma data válida !");
    return {};
}

// Text that is no number is treated like zero or less. With the base date still empty, the answer
// then sends the user there instead of calling the value invalid: "0" gives VaiDataBase without a
// date and Invalido with one.
ValorFace ChecaValorFace(const QString &valorFace, const QString &dataBase)
{
    if (caixaVazia(valorFace)) return ValorFace::Vazio;
    const auto valor = db::Currency::fromText(valorFace);
    if (valor && valor->raw() > 0) return ValorFace::Calcula;
    return caixaVazia(dataBase) ? ValorFace::VaiDataBase : ValorFace::Invalido;
}

// An empty due date returns the default state. The due date is rewritten in standard form even
// when it falls before the base date, but the real due date is filled just in the Calculado case.
// A base date that is empty or unreadable skips the comparison, and equal dates pass.
PassoVencimento CalculaVencimento(const CaixasSimula &caixas, const TesteFeriado &ehFeriado)
{
    PassoVencimento p;
    if (caixaVazia(caixas.vencimento)) return p;
    const auto venc = leData(caixas.vencimento);
    if (!venc) {
        p.situacao = PassoVencimento::Situacao::DataInvalida;
        return p;
    }
    p.vencimento = Tessar::textoData(*venc);
    // A later base date would give a negative interest and a net above the face value.
    if (const auto base = leData(caixas.dataBase); base && *base > *venc) {
        p.situacao = PassoVencimento::Situacao::AnteriorDataBase;
        return p;
    }
    p.situacao = PassoVencimento::Situacao::Calculado;
    p.vencimentoReal = Tessar::textoData(Tessar::RolaDiaUtil(*venc, ehFeriado));
    return p;
}

// Calendar days without D+, negative when the real due date comes first.
std::optional<QString> Prazo(const QString &vencimentoReal, const QString &dataBase)
{
    const auto real = leData(vencimentoReal);
    const auto base = leData(dataBase);
    if (!real || !base) return std::nullopt;
    return QString::number(base->daysTo(*real));
}

// "2,5" gives 2 and "3,5" gives 4.
std::optional<int> DiasDMais(const QString &dMais)
{
    const auto n = leMoeda(dMais);
    if (!n) return std::nullopt;
    return int(std::nearbyint(n->toDouble())); // the default rounding mode: halves to even
}

// Any missing input gives nullopt, which Calc_Desagio takes as zero interest. The real due date is
// rolled here again, so one typed straight into its box is moved to a working day as well. Face
// 1000, rate 3, 30 days and D+ 2 give 32 * (0.03 / 30 * 1000) = 32.
std::optional<double> Calcula_Juros(db::Currency face, const CaixasSimula &caixas, const TesteFeriado &ehFeriado)
{
    const auto taxa = leMoeda(caixas.taxa);
    const auto real = leData(caixas.vencimentoReal);
    const auto base = leData(caixas.dataBase);
    const auto dMais = DiasDMais(caixas.dMais);
    if (!taxa || !real || !base || !dMais) return std::nullopt;
    const double r = taxa->toDouble() / 100.0;
    const QDate e = Tessar::RolaDiaUtil(*real, ehFeriado);
    const double n = double(base->daysTo(e) + *dMais);
    return n * ((r / 30.0) * face.toDouble());
}

// In the result an unset text differs from an empty one: without a usable face value all three
// stay unset, without a D+ all three are set to empty. Example with face 1000, interest 32, an IOF
// rate of 0.01 and 32 days: 968 * 0.01 = 9.68, times 32 / 100 is 3.0976, shown as 3,10, and the
// net is 1000 - 32 - 3.10 = 964.90.
ResultadoSimula Calc_Desagio(const CaixasSimula &caixas, db::Currency taxaIof, const TesteFeriado &ehFeriado)
{
    ResultadoSimula r;
    if (caixaVazia(caixas.valorFace)) return r;
    const auto face = db::Currency::fromText(caixas.valorFace);
    if (!face) return r;
    // Without a D+ no day count exists: the results are cleared rather than left from before.
    const auto dMaisTexto = leMoeda(caixas.dMais);
    if (!dMaisTexto) {
        r.desagio = r.iof = r.liquido = QString();
        return r;
    }

    const auto juros = Calcula_Juros(*face, caixas, ehFeriado);
    r.desagio = Tessar::formataMoeda(db::Currency::fromDouble(juros.value_or(0.0)));
    // The formatted text is read back so that IOF and net start from the amount the box shows, and
    // the three boxes add up to the face value. The same is done with the IOF below.
    const db::Currency j2 = *db::Currency::fromText(*r.desagio);

    const auto real = leData(caixas.vencimentoReal);
    const auto base = leData(caixas.dataBase);
    if (real && base) {
        const db::Currency a = Tessar::multiplicaMoeda(*face - j2, taxaIof);
        // D+ enters here with its decimals and the real due date as it stands, whereas
        // Calcula_Juros rounds the one and rolls the other.
        const double dias = dMaisTexto->toDouble() + double(base->daysTo(*real));
        r.iof = Tessar::formataDuplo(dias * (a.toDouble() / 100.0));
    } else {
        r.iof = QStringLiteral("0");
    }
    const db::Currency i2 = *db::Currency::fromText(*r.iof);
    r.liquido = Tessar::formataMoeda(*face - j2 - i2);
    return r;
}

// Returns either a row, or a message with the name of the box it concerns and no row. The checks
// run in the order face value, base date, due dates, and the first failure ends them.
Gravacao MontaLinha(const CaixasSimula &caixas, bool novo)
{
    Gravacao g;
    auto recusa = [&g](const QString &aviso, const QString &campo) {
        g.aviso = aviso;
        g.campo = campo;
        return g;
    };
    if (caixaVazia(caixas.valorFace))
        return recusa(QStringLiteral("Informe o valor do cheque !"), QStringLiteral("txtValorFace"));
    const auto valor = db::Currency::fromText(caixas.valorFace);
    if (!valor) return recusa(QStringLiteral("Informe um valor válido !"), QStringLiteral("txtValorFace"));
    // This applies to new rows alone; an existing row may be saved with a zero value.
    if (novo && valor->raw() <= 0)
        return recusa(QStringLiteral("Informe um valor face superior a zero para o cheque !"),
                      QStringLiteral("txtValorFace"));
    // The term is always written, so a row needs both dates.
    const auto base = leData(caixas.dataBase);
    if (!base) return recusa(QStringLiteral("Informe uma data válida !"), QStringLiteral("txtDataBase"));
    const auto real = leData(caixas.vencimentoReal);
    // A bad real due date also points to txtVencimento, since CalculaVencimento derives the one
    // from the other.
    if (!real || !leData(caixas.vencimento))
        return recusa(QStringLiteral("Informe uma data válida !"), QStringLiteral("txtVencimento"));

    LinhaSimula l;
    l.dtBase = base;
    l.vencimento = leData(caixas.vencimento);
    l.vencReal = real;
    l.valor = valor;
    // Amounts that are empty or unreadable do not stop the save; they stay unset in the row.
    l.vrDesagio = leMoeda(caixas.desagio);
    l.liquido = leMoeda(caixas.liquido);
    l.iof = leMoeda(caixas.iof);
    if (const auto taxa = leMoeda(caixas.taxa)) l.taxa = taxa->toDouble();
    l.prazoD = DiasDMais(caixas.dMais);
    l.prazo = int(base->daysTo(*real));
    g.linha = l;
    return g;
}

int InsereSimula(db::Database &banco, const LinhaSimula &l)
{
    int id = 0;
    db::inTransaction(banco, [&] {
        // On an empty table MAX is Null, which toInt reads as 0, so the first ID is 1. Reading and
        // inserting share one transaction to keep the number and its row together.
        id = banco.scalar(QStringLiteral("SELECT MAX(ID) FROM SIMULA")).toInt() + 1;
        banco.execute(QStringLiteral("INSERT INTO SIMULA (DTBASE, VENCIMENTO, VENC_REAL, VALOR, VRDESAGIO, PRAZO, "
                                     "LIQUIDO, TAXA, PRAZOD, ID, IOF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {ouNulo(l.dtBase), ouNulo(l.vencimento), ouNulo(l.vencReal), ouNulo(l.valor),
                       ouNulo(l.vrDesagio), l.prazo, ouNulo(l.liquido), ouNulo(l.taxa), ouNulo(l.prazoD), id,
                       ouNulo(l.iof)});
    });
    return id;
}

// Builds the SET list from the values present. Column names and values are appended in pairs, so
// the placeholders stay in step, and the ID must be the last value because its placeholder stands
// in the WHERE. PRAZO is a plain int and is never skipped, so the list cannot be empty.
void AlteraSimula(db::Database &banco, int id, const LinhaSimula &l)
{
    QStringList colunas;
    QVariantList valores;
    auto poe = [&](const char *coluna, const QVariant &valor) {
        if (!valor.isValid()) return; // an empty box leaves its column as it was
        colunas << QLatin1String(coluna) + QStringLiteral(" = ?");
        valores << valor;
    };
    poe("DTBASE", ouNulo(l.dtBase));
    poe("VENCIMENTO", ouNulo(l.vencimento));
    poe("VENC_REAL", ouNulo(l.vencReal));
    poe("VALOR", ouNulo(l.valor));
    poe("VRDESAGIO", ouNulo(l.vrDesagio));
    poe("PRAZO", l.prazo);
    poe("PRAZOD", ouNulo(l.prazoD));
    poe("LIQUIDO", ouNulo(l.liquido));
    poe("TAXA", ouNulo(l.taxa));
    poe("IOF", ouNulo(l.iof));
    valores << id;
    banco.execute(QStringLiteral("UPDATE SIMULA SET ") + colunas.join(QStringLiteral(", ")) +
                      QStringLiteral(" WHERE ID = ?"),
                  valores);
}

// Reads columns through the callback, so it does not depend on where the row comes from. Null
// dates become empty boxes, while Null amounts, D+ and rate become zeros that the calculations can
// read.
CaixasSimula CaixasDaLinha(const std::function<QVariant(const QString &coluna)> &valor)
{
    auto nulo = [](const QVariant &v) { return !v.isValid() || v.isNull(); };
    auto data = [&](const char *coluna) {
        const QVariant v = valor(QLatin1String(coluna));
        return nulo(v) ? QString() : Tessar::textoData(v.toDate());
    };
    auto moeda = [&](const char *coluna, const QString &seNulo) {
        const auto v = db::Currency::fromVariant(valor(QLatin1String(coluna)));
        return v ? Tessar::textoSimplesMoeda(*v) : seNulo;
    };
    CaixasSimula c;
    c.dataBase = data("DTBASE");
    c.vencimento = data("VENCIMENTO");
    c.vencimentoReal = data("VENC_REAL");
    c.valorFace = moeda("VALOR", QStringLiteral("0,00"));
    c.desagio = moeda("VRDESAGIO", QStringLiteral("0,00"));
    c.liquido = moeda("LIQUIDO", QStringLiteral("0,00"));
    c.iof = moeda("IOF", QStringLiteral("0,00"));
    const QVariant prazoD = valor(QStringLiteral("PRAZOD"));
    c.dMais = nulo(prazoD) ? QStringLiteral("0") : QString::number(prazoD.toLongLong());
    const QVariant taxa = valor(QStringLiteral("TAXA"));
    // A rate of 2.5 shows as "2,50" and 1234.5 as "1234,50".
    c.taxa = nulo(taxa) ? QStringLiteral("0") : formato0_00(taxa.toDouble());
    return c;
}

QString LegendaTotal(const QVariant &total)
{
    // With no row the sum is Null: the label reads as it did before the first total.
    const auto soma = db::Currency::fromVariant(total);
    return soma ? soma->format() : QStringLiteral("R$ 0,00");
}

} // namespace discount

/*
 * Turns the choices of the client reports dialog into what a report needs: its file, sort field
 * and selection formula, with names and end codes read from CLIENTES. Nothing is kept between
 * calls; a missing or unusable value comes back as nullopt or a text to show.
 */
#include "clients/RelClientes.h"

#include <QVariant>

#include "platform/db/Database.h"
#include "shell/services/Rotinas.h"

namespace clientes
{

namespace
{

std::optional<int> inteiro(const QString &texto)
{
    const QString t = texto.trimmed();
    // Nine digits at most, so toInt cannot overflow an int; signs and decimal points are refused
    // below.
    if (t.isEmpty() || t.size() > 9) return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return t.toInt();
}

QString texto(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

} // namespace

QString ArquivoDoTipo(const QString &tipo)
{
    if (tipo == Tipos.at(1)) return QStringLiteral("cli001.rpt");
    if (tipo == Tipos.at(2)) return QStringLiteral("cli002.rpt");
    // Labels and any text not in the list end here. The tests go by position, so reordering Tipos
    // changes the files.
    return QStringLiteral("cli003.rpt");
}

QString CampoOrdem(bool numerico)
{
    return numerico ? QStringLiteral("+{Clientes.Codigo}") : QStringLiteral("+{Clientes.Nome}");
}

QString NomeDoCodigo(db::Database &banco, const QString &codigo)
{
    if (codigo.isEmpty()) return {};
    // The code is compared as given, without padding: "5" does not find "00000005".
    const db::Rows r =
        banco.select(QStringLiteral("SELECT NOME FROM CLIENTES WHERE CODIGO = ? ORDER BY CODIGO"), {codigo});
    if (r.count() == 0) return TxtNaoCadastrado;
    return texto(r.at(0, QStringLiteral("NOME")));
}

std::optional<std::pair<QString, QString>> PrimeiroEUltimo(db::Database &banco)
{
    const db::Rows r = banco.select(
        QStringLiteral("SELECT MIN(CODIGO) AS PRIMEIRO, MAX(CODIGO) AS ULTIMO FROM CLIENTES WHERE CODIGO IS NOT NULL"));
    const QString primeiro = texto(r.at(0, QStringLiteral("PRIMEIRO")));
    if (r.count() == 0 || primeiro.isEmpty()) return std::nullopt;
    return std::pair{primeiro, texto(r.at(0, QStringLiteral("ULTIMO")))};
}

std::optional<QString> Formula(const QString &inicio, const QString &fim)
{
    const auto a = inteiro(inicio);
    const auto b = inteiro(fim);
    if (!a || !b) return std::nullopt;
    // The formula compares texts, so zeros make their order numeric: 120 and 5 give '00000005' to
    // '00000120'.
    const QString menor = QString::number(Tessar::Menor(*a, *b)).rightJustified(8, QLatin1Char('0'));
    const QString maior = QString::number(Tessar::Maior(*a, *b)).rightJustified(8, QLatin1Char('0'));
    return QStringLiteral("{Clientes.Codigo}>='") + menor + QStringLiteral("' AND {Clientes.Codigo}<='") + maior +
           QStringLiteral("'");
}

} // namespace clientes

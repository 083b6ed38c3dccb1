/*
 * Builds the queries, report selection, codes and label text of the mailing list, and sends labels
 * to the printer. A label goes from a row to a Destinatario and from there to fixed lines of text;
 * Etiquetas joins these texts, so the printing step gets one finished string. Rows are read by
 * position from a const record set. Only ImprimeEtiquetas writes files and starts a process.
 */
#include "mailing/MalaDireta.h"

#include <QDir>

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/os/Os.h"
#include "shell/services/Rotinas.h"
#include "shell/services/TrataErro.h"

namespace mailing
{

namespace
{

const QString FimDeLinha = QStringLiteral("\r\n");

QString duplicaApostrofos(QString texto)
{
    return texto.replace(QLatin1Char('\''), QStringLiteral("''"));
}

} // namespace

QString FonteOrdenada(Ordem ordem)
{
    return SqlOriginal + (ordem == Ordem::Codigo ? QStringLiteral(" order by CÓDIGO") : QStringLiteral(" order by NOME"));
}

QString FonteFiltrada(bool ativo, const QString &classificacao)
{
    if (!ativo) return SqlOriginal;
    return SqlOriginal + QStringLiteral(" Where CLASSIFICAÇÃO=") + db::quote(classificacao);
}

QString FormulaRelatorio(bool ativo, const QString &classificacao)
{
    if (!ativo) return {};
    // Both sides pass through uppercase, so the match ignores case. An apostrophe is doubled to
    // stay inside the quoted literal: "D'AVILA" becomes 'D''AVILA'.
    return QStringLiteral("uppercase({MALADIRETA.CLASSIFICAÇÃO}) = uppercase('") + duplicaApostrofos(classificacao) +
           QStringLiteral("')");
}

QStringList Classificacoes(db::Database &banco)
{
    QStringList lista;
    const db::Rows rows = banco.select(QStringLiteral("SELECT CLASSIFICAÇÃO FROM MALADIRETA WHERE CLASSIFICAÇÃO IS NOT "
                                                      "NULL GROUP BY CLASSIFICAÇÃO ORDER BY CLASSIFICAÇÃO"));
    for (const QVariantList &linha : rows.values) {
        const QString c = linha.value(0).toString();
        // The query drops only Nulls, so empty and blank values are dropped here; those kept are
        // not trimmed.
        if (!c.trimmed().isEmpty()) lista << c;
    }
    return lista;
}

std::optional<QString> ProximoCodigoMala(db::Database &banco)
{
    const QVariant maior = banco.scalar(QStringLiteral("SELECT Max(CÓDIGO) FROM MALADIRETA"));
    // Stays 1 when the table has no highest code, giving "0001". A highest code of "0041" gives 42
    // and so "0042".
    qint64 proximo = 1;
    if (maior.isValid() && !maior.isNull()) {
        bool numero = false;
        const qint64 n = maior.toString().trimmed().toLongLong(&numero);
        if (!numero) throw Tessar::ErroExecucao(13, QStringLiteral("Tipo incompatível"));
        proximo = n + 1;
    }
    if (proximo > 9999) return std::nullopt;
    return QStringLiteral("%1").arg(proximo, 4, 10, QLatin1Char('0'));
}

Destinatario DestinatarioAtual(const db::Recordset &rs)
{
    return DestinatarioNaLinha(rs, rs.absolutePosition());
}

Destinatario DestinatarioNaLinha(const db::Recordset &rs, int linha)
{
    auto v = [&](const char *campo) {
        const int c = rs.fieldIndex(QString::fromUtf8(campo));
        // A column the record set does not have gives an invalid value, which prints as empty
        // text.
        return c < 0 ? QVariant() : rs.valueAt(linha, c);
    };
    return {v("NOME"), v("AC"), v("ENDERECO"), v("BAIRRO"), v("CIDADE"), v("ESTADO"), v("CEP")};
}

QString Etiqueta(const Destinatario &d)
{
    const QString branco = QStringLiteral(" ");
    const QString cidadeEstado = d.cidade.toString() + QStringLiteral("  ") + d.estado.toString();
    // Each entry is one printed line, so adding or removing one shifts all later labels on the
    // paper. An empty field still takes its line for the same reason.
    const QString linhas[] = {
        branco,
        Tessar::DAC(d.nome),
        QStringLiteral("A/C.: ") + Tessar::DAC(d.ac),
        Tessar::DAC(d.endereco),
        Tessar::DAC(d.bairro),
        Tessar::DAC(cidadeEstado),
        Tessar::DAC(d.cep),
        branco,
        branco,
    };
    QString texto;
    for (const QString &l : linhas)
        texto += l + FimDeLinha;
    return texto;
}

QString Etiquetas(const db::Recordset &rs)
{
    QString texto;
    const int n = rs.recordCount();
    for (int linha = 0; linha < n; ++linha)
        if (!rs.isDeletedAt(linha)) texto += Etiqueta(DestinatarioNaLinha(rs, linha));
    return texto;
}

QString LinhaImprimir(const QString &pastaDados)
{
    return QStringLiteral("type ") + pastaDados + QStringLiteral("\\etiqueta.txt > prn") + FimDeLinha;
}

void ImprimeEtiquetas(const QString &pastaDados, const QString &texto)
{
    // The label file has to outlive this call: lp is started detached and may read it after the
    // return.
    const QString etiquetas = QDir(pastaDados).filePath(QStringLiteral("etiqueta.txt"));
    if (!os::writeWin1252File(etiquetas, texto))
        throw Tessar::ErroExecucao(75, QStringLiteral("Não foi possível gravar o arquivo ") + etiquetas);
    const QString lote = QDir(pastaDados).filePath(QStringLiteral("imprimir.bat"));
    if (!os::writeWin1252File(lote, LinhaImprimir(pastaDados)))
        throw Tessar::ErroExecucao(75, QStringLiteral("Não foi possível gravar o arquivo ") + lote);
    // The print command gets the file as an argument; no command interpreter reads the path.
    if (!os::startDetached(QStringLiteral("lp"), {QStringLiteral("-o"), QStringLiteral("raw"), etiquetas}))
        throw Tessar::ErroExecucao(53, QStringLiteral("Não foi possível iniciar a impressão das etiquetas (lp)."));
}

} // namespace mailing

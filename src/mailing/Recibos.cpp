/*
 * Holds the receipt rules as free functions without state of their own: numbering, the texts
 * derived from amount and month, the checks before a save and the report selection. Only
 * ProximoCodigoRecibo reads the database.
 */
#include "mailing/Recibos.h"

#include "platform/db/Database.h"
#include "shell/services/Extenso.h"
#include "shell/services/Rotinas.h"

namespace mailing
{

QString FormataCodigo(const QString &codigo)
{
    const double n = Tessar::Val(codigo);
    // The fraction is cut off and 3 is a minimum width: "7" becomes "007", while "1234" keeps its
    // four digits.
    return QStringLiteral("%1").arg(qint64(n), 3, 10, QLatin1Char('0'));
}

std::optional<QString> ProximoCodigoRecibo(db::Database &banco)
{
    const QVariant maior = banco.scalar(QStringLiteral("SELECT Max(CÓDIGO) FROM RECIBOS_AVULSO"));
    if (!maior.isValid() || maior.isNull()) return QStringLiteral("001");
    // "041" gives 42, returned as "042"; "999" gives 1000, which no longer fits, so there is no
    // code.
    const qint64 proximo = qint64(Tessar::Val(maior.toString())) + 1;
    if (proximo > 999) return std::nullopt;
    return QStringLiteral("%1").arg(proximo, 3, 10, QLatin1Char('0'));
}

Extensos PorExtenso(db::Currency valor, const QDate &data)
{
    const std::optional<QString> extenso = Tessar::Extenso(std::optional<db::Currency>(valor));
    return {extenso ? extenso->toUpper() : QString(), Tessar::MesExtenso(double(data.month()))};
}

std::optional<FalhaRecibo> ConfereRecibo(const Digitado &d)
{
    if (d.nome.trimmed().isEmpty()) return FalhaRecibo{FalhaRecibo::Nome, QStringLiteral("Digite para quem é o recibo!")};
    if (d.data.trimmed().isEmpty() || !Tessar::ConverteData(d.data))
        return FalhaRecibo{FalhaRecibo::Data, QStringLiteral("Informe uma data válida para o recibo!")};
    if (d.referente.trimmed().isEmpty())
        return FalhaRecibo{FalhaRecibo::Referente, QStringLiteral("Digite a referência do recebo!")};
    if (!db::Currency::fromText(d.valor))
        return FalhaRecibo{FalhaRecibo::Valor, QStringLiteral("Informe um valor válido para o recibo!")};
    if (d.assinante.trimmed().isEmpty())
        return FalhaRecibo{FalhaRecibo::Assinante, QStringLiteral("Informe quem irá assinar o recibo!")};
    // An empty result means that all five checks passed.
    return std::nullopt;
}

QString FormulaRecibo(const QString &codigo)
{
    // replace changes the string it is called on, hence the copy. The doubled apostrophes keep the
    // code inside its quotes.
    return QStringLiteral("{RECIBOS_AVULSO.CÓDIGO}='") + QString(codigo).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

} // namespace mailing

#pragma once

#include <QDate>
#include <QString>

#include <optional>

#include "platform/db/Currency.h"

namespace db
{
class Database;
}

// The rules of the stand-alone receipts register and its entry dialog, apart from their windows.
namespace mailing
{

// The code of the next receipt: the highest code of the table plus one, "000"-formatted ("001"
// for an empty table). None once the highest is "999": the code column holds three characters.
std::optional<QString> ProximoCodigoRecibo(db::Database &banco);
inline const QString MsgSemCodigoRecibo =
    QStringLiteral("Não há mais códigos livres para novos recibos: o último código possível, 999, já foi usado!");

// The derived columns written with every save: the amount in words in upper case (empty for an
// amount that has none) and the month's name.
struct Extensos {
    QString valor; // EXT_VALOR
    QString mes;   // EXT_MES
};
Extensos PorExtenso(db::Currency valor, const QDate &data);

// The boxes of the entry dialog as typed.
struct Digitado {
    QString nome;
    QString valor;
    QString data;
    QString assinante;
    QString referente;
};
// The first check of the save that fails, in the order of the save (not the tab order).
struct FalhaRecibo {
    enum Campo { Nome, Data, Referente, Valor, Assinante } campo;
    QString mensagem;
};
std::optional<FalhaRecibo> ConfereRecibo(const Digitado &d);

// The report's selection of one receipt by its code.
QString FormulaRecibo(const QString &codigo);

// A code "000"-formatted: a code read as a number, zero-padded to three digits.
QString FormataCodigo(const QString &codigo);

} // namespace mailing

#pragma once

#include <QString>

#include <optional>

namespace db
{
class Database;
}

// The CMC7 line at the foot of a cheque, as the reader types it: 34 characters.
namespace cheques
{

constexpr int TamanhoCMC7 = 34;

// The four fields the register takes from a reading; nothing else of the line is read and no
// check digit of it is verified.
struct LeituraCMC7 {
    QString banco;   // positions 2 to 4
    QString agencia; // positions 5 to 8
    QString cheque;  // positions 14 to 19
    QString conta;   // positions 25 to 32
};

// The fields of a reading; a shorter text gives what its characters reach.
LeituraCMC7 LeCMC7(const QString &linha);

// Whether the hand-over Tessar::LeituraCMC holds a reading after the dialog closed: neither the
// armed "\\" nor "CANC", but a text longer than 32 characters.
bool HaLeituraCMC(const QString &leitura);

// Whether the register offers the reader as its CPF/CNPJ box gets the focus: the switch is on,
// the reader was not cancelled for this cheque and the cheque number, account, branch and bank
// boxes are all empty.
bool OfereceLeitorCMC(bool cmc7Ligado, const QString &leitura, const QString &cheque, const QString &conta,
                      const QString &agencia, const QString &banco);

// The CPF/CNPJ and drawer of an earlier cheque of the same bank, branch and account.
struct SacadoAnterior {
    QString cpf;
    QString sacado;
    // A CPF has at most 14 characters with its punctuation; anything longer is a CNPJ.
    bool cnpj() const { return cpf.size() > 14; }
};

// The first cheque of CHEQUES_RECEBIDOS with that bank, branch and account (in no particular
// order, the values bound); nothing when there is none or its CPF is empty, in which case the
// user types the CPF/CNPJ.
std::optional<SacadoAnterior> BuscaSacadoAnterior(db::Database &banco, const LeituraCMC7 &leitura);

} // namespace cheques

#pragma once

#include "platform/db/Currency.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace useraccess
{
class ControleAcesso;
}

// The global module: the settings read once at start-up and kept for the whole run,
// the filter record and the search request that windows hand to one another.
// All of them live on the user-interface thread; no lock is needed.
namespace Tessar
{

// --- Settings in memory -------------------------------------------------------------

// The data folder, without a trailing separator; empty until start-up has run.
inline QString PastaDados;
// The database file "dados.mdb" in the data folder, whatever the case of its name there.
QString ArquivoDados();
// The folder handed to the user-access component when it is initialised.
inline QString PastaAcesso;
// Default clearing days (D+) of a new cheque or simulation.
inline std::int16_t DMais = 0;
// Open-cheque limit per CPF/CNPJ, from CONFIG.LIMITE.
inline db::Currency Limite;
// IOF rate in percent per day, from CONFIG.IOF.
inline db::Currency IOF;
// Use the CMC7 cheque-line reader, from CONFIG.CMC7.
inline bool CMC7 = false;
// Start-up only ever writes 2, 3 and "#,##0.00" here; holding them from the first moment
// lets a window opened before (or without) start-up show money correctly.
inline std::uint8_t CasasDecMoeda = 2;
inline std::uint8_t CasasDecQtde = 3;
inline QString FormatoMoeda = QStringLiteral("#,##0.00");
// The limit of the last client whose code the cheque register looked up; read by its limit
// warnings. It lives for the whole run, across saves and openings of the register.
inline db::Currency LimiteCliente;
// Name of the logged-on user; empty until the log-on.
inline QString NomeUsuario;

// The one instance of the user-access component, created by its first use and kept until
// the program ends.
useraccess::ControleAcesso &ObjAcesso();
// Puts another instance in its place (a test's, or a fresh one); null makes the next use
// create a new one.
void DefineObjAcesso(std::unique_ptr<useraccess::ControleAcesso> instancia);

// The CMC7 hand-over between the cheque register and the reader dialog.
inline const QString SemLeituraCMC = QStringLiteral("\\\\"); // two backslashes: no reading
inline const QString LeituraCancelada = QStringLiteral("CANC");
inline QString LeituraCMC;

// --- Filter record --------------------------------------------------------------------

// A date field holding this value sets no bound.
QDate DataNaoInformada(); // 01/01/1900

struct RegistroFiltro {
    bool Ativo = false;
    QDate Desde1 = DataNaoInformada();
    QDate Ate1 = DataNaoInformada();
    QDate Desde2 = DataNaoInformada();
    QDate Ate2 = DataNaoInformada();
    QDate Desde3 = DataNaoInformada();
    QDate Ate3 = DataNaoInformada();
    QString Texto1;
    QString Texto2;
    QString Texto3;
};

// Unset when the program starts; the filter dialogs reset it when they open.
inline RegistroFiltro Filtro;

// Which dialog last filled the record: the cheque filter and the movement filter share it, and the
// cheque register applies it only when the cheque filter confirmed it, so a movement type
// ("Crédito") never becomes a client code of the cheque list.
enum class OrigemFiltro {
    Nenhuma, // unset, or reset by a filter dialog that was then cancelled
    Cheques, // confirmed by frmFiltroCheques
    Fluxos,  // confirmed by frmFiltroFluxos
};
inline OrigemFiltro OrigemDoFiltro = OrigemFiltro::Nenhuma;
// Every date back to 01/01/1900, every text empty, Ativo false, no origin.
void LimpaFiltro();

// --- Search request -------------------------------------------------------------------

struct CampoBusca {
    QString Titulo;  // caption in the criterion list and the grid header
    QString Campo;   // column name in the statements and in the answer
    QString Tamanho; // width in characters, a whole number kept as text ("8", "50")
    bool Numerico = false;
    bool Moeda = false;
};

constexpr int MaxCamposBusca = 12;
// Entry k of a request (1 to 12) is CamposBusca[k - 1].
inline std::array<CampoBusca, MaxCamposBusca> CamposBusca;
inline std::int16_t NumCamposBusca = 0;
inline QString TabelaBusca; // table or saved query searched
inline QString BancoBusca;  // full path of the database file
// The answer of the search dialog: this value means nothing was chosen.
inline const QString NadaEscolhido = QStringLiteral("XXX");
inline QString RetornoBusca = QStringLiteral("XXX");
// All twelve entries back to empty texts and false flags.
void LimpaCamposBusca();

// --- Hand-over records of the holiday and receipt entry dialogs ------------------------

// The holiday being entered: the date as "dd/mm/yyyy" and the reason. The entry dialog leaves
// the marker in Data unless the user saved.
struct RegistroFeriado {
    QString Data;
    QString Motivo;
};
inline const QString FeriadoCancelado = QStringLiteral("\\\\"); // two backslashes
inline RegistroFeriado Feriado;

// The receipt being entered. Modo is "NOVO" or "ALTER" from the register, "CANCEL" from the
// dialog when nothing is to be written.
struct RegistroRecibo {
    QString Codigo;
    QString Modo;
    QString Referente;
    QString Nome;
    db::Currency Valor;
    QDate Data;
    QString Assinante;
};
inline RegistroRecibo Recibo;

} // namespace Tessar

#pragma once

#include <QList>
#include <QString>

// The schema upgrade run: brings "dados.mdb" of the data folder to the schema of Esquema,
// in place, by one fixed sequence of steps. What exists decides what is done: an empty file
// receives the whole schema, an older one is completed, a current one stays unchanged.
namespace AtzMDB_Vardo
{

struct Passo {
    enum class Tipo { Tabela, Campo, VazioPermitido, Indice, CriaSQL, AlteraSQL };
    Tipo tipo = Tipo::Tabela;
    QString nome;   // table, or saved query
    QString coluna; // column; for a table its first column's definition
    QString tipoColuna;
    QString indice;
    bool unico = false;
    QString sql;
    bool semConexaoPropria = false; // runs after the run's own connection is closed
};

// The 212 steps, in order.
const QList<Passo> &Passos();

// Runs the steps on Tessar::PastaDados + "dados.mdb". The schema-editing steps never fail
// (they log to "err.log"); a failure of the run's own connection or of a zero-length
// setting ends the run with its db::EngineError, what was done before staying done.
void AtualizaEstrutura();

} // namespace AtzMDB_Vardo

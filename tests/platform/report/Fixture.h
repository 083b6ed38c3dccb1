#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// A small "dados.mdb" in a folder, with the tables the report tests select from:
//   CHEQUES_RECEBIDOS  5 cheques (codes 1-5), CLIENTES 4 clients,
//   CONTAS_TIPOS 2 accounts, CONTAS_FLUXO 6 movements, MALADIRETA 4, RECIBOS_AVULSO 2,
//   RELATORIOS with the message "Período de maio".
// Returns the database file's path.
QString makeFixtureDatabase(const QString &folder);

// The same tables, empty but for the given number of movements of account "001" (for the bench-like test).
QString makeMovementsDatabase(const QString &folder, int movements);

// Report files the engine must refuse, by what is wrong with them.
QList<std::pair<QByteArray, QByteArray>> badReportSamples();
// A client card and a sheet of mailing labels.
QByteArray cardSample();
QByteArray labelsSample();

#pragma once

#include <QList>
#include <QString>

// The one definition of "dados.mdb": its ten tables with every column in order, the six
// indexes and the three saved queries. The upgrade run builds the file from it; nothing
// else in the program creates or alters a table, a column, an index or a saved query.
namespace data
{

// Whether a text or memo column accepts the empty text.
enum class Vazio {
    NaoSeAplica, // not a text column
    Aceita,      // the upgrade sets AllowZeroLength to True
    Recusa,      // left as the engine creates it: the empty text is refused, Null accepted
};

struct Coluna {
    QString nome;
    QString tipo; // the type text handed to the engine's DDL unchanged: "TEXT (8)", "CURRENCY"
    Vazio vazio = Vazio::NaoSeAplica;
    // A code of digits only, never a letter (a client's eight, an account's three): compared as stored.
    bool codigo = false;
};

struct Indice {
    QString nome; // index names are per table: IDXCODIGO exists three times
    QString coluna;
    bool unico = false;
};

struct Tabela {
    QString nome;
    QList<Coluna> colunas; // the first is the one the table is created with
    QList<Indice> indices;

    // The first column's definition given to CREATE TABLE: "CODIGO LONG".
    QString definicaoInicial() const;
    const Coluna *coluna(const QString &nome) const;
};

struct Consulta {
    QString nome;
    QString sql; // exactly as saved, final ";" included
};

// In the order the upgrade builds them.
const QList<Tabela> &tabelas();
const QList<Consulta> &consultas();
const Tabela &tabela(const QString &nome); // a name of the definition; anything else is a program fault

// Tells the database layer which columns hold codes, before the program reads its files.
void DeclaraCodigos();

} // namespace data

/*
 * Copies the company's details from "empresa.ini" into USER.MDB and into the global Empresa. The
 * ini file is the source: GravaEmpresa replaces the stored row at each call, so a change made
 * directly in USUÁRIO does not last. CriaUserMDB prepares the file, table and columns that
 * GravaEmpresa relies on, so it must have run at least once for a data folder. The paths are built
 * from Tessar::PastaDados, which has to be set first.
 */
#include "Reconhecendo_User.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "platform/db/Database.h"
#include "platform/os/Os.h"
#include "shell/services/Tessar.h"
#include "data/AtzMdb.h"

namespace Reconhecendo_User
{

// Blank until GravaEmpresa has run; it replaces the whole record, so fields the ini file leaves
// out do not keep old values.
RegistroEmpresa Empresa;

namespace
{

const QString kArquivo = QStringLiteral("USER.MDB");

QString caminhoUserMdb()
{
    return os::pathNoCase(Tessar::PastaDados, kArquivo);
}

} // namespace

DadosEmpresa LeDadosEmpresa(const QString &pastaDados)
{
    const QString path = os::pathNoCase(pastaDados, QStringLiteral("empresa.ini"));
    // Noted before the settings object is used, because the first values written to it bring the
    // file into being.
    const bool existia = QFileInfo::exists(path);
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Empresa"));
    DadosEmpresa d;
    // Pairs each key with the member it fills, so one loop serves both reading and writing the
    // blank file. A new text detail needs a line here.
    const struct {
        const char *key;
        QString DadosEmpresa::*field;
    } campos[] = {{"Nome", &DadosEmpresa::Nome},         {"CNPJ", &DadosEmpresa::CNPJ},
                  {"Endereco", &DadosEmpresa::Endereco}, {"Bairro", &DadosEmpresa::Bairro},
                  {"Cidade", &DadosEmpresa::Cidade},     {"Estado", &DadosEmpresa::Estado},
                  {"CEP", &DadosEmpresa::CEP},           {"Telefone", &DadosEmpresa::Telefone},
                  {"Linha1", &DadosEmpresa::Linha1},     {"Linha2", &DadosEmpresa::Linha2}};
    for (const auto &c : campos) {
        const QString key = QString::fromLatin1(c.key);
        d.*(c.field) = ini.value(key).toString();
        // Keys are written only when the file was missing; an existing file that lacks a key is
        // left as it is and the field stays empty.
        if (!existia) ini.setValue(key, QString());
    }
    const QString logo = ini.value(QStringLiteral("Logo")).toString();
    if (!existia) ini.setValue(QStringLiteral("Logo"), QString());
    if (!logo.isEmpty()) {
        // A relative name is taken from the data folder. If the picture cannot be opened, Logo
        // stays empty and GravaEmpresa stores Null.
        QFile f(QFileInfo(logo).isAbsolute() ? logo : pastaDados + QLatin1Char('/') + logo);
        if (f.open(QIODevice::ReadOnly)) d.Logo = f.readAll();
    }
    return d;
}

void CriaUserMDB()
{
    const QString path = caminhoUserMdb();
    // The file and the table are created only when absent, so existing data survives another run.
    if (!QFileInfo::exists(path)) db::Database::create(path);
    const QString tabela = QStringLiteral("USUÁRIO");
    if (!AtzMdb::ExisteTabela(path, tabela, QString()))
        AtzMdb::CriaTabela(path, tabela, QStringLiteral("USU_NOME TEXT(50)"), QString());
    const struct {
        const char *nome;
        const char *tipo;
    } colunas[] = {{"USU_NOME", "TEXT(50)"},   {"USU_CNPJ", "TEXT(50)"},   {"USU_ENDEREÇO", "TEXT(50)"},
                   {"USU_BAIRRO", "TEXT(50)"}, {"USU_CIDADE", "TEXT(50)"}, {"USU_TELEFONE", "TEXT(50)"},
                   {"USU_LINHA1", "TEXT(80)"}, {"USU_LINHA2", "TEXT(80)"}, {"LOGO", "BINARY"},
                   {"USU_ID", "LONG"}};
    // USU_NOME is listed although the new table already has it, so CriaCampo must accept a column
    // that exists. The names are decoded as UTF-8 because of the Ç in USU_ENDEREÇO.
    for (const auto &c : colunas)
        AtzMdb::CriaCampo(path, tabela, QString::fromUtf8(c.nome), QString::fromLatin1(c.tipo), QString());
    AtzMdb::TudoMaiusculo(path, QString());
}

void GravaEmpresa()
{
    const DadosEmpresa d = LeDadosEmpresa(Tessar::PastaDados);
    // The columns refuse the empty text, so a detail left blank is stored as Null.
    auto nz = [](const QString &v) { return v.isEmpty() ? QVariant() : QVariant(v); };
    db::Database base = db::Database::open(caminhoUserMdb());
    // Delete and insert share one transaction, so a failed insert does not leave the table without
    // its row.
    db::inTransaction(base, [&] {
        base.execute(QStringLiteral("DELETE * FROM USUÁRIO"));
        base.execute(
            QStringLiteral("INSERT INTO USUÁRIO (USU_NOME, USU_CNPJ, USU_ENDEREÇO, USU_BAIRRO, USU_CIDADE, "
                           "USU_TELEFONE, USU_LINHA1, USU_LINHA2, USU_ID, LOGO) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
            {nz(d.Nome), nz(d.CNPJ), nz(d.Endereco), nz(d.Bairro), nz(d.Cidade), nz(d.Telefone), nz(d.Linha1),
             nz(d.Linha2), d.Logo.isEmpty() ? QVariant() : QVariant(d.Logo)});
    });
    // The copy in memory changes only after the transaction has succeeded, so an exception there
    // leaves the previous values.
    Empresa = RegistroEmpresa{};
    Empresa.Id = 0;
    Empresa.Nome = d.Nome;
    Empresa.CNPJ = d.CNPJ;
    Empresa.Endereco = d.Endereco;
    // State and postal code reach the program only through this text, as USUÁRIO has no columns
    // for them. The separators are added even when a part is blank.
    Empresa.Cidade = d.Cidade + QStringLiteral(" - ") + d.Estado + QStringLiteral(" - CEP ") + d.CEP;
    Empresa.Telefone = d.Telefone;
}

} // namespace Reconhecendo_User

#pragma once

#include <QByteArray>
#include <QString>

// The company record: the single row of USUÁRIO in "USER.MDB" and its copy in memory.
namespace Reconhecendo_User
{

struct DadosEmpresa {
    QString Nome;
    QString CNPJ;
    QString Endereco;
    QString Bairro;
    QString Cidade;
    QString Estado;
    QString CEP;
    QString Telefone;
    QString Linha1;
    QString Linha2;
    QByteArray Logo; // the picture file's bytes, as stored in LOGO
};

struct RegistroEmpresa {
    QString Nome;
    QString CNPJ;
    QString Endereco;
    QString Cidade; // "city - UF - CEP 00000-000"
    QString Telefone;
    qint32 Id = 0;
};

extern RegistroEmpresa Empresa;

// The company's details come from "empresa.ini" in the data folder, which the administrator edits;
// a missing file is written with empty fields so there is something to edit.
DadosEmpresa LeDadosEmpresa(const QString &pastaDados);

void CriaUserMDB();
void GravaEmpresa();

} // namespace Reconhecendo_User

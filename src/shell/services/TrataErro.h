#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

namespace Tessar
{

// A failure of the program's own with the number and description the error log records
// (conversion errors, a short configuration file, ...).
class ErroExecucao : public std::runtime_error
{
  public:
    ErroExecucao(int numero, const QString &descricao);
    int numero() const { return m_numero; }
    QString descricao() const { return m_descricao; }

  private:
    int m_numero;
    QString m_descricao;
};

// The number and description of any error, as the error log shows them.
int NumeroErro(const std::exception &erro);
QString DescricaoErro(const std::exception &erro);

// The central error reporter: -1 means the program must end now; 0 the error was dealt with;
// any other answer lets the program go on as 0 does.
int TrataErro(const QString &contexto, const std::exception &erro);

// Installs TrataErro as the reporter behind ui::trap.
void InstalaTrataErro();

} // namespace Tessar

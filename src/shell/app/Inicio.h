#pragma once

#include <QString>
#include <QStringList>

#include "platform/backup/CopiaSeguranca.h"

class frmPrincipal;

// Start-up, first activation and shut-down of the main window, and the calls its menus make
// to the external components.
namespace app
{

// The fields of a "cpm.ini"-style file: a field ends at a comma or a line end, and quotes around
// it are not part of it. Asking for more fields than the file has fails as reading past its end.
class LeitorCampos
{
  public:
    explicit LeitorCampos(const QString &path);
    QString proximo(); // throws Tessar::ErroExecucao 62 past the end

  private:
    QStringList m_campos;
    int m_pos = 0;
};

// Load steps 1 to 11; false when a step ended it early (the error was reported).
bool carrega(frmPrincipal &janela);
void primeiraAtivacao(frmPrincipal &janela);
// The exit question and the log-off; true lets the window close.
bool finaliza();

// The splash's work: the upgrade when the marker asks for it, the configuration row, the settings.
void trabalhoSplash();

bool iniciaCalculadora();
void alteraDataSistema();
bool administrador();
void gerenciaUsuarios();
void acessoNegado(const QString &mensagem);
void alteraSenha();
// Backup or restore of the data folder; true when a restore replaced its files and the program
// must end (the user has been told, and nothing holds a replaced file any more).
bool copiaSeguranca(bool restaura);
// What a restore checks in the archive's databases before it swaps them in.
backup::Exigencias exigenciasDaCopia();
void comoObterSuporte();
void sobreEmpresa();
void atualizaEReorganiza();

// The version as the caption shows it: 3.0.6 gives "3.06".
QString versaoTitulo(const QString &versao);

} // namespace app

#pragma once

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <functional>

#include "Modal.h"
#include "RegistroErros.h"
#include "TempFolder.h"
#include "platform/db/Database.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Trap.h"
#include "shell/services/Tessar.h"

// A data folder set as the program's with a "dados.mdb" holding the columns the dialogs read;
// message boxes answered in advance and every trapped error recorded.
class DadosDialogos : public TempFolder, public RegistroErros
{
  public:
    DadosDialogos() : RegistroErros(SoContexto)
    {
        Tessar::PastaDados = path();
        banco = db::Database::create(file(QStringLiteral("dados.mdb")));
        banco.execute(QStringLiteral("CREATE TABLE CONTAS_TIPOS (CODIGO TEXT (3), NOME TEXT (50))"));
        banco.execute(
            QStringLiteral("CREATE TABLE CLIENTES (CODIGO TEXT (8), CPF TEXT (20), NOME TEXT (150))"));
        banco.execute(QStringLiteral("CREATE TABLE CHEQUES_RECEBIDOS (CODIGO LONG, SACADO TEXT (50), "
                                     "BANCO TEXT (15), AGENCIA TEXT (15), CONTA TEXT (15), CHEQUE TEXT (15), "
                                     "CPF TEXT (18))"));
        for (const char *c : {"SACADO", "BANCO", "AGENCIA", "CONTA", "CHEQUE", "CPF"})
            banco.setAllowZeroLength(QStringLiteral("CHEQUES_RECEBIDOS"), QString::fromLatin1(c), true);
        ui::queueAnswers({});
        ui::clearShownMessages();
    }
    ~DadosDialogos()
    {
        ui::stopAnswering();
        banco.close();
        Tessar::PastaDados.clear();
    }

    db::Database banco;
};

#pragma once

#include "platform/widgets/Janela.h"

class QLineEdit;
class QPushButton;

namespace ui
{
class MaskedEdit;
}

// "Cadastro de Feriado": the date and reason of one holiday for the holiday table. It reads and
// answers through Tessar::Feriado; the date stays Tessar::FeriadoCancelado unless the user saves.
class frmTabelaInserir : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmTabelaInserir(QWidget *parent = nullptr);

  public slots:
    void Command1_Click();
    void Command2_Click();

  protected:
    void carrega() override;

  private:
    bool Form_KeyDown(QKeyEvent *tecla);
    void txtCodigo_LostFocus();
    void txtNome_LostFocus();

    ui::MaskedEdit *m_txtCodigo;
    QLineEdit *m_txtNome;
    QPushButton *m_Command1;
    QPushButton *m_Command2;
};

#pragma once

#include "platform/widgets/Janela.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ui
{
class MaskedEdit;
}

// "Impressão de Recibos Avulsos": the data of one receipt for the receipts register, read from and
// handed back through Tessar::Recibo; its Modo becomes "CANCEL" when nothing is to be written.
class frmRecibos : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmRecibos(QWidget *parent = nullptr);

  public slots:
    void cmdOk_Click();
    void cmdCancelar_Click();

  protected:
    void carrega() override;
    void fecha() override; // the close box: cancelled, without the question

  private:
    QLineEdit *m_txtcodigo;
    QLineEdit *m_txtrecebemosde;
    QLineEdit *m_txtValor;
    ui::MaskedEdit *m_txtData;
    QLineEdit *m_txtassinante;
    QPlainTextEdit *m_txtreferente;
    QPushButton *m_cmdOk;
    QPushButton *m_cmdCancelar;
};

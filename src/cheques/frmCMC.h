#pragma once

#include "platform/widgets/Janela.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Leitura de Código de Barras": waits for the CMC7 reader to type the cheque's line into its box.
// Esc presses "&Cancelar". Shown modally by the cheque register; takes nothing and leaves its result in Tessar::LeituraCMC:
// the 34 characters read ("&Ok"), "CANC" ("&Cancelar" or Esc) or "\\" (the close box).
class frmCMC : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmCMC(QWidget *parent = nullptr);

  private slots:
    void cmdOk_Click();
    void cmdFechar_Click();

  protected:
    void carrega() override;

  private:
    QLabel *m_label1;
    QLineEdit *m_txtCMC;
    QPushButton *m_cmdFechar;
    QPushButton *m_cmdOk;
};

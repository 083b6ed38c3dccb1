#pragma once

#include <QString>

#include "platform/widgets/Janela.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// "Escolher Conta de Destino": the account that receives a settlement credit. The caller sets
// StrDescricao, shows the dialog modally and reads Conta afterwards; nothing is written to the
// database here. Every show reads the accounts again and starts with Conta empty.
class frmEscolhaConta : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmEscolhaConta(QWidget *parent = nullptr);

    // Set by the caller before the show: the explanation shown above the list when not blank.
    QString StrDescricao;
    // Read by the caller after the show: the chosen account's three-digit code, or "" for none.
    QString Conta;

  private slots:
    void leContas();
    void cmdOk_Click();
    void cmdFechar_Click();

  protected:
    void Form_Activate() override;

  private:
    QGroupBox *m_frame;
    QLabel *m_label2;
    QLabel *m_label1;
    QComboBox *m_cboConta;
    QPushButton *m_cmdFechar;
    QPushButton *m_cmdOk;
};

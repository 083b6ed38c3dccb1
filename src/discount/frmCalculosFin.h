#pragma once

#include <QAbstractButton>

#include "platform/widgets/Janela.h"

class QLineEdit;
class QPushButton;

// "Cálculo de Financiamentos": the equal instalment of a financing from the net value, the monthly
// rate, D+ and the number of instalments. It keeps no data; every opening starts from its defaults.
class frmCalculosFin : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmCalculosFin(QWidget *parent = nullptr);

  public slots:
    void cmdCalcular_Click();

  private:
    void carrega() override;

    QLineEdit *m_txtLiquido = nullptr;
    QLineEdit *m_txtTaxa = nullptr;
    QLineEdit *m_txtDM = nullptr;
    QLineEdit *m_txtParcelas = nullptr;
    QLineEdit *m_txtPrestacoes = nullptr;
    QPushButton *m_cmdCalcular = nullptr;
    QPushButton *m_cmdFechar = nullptr;
};

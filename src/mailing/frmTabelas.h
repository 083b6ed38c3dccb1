#pragma once

#include "mailing/JanelaLista.h"

// "Tabela de Feriados": the holidays that move due dates, listed in their stored order; new ones
// and changes go through the entry dialog frmTabelaInserir and Tessar::Feriado.
class frmTabelas : public mailing::JanelaLista
{
    Q_OBJECT
  public:
    explicit frmTabelas(QWidget *parent = nullptr);

  public slots:
    void cmdNovo_Click();
    void cmdAlterar_Click();
    void cmdExcluir_Click();
    void cmdLista_Click();
    void cmdFechar_Click();
    void txtLoc_Change();

  private:
    void carrega() override;
    bool Form_KeyDown(QKeyEvent *tecla);
    void AtzGrid();
    // The entry dialog over Tessar::Feriado; true when the user saved.
    bool editaNoDialogo();
    // Writes Tessar::Feriado into the new or edited row.
    void gravaLinha();
};

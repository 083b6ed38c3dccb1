#pragma once

#include "mailing/JanelaLista.h"

// "Arquivo de Recibos Avulsos": receipts that belong to no cheque, listed in their stored order;
// new ones and changes go through the entry dialog frmRecibos and Tessar::Recibo, and every save
// writes the amount and the month in words beside them.
class frmRecibosAvulso : public mailing::JanelaLista
{
    Q_OBJECT
  public:
    explicit frmRecibosAvulso(QWidget *parent = nullptr);

  public slots:
    void cmdNovo_Click();
    void cmdAlterar_Click();
    void cmdExcluir_Click();
    void cmdLista_Click();
    void cmdFechar_Click();
    void txtLoc_Change();

  private:
    void carrega() override;
    void AtzGrid();
    // The check before altering, deleting or printing: false after its message.
    bool guarda();
    // Shows the entry dialog over Tessar::Recibo; true unless it was cancelled.
    bool editaNoDialogo();
    // Writes Tessar::Recibo into the new or edited row and saves it.
    void gravaLinha(bool novo);
    void releLista();
};

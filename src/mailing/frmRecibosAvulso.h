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
    void cmdFechar_Click() override; // traps, unlike the holiday table's

  private:
    void AtzGrid() override;
    // The check before altering, deleting or printing: false after its message.
    bool guarda(Acao acao) override;
    bool preparaNovo() override;
    void preparaAlteracao() override;
    bool editaNoDialogo() override;
    // The row of the receipt's code, which may be gone meanwhile.
    bool achaAlterada() override;
    void escreveCampos(bool novo) override;
    QString perguntaExclusao() const override;
    void aposExclusao(int posicao) override;
    std::optional<mailing::Criterio> criterioBusca(const QString &digitado) const override;
    QString formulaRelatorio() const override;
};

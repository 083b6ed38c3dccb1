#pragma once

#include "mailing/JanelaLista.h"

// "Tabela de Feriados": the holidays that move due dates, listed in their stored order; new ones
// and changes go through the entry dialog frmTabelaInserir and Tessar::Feriado.
class frmTabelas : public mailing::JanelaLista
{
    Q_OBJECT
  public:
    explicit frmTabelas(QWidget *parent = nullptr);

  private:
    void carrega() override;
    bool Form_KeyDown(QKeyEvent *tecla);
    void AtzGrid() override;
    bool guarda(Acao acao) override;
    bool preparaNovo() override;
    void preparaAlteracao() override;
    bool editaNoDialogo() override;
    void escreveCampos(bool novo) override;
    QString perguntaExclusao() const override;
    void aposExclusao(int posicao) override;
    std::optional<mailing::Criterio> criterioBusca(const QString &digitado) const override;
};

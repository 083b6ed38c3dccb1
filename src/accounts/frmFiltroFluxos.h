#pragma once

#include <QAbstractButton>

#include "platform/widgets/Janela.h"

class QComboBox;
class QPushButton;

namespace ui
{
class MaskedEdit;
}

// "Filtragem de Movimento": the criteria of the movements list and of the statement. Its only
// result is the shared record Tessar::Filtro, which it resets when it opens and fills at
// "&Confirmar", marking it as the movement filter's (Tessar::OrigemFiltro::Fluxos) so that the
// cheque register never takes these criteria as its own.
class frmFiltroFluxos : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmFiltroFluxos(QWidget *parent = nullptr);

  private slots:
    void cmdOk_Click();
    void cmdCancelar_Click();

  private:
    void carrega() override;
    // Empty or a date (rewritten as dd/mm/yyyy): true. Otherwise "Data inválida !" and the focus
    // back in the box.
    bool AjustaData(ui::MaskedEdit *caixa);
    void DataPerdeFoco(ui::MaskedEdit *caixa, const QString &rotina);

    ui::MaskedEdit *m_txtDesde;
    ui::MaskedEdit *m_txtAte;
    QComboBox *m_cboTipo;
    QComboBox *m_cboConcilia;
    QPushButton *m_cmdCancelar;
    QPushButton *m_cmdOk;
};

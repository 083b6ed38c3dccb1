#pragma once

#include "platform/widgets/Janela.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui
{
class MaskedEdit;
}

// "Filtragem de Cheques": the criteria of the cheque register's list. Shown modally by the
// register's "&Filtrar"; takes nothing. Its only result is the shared record Tessar::Filtro, which
// it resets when it opens and fills at "&Confirmar" (marking it Tessar::OrigemFiltro::Cheques);
// "[ESC]  &Cancelar" and the close box leave it reset, so the register's filter goes off.
// The client search shows the quick-search dialog through busca::Abre().
class frmFiltroCheques : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmFiltroCheques(QWidget *parent = nullptr);

  private slots:
    void txtDesde_LostFocus();
    void txtAte_LostFocus();
    void txtDesdeD_LostFocus();
    void txtAteD_LostFocus();
    void txtCliente_LostFocus();
    void cmdBuscarCliente_Click();
    void txtSacado_LostFocus();
    void optCPF_Click();
    void optCNPJ_Click();
    void cmdOk_Click();
    void cmdCancelar_Click();

  protected:
    void carrega() override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    // A date box's focus-loss handling: true when the box is empty or holds a date (then rewritten
    // as dd/mm/yyyy); otherwise the date check's message has been shown and the box has the focus.
    bool AjustaData(ui::MaskedEdit *caixa);
    void DataPerdeFoco(ui::MaskedEdit *caixa, const QString &rotina);
    // The client code zero-padded and its name looked up, as when the code box loses the focus.
    void MostraCliente();

    ui::MaskedEdit *m_txtDesde;
    ui::MaskedEdit *m_txtAte;
    ui::MaskedEdit *m_txtDesdeD;
    ui::MaskedEdit *m_txtAteD;
    QLineEdit *m_txtCliente;
    QPushButton *m_cmdBuscarCliente;
    QLineEdit *m_txtNome;
    QLineEdit *m_txtSacado;
    QRadioButton *m_optCPF;
    QRadioButton *m_optCNPJ;
    ui::MaskedEdit *m_txtCPF;
    QPushButton *m_cmdCancelar;
    QPushButton *m_cmdOk;
};

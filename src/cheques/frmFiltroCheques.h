#pragma once

#include <QDialog>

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
// The client search shows the quick-search dialog through cheques::AbreBusca().
class frmFiltroCheques : public QDialog
{
    Q_OBJECT
  public:
    explicit frmFiltroCheques(QWidget *parent = nullptr);

    ui::MaskedEdit *txtDesde() const { return m_txtDesde; }
    ui::MaskedEdit *txtAte() const { return m_txtAte; }
    ui::MaskedEdit *txtDesdeD() const { return m_txtDesdeD; }
    ui::MaskedEdit *txtAteD() const { return m_txtAteD; }
    QLineEdit *txtCliente() const { return m_txtCliente; }
    QPushButton *cmdBuscarCliente() const { return m_cmdBuscarCliente; }
    QLineEdit *txtNome() const { return m_txtNome; }
    QLineEdit *txtSacado() const { return m_txtSacado; }
    QRadioButton *optCPF() const { return m_optCPF; }
    QRadioButton *optCNPJ() const { return m_optCNPJ; }
    ui::MaskedEdit *txtCPF() const { return m_txtCPF; }
    QPushButton *cmdOk() const { return m_cmdOk; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }

  private slots:
    void Form_Load();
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
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // A date box's focus-loss handling: true when the box is empty or holds a date (then rewritten
    // as dd/mm/yyyy); otherwise the date check's message has been shown and the box has the focus.
    bool AjustaData(ui::MaskedEdit *caixa);
    void DataPerdeFoco(ui::MaskedEdit *caixa, const char *rotina);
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
    bool m_corrigindoData = false; // a date box is taking the focus back for correction
};

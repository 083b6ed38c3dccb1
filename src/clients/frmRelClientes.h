#pragma once

#include "platform/db/Database.h"
#include "platform/report/ReportControl.h"
#include "platform/widgets/Janela.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Relatório de Clientes": prints the mailing labels, the complete card or the short list of the
// clients in a range of codes, in code or name order. It stays open after each report.
class frmRelClientes : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmRelClientes(QWidget *parent = nullptr);
    ~frmRelClientes() override;

  public slots:
    void txtIni_LostFocus();
    void txtFim_LostFocus();
    void cmdbuscaini_Click();
    void cmdbuscafim_Click();
    void cmdOk_Click();
    void cmdFechar_Click();

  private:
    void carrega() override;
    // The look-up of a code box: the code formatted, the name beside it.
    void procura(QLineEdit *codigo, QLineEdit *nome);
    void busca(QLineEdit *codigo, QLineEdit *nome);

    db::Database m_banco;
    report::ReportControl m_rptRel;
    QLineEdit *m_txtini = nullptr;
    QLineEdit *m_txtNomeIni = nullptr;
    QLineEdit *m_txtfim = nullptr;
    QLineEdit *m_txtNomeFim = nullptr;
    QPushButton *m_cmdbuscaini = nullptr;
    QPushButton *m_cmdbuscafim = nullptr;
    QRadioButton *m_optAlfabetico = nullptr;
    QRadioButton *m_optNumerico = nullptr;
    QComboBox *m_cboRel = nullptr;
    QPushButton *m_cmdFechar = nullptr;
    QPushButton *m_cmdOk = nullptr;
};

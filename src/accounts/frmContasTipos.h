#pragma once

#include <QString>

#include <memory>

#include "platform/db/Database.h"
#include <QAbstractButton>

#include "platform/widgets/Janela.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace db
{
class Recordset;
}
namespace ui
{
class MaskedEdit;
class Navegador;
}

// "Tipos de Contas de Movimentação Financeira": the accounts, one at a time under a record
// navigator, with the number of their movements, their credits, debits and balance. Deleting an
// account deletes its movements with it, settlement credits of the cheque register included.
class frmContasTipos : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmContasTipos(QWidget *parent = nullptr);
    ~frmContasTipos() override;

  private slots:
    void cmdNovo_Click();
    void cmdAlterar_Click();
    void cmdExcluir_Click();
    void cmdBuscar_Click();
    void cmdFechar_Click();
    void Option1_Click();
    void Option2_Click();

  protected:
    void Form_Activate() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool gravaEdicao() override;
    void abandonaEdicao() override;
    void fecha() override;

  private:
    void carrega() override;
    // The reposition of Data1: the boxes show the current row, the totals follow it.
    void Data1_Reposition();
    void Totais();
    void Reordena(const QString &sql);
    // The save of "&Gravar" in either entry mode; true when the row was stored.
    bool Grava();
    void aplicaModo(ui::Modo modo) override;

    db::Database m_banco;
    std::unique_ptr<db::Recordset> m_Data1;
    QString m_sql; // Data1's statement: the chosen order

    ui::MaskedEdit *m_txtCodigo;
    QLineEdit *m_txtNome;
    QComboBox *m_cboConta;
    ui::MaskedEdit *m_txtBanco;
    QLineEdit *m_txtAgencia;
    QLineEdit *m_txtConta;
    QLineEdit *m_txtNomeBanco;
    QLineEdit *m_txtNomeAgencia;
    QPlainTextEdit *m_txtAnotacoes;
    QLineEdit *m_txtLancamentos;
    QLineEdit *m_txtCreditos;
    QLineEdit *m_txtDebitos;
    QLineEdit *m_txtSaldo;
    QRadioButton *m_Option1;
    QRadioButton *m_Option2;
    QGroupBox *m_frCampos;
    QGroupBox *m_frOrdem;
    ui::Navegador *m_navegador;
    QPushButton *m_cmdNovo;
    QPushButton *m_cmdAlterar;
    QPushButton *m_cmdExcluir;
    QPushButton *m_cmdBuscar;
    QPushButton *m_cmdFechar;
};

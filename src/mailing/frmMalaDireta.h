#pragma once

#include <memory>

#include "platform/db/Database.h"
#include "platform/report/ReportControl.h"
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

// "Arquivo de Mala Direta": the addressees of the mailings, one at a time under a record
// navigator, ordered by code or name, narrowed to one classification by frmFiltroMala, printed as
// the report mal001 or as plain-text labels.
class frmMalaDireta : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmMalaDireta(QWidget *parent = nullptr);
    ~frmMalaDireta() override;

    // Refills the classification box's list with the classifications in use.
    void PreencherClassificacao();

  public slots:
    void cmdNovo_Click();
    void cmdAlterar_Click();
    void cmdExcluir_Click();
    void cmdBuscar_Click();
    void cmdFiltro_Click();
    void cmdRelatorio_Click();
    void chameleonButton1_Click();
    void chameleonButton2_Click();
    void cmdFechar_Click();
    void Option1_Click();
    void Option2_Click();

  protected:
    void carrega() override;
    void Form_Activate() override;
    void fecha() override; // the close box during an entry drops the pending row first

  private:
    bool Form_KeyDown(QKeyEvent *tecla);
    void cboclassif_LostFocus();
    // The record source changed: reopened on its first row.
    void mudaFonte(const QString &fonte);
    // The boxes show the current row (empty at either end), or take it back into the row.
    void mostraRegistro();
    void gravaCaixas();
    // Stores the entry and returns to browsing, the focus on the given button.
    void gravaEntrada(QWidget *foco);
    void limpaCaixas();
    // Asks the question and prints the labels' text that texto() makes, when there is a row.
    void imprimeEtiquetas(const QString &pergunta, const std::function<QString()> &texto);
    bool haRegistro() const;
    // Browsing, or an entry of a new row or changes: what is enabled and editable.
    void aplicaModo(ui::Modo modo) override;

    QGroupBox *m_Frame1;
    QLineEdit *m_txtcodigo;
    QLineEdit *m_txtNome;
    QComboBox *m_cboclassif;
    QLineEdit *m_txtendereco;
    QLineEdit *m_txtbairro;
    QLineEdit *m_txtcidade;
    QLineEdit *m_txtestado;
    ui::MaskedEdit *m_txtcep;
    QLineEdit *m_txtAc;
    QPlainTextEdit *m_Text1;
    QGroupBox *m_Frame2;
    QRadioButton *m_Option1;
    QRadioButton *m_Option2;
    ui::Navegador *m_navegador;
    QPushButton *m_cmdNovo;
    QPushButton *m_cmdAlterar;
    QPushButton *m_cmdExcluir;
    QPushButton *m_cmdBuscar;
    QPushButton *m_cmdFiltro;
    QPushButton *m_cmdrelatorio;
    QPushButton *m_chameleonButton1;
    QPushButton *m_chameleonButton2;
    QPushButton *m_cmdFechar;

    db::Database m_banco;
    std::unique_ptr<db::Recordset> m_Data1;
    report::ReportControl m_rpt;
};

#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "platform/db/Database.h"
#include "platform/report/ReportControl.h"
#include "platform/widgets/Janela.h"
#include "clients/Clientes.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace db
{
class Recordset;
}

namespace ui
{
class MaskedEdit;
class Navegador;
} // namespace ui

// "Arquivo de Clientes": one client at a time under a record navigator, in code or name order,
// with an entry mode for a new client or changes to the current one, the client's photograph,
// the client card, the sum of the client's cheques and the client reports.
class frmClientes : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmClientes(QWidget *parent = nullptr);
    ~frmClientes() override;

    // What the photograph picker uses: the path the photograph box held when it was opened,
    // the box itself (setting its text reloads the picture) and the status rule.
    QString Caminho;
    QLineEdit *txtfoto() const { return m_txtfoto; }
    void StatusFoto();

  public slots:
    void cmdNovo_Click();
    void cmdAlterar_Click();
    void cmdExcluir_Click();
    void cmdBuscar_Click();
    void cmdFicha_Click();
    void cmdRelatorio_Click();
    void cmdCheques_Click();
    void cmdFechar_Click();
    void cmdInserirDataHora_Click();
    void Option1_Click();
    void Option2_Click();
    void cmdfoto_Click();

  protected:
    bool gravaEdicao() override;
    void abandonaEdicao() override;
    bool focusNextPrevChild(bool next) override;

  private:
    void carrega() override;
    void montaDados(QWidget *aba);
    void montaAdicionais(QWidget *aba);
    void montaFoto(QWidget *pai);
    void aplicaModo(ui::Modo modo) override;
    // The order options: the record source and the first row of the new order.
    void ordena(const QString &sql);
    // The record set read again, on its first client or on the client of that code.
    void releia(const std::optional<QString> &codigo = std::nullopt);
    void legendaNavegador();
    // The boxes show the current row (empty at either end) and the caption follows.
    void Data1_Reposition();
    void cboTipo_Change();
    void cboTipo_LostFocus();
    void txtCNPJ_LostFocus();
    void txtfoto_Change();
    clientes::Caixas caixas() const;
    void mostra(const clientes::Caixas &c);
    // The save of both entry modes; true when the row was stored.
    bool grava();
    QWidget *campo(clientes::Campo qual) const;
    bool temLinhaAtual() const;
    void relatorio(const QString &arquivo, const QString &formula);

    db::Database m_banco;
    std::unique_ptr<db::Recordset> m_Data1;
    report::ReportControl m_rptClientes;
    bool m_anotacoesComFoco = false;

    QTabWidget *m_SSTab1 = nullptr;
    QGroupBox *m_fraCadastro = nullptr;
    QGroupBox *m_fraContato = nullptr;
    QGroupBox *m_fraAnotacoes = nullptr;
    QGroupBox *m_fraFoto = nullptr;
    QGroupBox *m_fraOrdem = nullptr;
    QLineEdit *m_txtCodigo = nullptr;
    QComboBox *m_cboTipo = nullptr;
    QLabel *m_lblNome = nullptr;
    QLineEdit *m_txtNome = nullptr;
    QLabel *m_lblCNPJ = nullptr;
    ui::MaskedEdit *m_txtCNPJ = nullptr;
    QLabel *m_lblIE = nullptr;
    QLineEdit *m_txtIE = nullptr;
    QLabel *m_lblNascimento = nullptr;
    ui::MaskedEdit *m_txtNascimento = nullptr;
    QLineEdit *m_txtEndereco = nullptr;
    QLineEdit *m_txtNumero = nullptr;
    QLineEdit *m_txtComplemento = nullptr;
    QLineEdit *m_txtBairro = nullptr;
    QLineEdit *m_txtValorFace = nullptr;
    QLineEdit *m_txtCidade = nullptr;
    ui::MaskedEdit *m_txtCEP = nullptr;
    QLineEdit *m_txtEstado = nullptr;
    ui::MaskedEdit *m_txtTelefone = nullptr;
    ui::MaskedEdit *m_txtComercial = nullptr;
    ui::MaskedEdit *m_txtCelular = nullptr;
    ui::MaskedEdit *m_txtfax = nullptr;
    QLineEdit *m_txtContato = nullptr;
    ui::MaskedEdit *m_ActiveText3 = nullptr;
    ui::MaskedEdit *m_ActiveText4 = nullptr;
    ui::MaskedEdit *m_ActiveText6 = nullptr;
    QLineEdit *m_Text1 = nullptr;
    QPlainTextEdit *m_txtAnotacoes = nullptr;
    QPushButton *m_cmdInserirDataHora = nullptr;
    QLineEdit *m_txtfoto = nullptr;
    QLabel *m_imgfoto = nullptr;
    QLabel *m_lblstatusfoto = nullptr;
    QPushButton *m_cmdfoto = nullptr;
    QRadioButton *m_Option1 = nullptr;
    QRadioButton *m_Option2 = nullptr;
    ui::Navegador *m_navegador = nullptr;
    QPushButton *m_cmdNovo = nullptr;
    QPushButton *m_cmdAlterar = nullptr;
    QPushButton *m_cmdExcluir = nullptr;
    QPushButton *m_cmdBuscar = nullptr;
    QPushButton *m_cmdFicha = nullptr;
    QPushButton *m_cmdRelatorio = nullptr;
    QPushButton *m_cmdCheques = nullptr;
    QPushButton *m_cmdFechar = nullptr;
};

#pragma once

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

#include "platform/db/Database.h"
#include <QAbstractButton>

#include "platform/widgets/Janela.h"
#include "accounts/frmIntervalo.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace db
{
class BackgroundRead;
class Recordset;
class RecordsetModel;
} // namespace db
namespace contas
{
struct Saldos;
}
namespace ui
{
class Grade;
class MaskedEdit;
}

// "Movimentação Financeira": the movements of the account chosen at "Selecionar", with new,
// alteration and delete of a movement, the four balances, reconciliation, the movement filter and
// the statement FLU001. Settlement credits of the cheque register are movements like any other
// here: their link is never read or written.
class frmContasFluxo : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmContasFluxo(QWidget *parent = nullptr);
    ~frmContasFluxo() override;

  private slots:
    void cmdOk_Click();
    void cmdNovo_Click();
    void cmdAlterar_Click();
    void cmdExcluir_Click();
    void cmdConciliar_Click();
    void cmdOpcoes_Click();
    void cmdLista_Click();
    void cmdFechar_Click();
    void optdata_Click();
    void optChe_Click();
    void Base_Reposition();

  protected:
    void Form_Activate() override;
    void keyPressEvent(QKeyEvent *event) override;
    void abandonaEdicao() override;
    void fecha() override;

  private:
    // The window in its parts, built in this order.
    QHBoxLayout *montaTopo();
    QWidget *montaSaldos();
    void montaGrade();
    void montaEntrada();
    QHBoxLayout *montaComandos();
    void ligaEventos();
    void carrega() override;
    void aplicaModo(ui::Modo modo) override;
    // The list read again from the given record source, standing on its last row (or first).
    void Carrega(const QString &fonte, bool ultima);
    void MostraLinhaAtual();
    // The four balances of the chosen account, read aside; shown when they arrive.
    void Saldos();
    void MostraSaldos(const contas::Saldos &saldos);
    void txtbancario_LostFocus();
    void txtData_LostFocus();
    bool TestaIntervalo(const QDate &data);
    // The checks of a save; the date typed when they pass.
    std::optional<QDate> ChecaEntrada(bool novo);
    void GravaEntrada(bool novo, const QDate &data);
    void VoltaLista();
    bool linhaAtual() const;

    db::Database m_banco;
    std::unique_ptr<db::Recordset> m_base;
    db::RecordsetModel *m_modelo;
    IntervaloDatas m_intervalo;
    QString m_conta;     // the account chosen at "Selecionar": every command works on it
    QString m_nomeConta;
    QString m_sqlConta;
    QString m_sqlFiltro;
    QString m_xCry;
    bool m_contaSelecionada = false;
    bool m_voltaDoIntervalo = false;
    QTimer *m_relogioSaldos;
    std::unique_ptr<db::BackgroundRead> m_leitura;
    QMetaObject::Connection m_aoCarregar; // the move to the last row once every row is known

    QComboBox *m_cboConta;
    QPushButton *m_cmdOk;
    QLineEdit *m_txtSaldo;
    QLineEdit *m_txtParcial;
    QLineEdit *m_txtbancario;
    QLineEdit *m_txtdiferenca;
    QFrame *m_Frame1;
    ui::Grade *m_Grid1;
    QGroupBox *m_frPagar;
    QLineEdit *m_txtConta;
    QLineEdit *m_txtNome;
    ui::MaskedEdit *m_txtData;
    ui::MaskedEdit *m_txtHora;
    QLineEdit *m_txtDescricao;
    QComboBox *m_cboTipo;
    QLineEdit *m_txtValor;
    QLineEdit *m_txtCheque;
    QPushButton *m_cmdNovo;
    QPushButton *m_cmdAlterar;
    QPushButton *m_cmdExcluir;
    QPushButton *m_cmdOpcoes;
    QPushButton *m_cmdConciliar;
    QPushButton *m_cmdLista;
    QGroupBox *m_Frame3;
    QRadioButton *m_optdata;
    QRadioButton *m_optcheque;
    QPushButton *m_cmdFechar;
};

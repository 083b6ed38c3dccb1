#pragma once

#include <QAbstractButton>
#include <QString>

#include <memory>

#include "platform/db/Currency.h"
#include "platform/db/Background.h"
#include "platform/db/Database.h"
#include "platform/report/ReportControl.h"
#include "platform/widgets/Janela.h"
#include "discount/SimulaCalculos.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace db
{
class Recordset;
class RecordsetModel;
} // namespace db

namespace ui
{
class Grade;
class MaskedEdit;
}

// "Simulação :: Cálculo Rápido de Deságio": hypothetical cheques kept in SIMULA, listed with the
// sum of their face values, entered and altered on an entry face that computes their real due
// date, term, interest, IOF and net value as the boxes are left, and printed as a list or a sum.
class frmSimula : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmSimula(QWidget *parent = nullptr);
    ~frmSimula() override;

  public slots:
    void cmdNovo_Click();
    void cmdAlterar_Click();
    void cmdExcluir_Click();
    void cmdOpcoes_Click();
    void cmdLista_Click();
    void cmdSoma_Click();
    void cmdFechar_Click();

  protected:
    void Form_Activate() override;
    void abandonaEdicao() override;

  private:
    void carrega() override;
    void criaControles();
    void aplicaModo(ui::Modo modo) override;

    void txtDataBase_LostFocus();
    void txtVencimento_LostFocus();
    void txtValorFace_LostFocus();
    void txtVencimentoReal_Change();
    void Calc_Desagio();

    discount::CaixasSimula caixas() const;
    bool ehFeriado(const QDate &data);
    void LimparCampos();
    void AtzGrid();
    void atualizaLista();
    void dtCheque_Reposition();
    void imprime(const QString &pergunta, const QString &arquivo);
    void grava(bool novo);

    db::Database m_banco;
    std::unique_ptr<db::Recordset> m_dtCheque;
    db::RecordsetModel *m_modelo = nullptr;
    report::ReportControl m_rptCheques;
    db::Currency m_ultimaTaxa;
    int m_idAlteracao = 0;
    QTimer *m_relogioTotal = nullptr;
    db::BackgroundRead m_leituraTotal;

    QLabel *m_lblTotal = nullptr;
    QFrame *m_frGridCheque = nullptr;
    ui::Grade *m_dgrCheques = nullptr;
    QFrame *m_frEditCheque = nullptr;
    ui::MaskedEdit *m_txtDataBase = nullptr;
    ui::MaskedEdit *m_txtVencimento = nullptr;
    ui::MaskedEdit *m_txtVencimentoReal = nullptr;
    QLineEdit *m_txtPrazo = nullptr;
    QLineEdit *m_txtD = nullptr;
    QLineEdit *m_txtValorFace = nullptr;
    QLineEdit *m_txtTaxa = nullptr;
    QLineEdit *m_txtDesagio = nullptr;
    QLineEdit *m_txtIof = nullptr;
    QLineEdit *m_txtLiquido = nullptr;
    QPushButton *m_cmdNovo = nullptr;
    QPushButton *m_cmdAlterar = nullptr;
    QPushButton *m_cmdExcluir = nullptr;
    QPushButton *m_cmdOpcoes = nullptr;
    QPushButton *m_cmdLista = nullptr;
    QPushButton *m_cmdSoma = nullptr;
    QPushButton *m_cmdFechar = nullptr;
};

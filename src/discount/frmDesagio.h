#pragma once

#include <QAbstractButton>

#include <functional>
#include <memory>

#include "platform/db/Background.h"
#include "platform/db/Database.h"
#include "platform/widgets/Janela.h"
#include "discount/DesagioCalculos.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace db
{
class Recordset;
class RecordsetModel;
} // namespace db

namespace ui
{
class Grade;
class Navegador;
}

// "Deságio de Cheques": the register's open cheques marked for discount at a monthly rate and D+,
// one by one or all together, printed, and settled at their value after discount. Opened by the
// cheque register; the marks stay in the table after the window closes.
//
// Its handlers report errors with an empty place text.
class frmDesagio : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmDesagio(QWidget *parent = nullptr);
    ~frmDesagio() override;

  public slots:
    void cmdDesagio_Click(); // the mark toggle of the current cheque
    void cmdDesagioTodos_Click();
    void cmdConfig_Click();
    void cmdRelatorio_Click();
    void cmdOk_Click();
    void cmdCancelar_Click();

  protected:
    void Form_Activate() override;

  private:
    void carrega() override;
    void criaControles();
    bool trataSemLugar(const std::function<void()> &corpo);
    void AtzGrid();
    void recarrega();
    void dtCheque_Reposition();
    double taxaOuZero();

    db::Database m_banco;
    std::unique_ptr<db::Recordset> m_dtCheque;
    db::RecordsetModel *m_modelo = nullptr;
    discount::ConfigDesagio m_config;
    bool m_painel = false;        // the configuration panel is shown in place of the grid
    bool m_buscaFalhou = false;   // the toggle's last search for its cheque found nothing
    QTimer *m_relogioTotal = nullptr;
    db::BackgroundRead m_leituraTotal;

    QLabel *m_lblTotal = nullptr;
    ui::Grade *m_dgrCheques = nullptr;
    QLineEdit *m_text2 = nullptr;
    QFrame *m_frConfig = nullptr;
    QLineEdit *m_txtTxMensal = nullptr;
    QLineEdit *m_txtDias = nullptr;
    ui::Navegador *m_navegacao = nullptr;
    QPushButton *m_cmdDesagio = nullptr;
    QPushButton *m_cmdDesagioTodos = nullptr;
    QPushButton *m_cmdConfig = nullptr;
    QPushButton *m_cmdRelatorio = nullptr;
    QPushButton *m_cmdCancelar = nullptr;
    QPushButton *m_cmdOk = nullptr;
};

#pragma once

#include <memory>

#include "platform/db/Database.h"
#include "platform/report/ReportControl.h"
#include <QAbstractButton>

#include "platform/widgets/Janela.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace db
{
class Recordset;
class RecordsetModel;
} // namespace db

// "Tabela de Feriados": the holidays that move due dates, listed in their stored order; new ones
// and changes go through the entry dialog frmTabelaInserir and Tessar::Feriado.
class frmTabelas : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmTabelas(QWidget *parent = nullptr);
    ~frmTabelas() override;

  public slots:
    void cmdNovo_Click();
    void cmdAlterar_Click();
    void cmdExcluir_Click();
    void cmdLista_Click();
    void cmdFechar_Click();
    void txtLoc_Change();

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void Form_Load();
    bool Form_KeyDown(QKeyEvent *tecla);
    void AtzGrid();
    // Shows the record set's current row in the grid.
    void mostraAtual();
    bool haLinhaAtual() const;
    // The entry dialog over Tessar::Feriado; true when the user saved.
    bool editaNoDialogo();
    // Writes Tessar::Feriado into the new or edited row.
    void gravaLinha();

    QTableView *m_DBGrid1;
    QLineEdit *m_txtLoc;
    QPushButton *m_cmdNovo;
    QPushButton *m_cmdAlterar;
    QPushButton *m_cmdExcluir;
    QPushButton *m_cmdLista;
    QPushButton *m_cmdFechar;

    db::Database m_banco;
    std::unique_ptr<db::Recordset> m_Data1;
    db::RecordsetModel *m_modelo;
    report::ReportControl m_Report;
    bool m_carregado = false;
    bool m_sincronizando = false;
};

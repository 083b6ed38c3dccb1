#pragma once

#include <memory>

#include "platform/db/Database.h"
#include "platform/report/ReportControl.h"
#include "platform/widgets/Janela.h"

class QLineEdit;
class QPushButton;

namespace ui
{
class Grade;
}

namespace db
{
class Recordset;
class RecordsetModel;
} // namespace db

namespace mailing
{

// The face shared by the holiday table and the receipts register: a read-only grid over a record
// set in its stored order, "&Novo", "&Alterar", "&Excluir", the print button, the "F4 - &Localizar"
// box and "&Fechar" (the cancel button, pressed by Esc) along the bottom.
class JanelaLista : public ui::Janela
{
    Q_OBJECT
  protected:
    JanelaLista(const QString &nome, const QString &titulo, const QString &legendaImpressao, QWidget *parent);
    ~JanelaLista() override;

    // Opens the record set on the data file and shows it in the grid, its first row current.
    void abreLista(const QString &fonte);
    // Shows the record set's current row in the grid (none at either end).
    void mostraAtual();
    // A row is current: neither end, nor a deleted row.
    bool haLinhaAtual() const;

    ui::Grade *m_DBGrid1;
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
    int m_colunaAtual = 0; // the grid column the current row's cell is shown in

  private:
};

} // namespace mailing

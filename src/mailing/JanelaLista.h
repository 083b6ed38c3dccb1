#pragma once

#include <memory>
#include <optional>

#include "platform/db/Database.h"
#include "platform/report/ReportControl.h"
#include "platform/widgets/Janela.h"
#include "mailing/Localizar.h"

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

// The holiday table and the receipts register: a read-only grid over a record set in its stored
// order, "&Novo", "&Alterar", "&Excluir", the print button, the "F4 - &Localizar" box and "&Fechar"
// (the cancel button, pressed by Esc) along the bottom. The handlers are the same steps in both; a
// list supplies its table, dialog, messages and report through the description and the hooks.
class JanelaLista : public ui::Janela
{
    Q_OBJECT
  public:
    // What tells one list from the other where no hook is needed.
    struct Descricao {
        QString nome;             // the window's name in error contexts
        QString titulo;           // the caption, also the report window's title
        QString legendaImpressao; // the print button's caption
        QString fonte;            // the record source
        QString relatorio;        // the report file in the data folder
        // After each entry, saved or cancelled, the list is read again and its first row becomes
        // current; otherwise nothing is read again and the row current before stays current.
        bool releAposEntrada;
    };

  public slots:
    void cmdNovo_Click();
    void cmdAlterar_Click();
    void cmdExcluir_Click();
    void cmdLista_Click();
    virtual void cmdFechar_Click(); // closes, trapping nothing; a list whose close traps overrides it
    void txtLoc_Change();

  protected:
    JanelaLista(const Descricao &descricao, QWidget *parent);
    ~JanelaLista() override;

    // Opens the record set, lays out the grid and shows its first row.
    void carrega() override;
    // Shows the record set's current row in the grid (none at either end).
    void mostraAtual();
    // A row is current: neither end, nor a deleted row.
    bool haLinhaAtual() const;

    // The commands that act on the current row, for the check before them.
    enum class Acao { Alterar, Excluir, Imprimir };
    // False when the command must not go on, after its message if it has one.
    virtual bool guarda(Acao acao) = 0;
    // Lays out the grid's columns once the record set has been read.
    virtual void AtzGrid() = 0;
    // Fills the hand-over record for a new row; false, after its message, when none may be added.
    virtual bool preparaNovo() = 0;
    // Fills the hand-over record from the current row.
    virtual void preparaAlteracao() = 0;
    // Shows the entry dialog over the hand-over record; true when the user saved.
    virtual bool editaNoDialogo() = 0;
    // The altered row made current again before it is written; false after its message.
    virtual bool achaAlterada() { return true; }
    // Writes the hand-over record into the new or edited row's fields (the save comes after).
    virtual void escreveCampos(bool novo) = 0;
    virtual QString perguntaExclusao() const = 0;
    // What becomes current after a delete, the list read again; posicao is where the row stood.
    virtual void aposExclusao(int posicao) = 0;
    virtual std::optional<mailing::Criterio> criterioBusca(const QString &digitado) const = 0;
    virtual QString formulaRelatorio() const { return {}; }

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
    // Adds the new row and saves it.
    void acrescentaLinha();
    // Saves the fields into the new or edited row; a row the engine refused is left with nothing
    // of it written.
    void gravaLinha(bool novo);
    // The list after the entry dialog closed, saved or not.
    void terminaEntrada(bool gravou);

    const Descricao m_descricao;
};

} // namespace mailing

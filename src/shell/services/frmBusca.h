#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

#include "platform/db/Database.h"
#include "platform/widgets/Janela.h"
#include "shell/services/Tessar.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui
{
class Grade;
}

namespace db
{
class Recordset;
class RecordsetModel;
} // namespace db

// The rules of the quick search, apart from its window: the statements it runs, the answer it
// gives and the per-table mode file.
namespace busca
{

// A statement of the search with the values bound to its "?" marks.
struct Instrucao {
    QString sql;
    QVariantList parametros;
};

// The statement that lists the table when the dialog opens, upper-cased:
// "SELECT NOME, CODIGO FROM CLIENTES ORDER BY NOME".
QString InstrucaoInicial();

// The search on entry criterio (1 to N) for the keyword, which is upper-cased. A text entry
// compares with LIKE against a bound pattern ("*K*" anywhere, "K*" at the beginning); a numeric
// entry compares with "=" against the keyword read as money, and a keyword that is not a number
// raises Tessar::ErroExecucao 13.
Instrucao InstrucaoBusca(int criterio, const QString &palavraChave, bool qualquerParte);

// The statement with its last "ORDER BY" (any case) and what follows replaced by
// "ORDER BY " + campo.
QString Reordena(const QString &instrucao, const QString &campo);

// The width in characters of a grid column for an entry's Tamanho: empty counts as 10, above 40
// as 35; nullopt when it is not a whole number.
std::optional<int> LarguraColuna(const QString &tamanho);

// The condition on the chosen row: Campo = 'value' with the value cut to Tamanho characters and
// its apostrophes doubled, or Campo = number for a numeric entry. A Tamanho that is not a whole
// number, or a numeric entry whose value is not a number, raises Tessar::ErroExecucao 13.
QString Resposta(const Tessar::CampoBusca &chave, const QVariant &valor, const QString &textoMostrado);

// The key entry of a request: entry 1 when there is one entry, else entry 2 (1-based).
int EntradaChave();

// The mode file of a table in the program folder: "p" + the table's name without accents +
// ".cfg", an existing file of any letter case taking its place.
QString ArquivoModo(const QString &tabela);
// The mode remembered for the table: true "Qualquer Parte do Texto" (also when there is no
// file, or it is empty), false "Iniciados com" (a first line other than "L").
bool LeModoQualquerParte(const QString &tabela);
// Rewrites the table's mode file with "L" or "E"; false when it could not be written, and then
// the file stays as it was.
bool GravaModo(const QString &tabela, bool qualquerParte);

// Fills Tessar's search request: these entries, the table or saved query of the data file, and
// the answer preset to "XXX" (nothing chosen).
void Prepara(std::initializer_list<Tessar::CampoBusca> campos, const QString &tabela);
// Shows the quick-search dialog modally over the window for the request prepared; tests put
// their own chooser in its place.
std::function<void(QWidget *)> &Abre();
// The value inside an answer, whole however long: what lies between its first and last
// apostrophe, undoubled ("Codigo = '00000123'" gives 00000123); for a numeric entry's answer
// ("Codigo = 12") what follows the " = "; empty for "XXX" or an answer of no such form.
QString ValorRetorno(const QString &retorno);

} // namespace busca

// "Busca Rápida": lists the rows of Tessar::TabelaBusca in Tessar::BancoBusca for the entries of
// Tessar::CamposBusca, narrows them by a keyword and answers, in Tessar::RetornoBusca, a
// condition on the chosen row's key column ("XXX" when nothing was chosen).
class frmBusca : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmBusca(QWidget *parent = nullptr);
    ~frmBusca() override;

    // Lays out the grid's columns from the column entries.
    void AtzGrid();
    // The accent stripping that names the mode file (Tessar::DAC).
    static QString DAC(const QVariant &texto);

    // The current record source of the grid.
    QString fonte() const { return m_fonte; }

  public slots:
    void carrega() override;
    void Form_Activate() override;
    void Form_Unload();
    void Form_KeyDown(int tecla);
    void cmdOK_Click();
    void Command1_Click();
    void cmdCancelar_Click();
    void Combo1_KeyPress(char16_t &tecla);
    void Combo1_LostFocus();
    void Text1_KeyPress(char16_t &tecla);
    void Text1_LostFocus();
    void List1_DblClick();
    void List1_KeyDown(int tecla);
    void List1_HeadClick(int coluna);

  public:
    void done(int resultado) override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    // Opens the source on the database; the grid keeps its rows when the engine refuses it.
    void abreFonte(const QString &sql, const QVariantList &parametros);
    int criterio() const; // entry of the chosen criterion, 1-based

    QComboBox *m_Combo1 = nullptr;
    QLineEdit *m_Text1 = nullptr;
    QRadioButton *m_optLike = nullptr;
    QRadioButton *m_optExato = nullptr;
    ui::Grade *m_List1 = nullptr;
    QPushButton *m_Command1 = nullptr;
    QPushButton *m_cmdOk = nullptr;
    QPushButton *m_cmdCancelar = nullptr;

    db::Database m_banco;
    std::unique_ptr<db::Recordset> m_Data1;
    db::RecordsetModel *m_modelo = nullptr;
    QString m_fonte;
    QVariantList m_parametros;

    bool m_descarregado = false;
};

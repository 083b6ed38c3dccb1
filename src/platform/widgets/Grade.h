#pragma once

#include <QString>
#include <QTableView>

#include <span>

namespace db
{
class RecordsetModel;
}

namespace ui
{

// A column a window lists: the set's field, its heading and its least width in twips (UTF-8 texts).
struct ColunaGrade {
    const char *campo;
    const char *legenda;
    int largura;
};

// A column by its place in the set: its heading (UTF-8), its least width in twips, and whether it
// shows money (db::RecordsetModel::Format::Money).
struct ColunaPosicional {
    const char *legenda;
    int largura;
    bool moeda = false;
};

// The system's grid: whole rows, read-only, no row numbers, no wrapping, and Tab leaves it.
// A column is never narrower than its heading (while the heading row shows) nor than the widest
// value of its kind at the grid's font (see db::RecordsetModel::WidestTextRole); a width the window
// sets is a least width on top of that, so a window gives its layout's widths and nothing is cut.
class Grade : public QTableView
{
    Q_OBJECT
  public:
    Grade(QWidget *pai, const QString &nome, db::RecordsetModel *modelo = nullptr);

    // Bound to a record set's model: the row the user moves to becomes the set's current row.
    void vincula(db::RecordsetModel *modelo);
    db::RecordsetModel *modelo() const { return m_modelo; }
    // Shows the set's current row as the grid's, in the given column (else the current one, else the
    // first one shown), after the window moved the set itself; none when the set stands at BOF/EOF.
    // A row past the rows the grid holds yet is shown once the rest of the set has come.
    void mostraLinhaAtual(int coluna = -1);

    // Only the listed fields of the bound set show, in the list's order, with its headings and least
    // widths; the set's other columns hide, and a listed field the set lacks is passed over.
    void mostraSomente(std::span<const ColunaGrade> colunas);
    // When defineColunas() gives the headings. After the widths, each width is first held against the
    // heading shown before (on a first load the set's own field name), so a column stays as wide as
    // that heading made it.
    enum class Cabecalhos { AntesDasLarguras, DepoisDasLarguras };
    // The set's first columns, in order, take these headings, least widths and formats; the rest
    // keep theirs.
    void defineColunas(std::span<const ColunaPosicional> colunas,
                       Cabecalhos quando = Cabecalhos::AntesDasLarguras);

    // The least width of a column at the grid's font.
    int larguraMinima(int coluna) const;

  protected:
    void changeEvent(QEvent *evento) override;
    // Home and End go to the first and the last row; a move past the rows held while the rest of the
    // set is still coming waits for it and lands where it would on the whole set.
    QModelIndex moveCursor(CursorAction acao, Qt::KeyboardModifiers modificadores) override;

  private:
    void garanteLarguras();
    void rolagem(int acao);
    void garanteLargura(int coluna);

    db::RecordsetModel *m_modelo = nullptr;
    bool m_sincronizando = false;
    bool m_ajustando = false;
    QMetaObject::Connection m_aoCarregar;
};

} // namespace ui

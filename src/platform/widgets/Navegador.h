#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace db
{
class Recordset;
}

namespace ui
{

// The record navigator of the windows that show one record at a time: first, previous, a
// caption (shown once a window gives one), next and last. Its moves stop at the first and the last row (a move past either end
// stays there), and each move it makes is announced by reposicionado(), after which the window
// shows the new current row. The window's own moves (an order, a search) announce nothing.
class Navegador : public QWidget
{
    Q_OBJECT
  public:
    explicit Navegador(QWidget *parent = nullptr);

    void setRecordset(db::Recordset *recordset);
    db::Recordset *recordset() const { return m_rs; }
    void setCaption(const QString &texto);
    QString caption() const;

  public slots:
    void primeiro();
    void anterior();
    void proximo();
    void ultimo();

  signals:
    void reposicionado();

  private:
    QToolButton *botao(const char *nome, const QString &texto, const QString &dica);

    db::Recordset *m_rs = nullptr;
    QLabel *m_caption = nullptr;
};

} // namespace ui

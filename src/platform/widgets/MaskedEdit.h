#pragma once

#include <QLineEdit>
#include <QList>

namespace ui
{

// A line edit with an input mask written in the old style: '#' or '9' a digit, '?' a letter,
// 'A' or 'a' a letter or digit, '&' or 'C' any character, '>' and '<' upper and lower case from
// there on, '\' makes the next character a literal; every other character is a literal
// ("##/##/####", "###.###.###-##", "##.###.###/####-##"). Positions not yet typed show '_'.
// Every position may be left untyped while editing; isComplete() tells whether all were typed.
class MaskedEdit : public QLineEdit
{
    Q_OBJECT
  public:
    explicit MaskedEdit(QWidget *parent = nullptr);
    explicit MaskedEdit(const QString &mask, QWidget *parent = nullptr);

    // An empty mask makes it a plain box. Under a new mask the typed characters stay in their
    // order, as many as it holds.
    void setMask(const QString &mask);
    QString mask() const { return m_mask; }

    // The empty text when no position is typed; otherwise the whole text with its literals and
    // '_' in the positions not typed ("12/05/____"). Hides QLineEdit::text().
    QString text() const;
    // The typed characters alone, without the literals ("12345678909" for "123.456.789-09").
    QString clipText() const;
    // True only when every position is typed: a partly typed CPF is not complete.
    bool isComplete() const;
    // True when no position is typed.
    bool isEmpty() const;

    // The Qt input mask for an old-style mask ("##/##/####" gives "00/00/0000;_").
    static QString toInputMask(const QString &mask);

  protected:
    void mousePressEvent(QMouseEvent *event) override;

  private:
    // The typed characters of the positions to fill, in order; blank where not typed.
    QList<QChar> typedPositions() const;

    QString m_mask;
    QList<bool> m_literal; // per position of the shown text: a literal of the mask
};

} // namespace ui

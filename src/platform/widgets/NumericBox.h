#pragma once

#include <QValidator>

class QLineEdit;

namespace ui
{

// What a numeric box accepts as it is typed, in the pt_BR way: digits, one decimal comma with at
// most the given decimals, a leading minus, the grouping points of a shown value ("1.029,50"),
// and a leading "R$" or a trailing "%" as the boxes show them. Every such text is acceptable, so
// a box left half typed still finishes its editing.
class NumericValidator : public QValidator
{
    Q_OBJECT
  public:
    explicit NumericValidator(int decimals, QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;
    int decimals() const { return m_decimals; }

  private:
    int m_decimals;
};

// Puts a box into its numeric mode: right aligned, pt_BR, accepting a number with the decimals
// given (2 for money, 3 for quantities). Any input mask of the box is removed.
void setupNumericBox(QLineEdit *box, int decimals);

// A money box: a numeric box of two decimals that, once the focus leaves it, shows its value in
// the program's money format, grouped and with its decimals ("1000" -> "1.000,00"), as a loaded
// value shows. A text that is no number stays as typed, for the window's checks to report; the
// box's modified flag is kept, so a window can still tell a typed value.
void setupMoneyBox(QLineEdit *box);
// The money format of a number text ("1000" -> "1.000,00", "R$ 10" -> "10,00"); the text as it
// is when empty or no number.
QString moneyText(const QString &text);

} // namespace ui

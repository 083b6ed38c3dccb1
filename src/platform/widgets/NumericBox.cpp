#include "platform/widgets/NumericBox.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>

#include "platform/db/Currency.h"

namespace ui
{

NumericValidator::NumericValidator(int decimals, QObject *parent)
    : QValidator(parent), m_decimals(decimals < 0 ? 0 : decimals)
{
    setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

QValidator::State NumericValidator::validate(QString &input, int &pos) const
{
    // A point typed where no comma stands yet is the decimal key of a keypad: it becomes the comma,
    // so that "10.5" typed is not read as 105.
    if (m_decimals > 0 && pos > 0 && pos <= input.size() && input.at(pos - 1) == QLatin1Char('.') &&
        !input.contains(QLatin1Char(',')))
        input[pos - 1] = QLatin1Char(',');

    qsizetype i = 0;
    const qsizetype n = input.size();
    auto skipSpaces = [&] {
        while (i < n && input.at(i).isSpace())
            ++i;
    };
    skipSpaces();
    if (input.mid(i, 2).compare(QLatin1String("R$"), Qt::CaseInsensitive) == 0) {
        i += 2;
        skipSpaces();
    }
    if (i < n && input.at(i) == QLatin1Char('-')) ++i;
    bool comma = false;
    int decimalsTyped = 0;
    for (; i < n; ++i) {
        const QChar c = input.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            if (comma && ++decimalsTyped > m_decimals) return Invalid;
        } else if (c == QLatin1Char('.') && !comma) {
            continue; // a grouping point of a shown value
        } else if (c == QLatin1Char(',') && !comma && m_decimals > 0) {
            comma = true;
        } else {
            break;
        }
    }
    skipSpaces();
    if (i < n && input.at(i) == QLatin1Char('%')) {
        ++i;
        skipSpaces();
    }
    return i == n ? Acceptable : Invalid;
}

namespace
{

// Rewrites its box in the money format when the focus leaves it.
class MoneyFormatter : public QObject
{
  public:
    static inline const QString Name = QStringLiteral("moneyFormatter");

    explicit MoneyFormatter(QLineEdit *box) : QObject(box), m_box(box)
    {
        setObjectName(Name);
        box->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Entering the box selects its value, so typing replaces it: its shown decimals are full, and
        // a digit typed after them would be dropped without a word. Queued, so a click's cursor does
        // not undo it.
        if (watched == m_box && event->type() == QEvent::FocusIn) {
            const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
            if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason)
                QTimer::singleShot(0, m_box, [box = m_box] {
                    if (box->hasFocus()) box->selectAll();
                });
        }
        // A box being destroyed loses its focus too, when it is no longer a line edit.
        if (watched == m_box && event->type() == QEvent::FocusOut && qobject_cast<QLineEdit *>(watched)) {
            const QString shown = moneyText(m_box->text());
            if (shown != m_box->text()) {
                const bool typed = m_box->isModified();
                m_box->setText(shown);
                m_box->setModified(typed);
            }
        }
        return false;
    }

  private:
    QLineEdit *m_box;
};

} // namespace

QString moneyText(const QString &text)
{
    if (text.trimmed().isEmpty()) return text;
    const std::optional<db::Currency> value = db::Currency::fromText(text);
    return value ? value->format() : text;
}

void setupMoneyBox(QLineEdit *box)
{
    if (!box) return;
    setupNumericBox(box, 2);
    if (!box->findChild<QObject *>(MoneyFormatter::Name, Qt::FindDirectChildrenOnly)) new MoneyFormatter(box);
}

void setupNumericBox(QLineEdit *box, int decimals)
{
    if (!box) return;
    box->setInputMask(QString());
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // A box set up again (the accounts window switches kinds) gets a fresh validator.
    if (auto *old = qobject_cast<NumericValidator *>(const_cast<QValidator *>(box->validator())))
        old->deleteLater();
    box->setValidator(new NumericValidator(decimals, box));
    // Set up again with other decimals (the accounts window switches kinds), it is no money box.
    if (decimals != 2)
        delete box->findChild<QObject *>(MoneyFormatter::Name, Qt::FindDirectChildrenOnly);
}

} // namespace ui

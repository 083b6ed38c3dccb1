#include "platform/widgets/MaskedEdit.h"

#include <QMouseEvent>

namespace ui
{

namespace
{

constexpr QChar Blank = QLatin1Char('_');

// Characters with a meaning in a Qt input mask, escaped when the old mask means them as literals.
bool isQtMaskMeta(QChar c)
{
    return QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\;").contains(c);
}

// The Qt mask character of an old-style placeholder; a null character for a literal. Every
// placeholder is optional in Qt, so a partly typed box still finishes its editing normally.
QChar placeholder(QChar c)
{
    switch (c.unicode()) {
    case '#':
    case '9':
        return QLatin1Char('0');
    case '?':
        return QLatin1Char('a');
    case 'A':
    case 'a':
        return QLatin1Char('n');
    case '&':
    case 'C':
        return QLatin1Char('x');
    default:
        return QChar();
    }
}

} // namespace

MaskedEdit::MaskedEdit(QWidget *parent) : QLineEdit(parent) {}

MaskedEdit::MaskedEdit(const QString &mask, QWidget *parent) : QLineEdit(parent)
{
    setMask(mask);
}

QString MaskedEdit::toInputMask(const QString &mask)
{
    if (mask.isEmpty()) return {};
    QString qt;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
            const QChar literal = mask.at(++i);
            if (isQtMaskMeta(literal)) qt += QLatin1Char('\\');
            qt += literal;
        } else if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
            qt += c;
        } else if (const QChar p = placeholder(c); !p.isNull()) {
            qt += p;
        } else {
            if (isQtMaskMeta(c)) qt += QLatin1Char('\\');
            qt += c;
        }
    }
    return qt + QLatin1Char(';') + Blank;
}

void MaskedEdit::setMask(const QString &mask)
{
    // The characters typed so far, in order, without the old mask's literals and blanks: Qt would
    // lay the old literals over the new positions ("11.222.333/0001-81" as "11_.222.333-00").
    const QString digitado = m_mask.isEmpty() || mask.isEmpty() ? QString() : clipText();
    m_mask = mask;
    m_literal.clear();
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
            ++i;
            m_literal.append(true);
        } else if (c != QLatin1Char('>') && c != QLatin1Char('<')) {
            m_literal.append(placeholder(c).isNull());
        }
    }
    setInputMask(toInputMask(mask));
    // As many as the new mask holds; an untyped box stays untyped.
    if (!digitado.isEmpty()) QLineEdit::setText(digitado);
}

QList<QChar> MaskedEdit::typedPositions() const
{
    QList<QChar> typed;
    const QString shown = displayText();
    for (qsizetype i = 0; i < m_literal.size(); ++i) {
        if (m_literal.at(i)) continue;
        const QChar c = i < shown.size() ? shown.at(i) : Blank;
        typed.append(c == Blank || c == QLatin1Char(' ') ? QChar() : c);
    }
    return typed;
}

QString MaskedEdit::text() const
{
    if (m_mask.isEmpty()) return QLineEdit::text();
    if (isEmpty()) return {};
    QString shown = displayText();
    for (qsizetype i = 0; i < shown.size() && i < m_literal.size(); ++i) {
        if (!m_literal.at(i) && shown.at(i) == QLatin1Char(' ')) shown[i] = Blank;
    }
    return shown;
}

QString MaskedEdit::clipText() const
{
    if (m_mask.isEmpty()) return QLineEdit::text();
    QString clip;
    for (QChar c : typedPositions()) {
        if (!c.isNull()) clip += c;
    }
    return clip;
}

bool MaskedEdit::isComplete() const
{
    if (m_mask.isEmpty()) return !QLineEdit::text().isEmpty();
    const QList<QChar> typed = typedPositions();
    return !typed.isEmpty() && !typed.contains(QChar());
}

bool MaskedEdit::isEmpty() const
{
    if (m_mask.isEmpty()) return QLineEdit::text().isEmpty();
    for (QChar c : typedPositions()) {
        if (!c.isNull()) return false;
    }
    return true;
}

void MaskedEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    // A click into an empty box starts the typing at its first position, not where the click fell.
    if (!m_mask.isEmpty() && isEmpty() && !hasSelectedText()) setCursorPosition(0);
}

} // namespace ui

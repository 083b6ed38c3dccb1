#include "platform/widgets/Navegador.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "platform/db/Recordset.h"

namespace ui
{

Navegador::Navegador(QWidget *parent) : QWidget(parent)
{
    // As tall as its buttons, also in a row of taller command buttons.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *linha = new QHBoxLayout(this);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(0);
    QToolButton *p = botao("cmdPrimeiro", QStringLiteral("|◀"), QStringLiteral("Primeiro registro"));
    QToolButton *a = botao("cmdAnterior", QStringLiteral("◀"), QStringLiteral("Registro anterior"));
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lblNavegador"));
    m_caption->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_caption->setMinimumWidth(80);
    m_caption->hide();
    QToolButton *s = botao("cmdProximo", QStringLiteral("▶"), QStringLiteral("Próximo registro"));
    QToolButton *u = botao("cmdUltimo", QStringLiteral("▶|"), QStringLiteral("Último registro"));
    linha->addWidget(p);
    linha->addWidget(a);
    linha->addWidget(m_caption, 1);
    linha->addWidget(s);
    linha->addWidget(u);
    connect(p, &QToolButton::clicked, this, &Navegador::primeiro);
    connect(a, &QToolButton::clicked, this, &Navegador::anterior);
    connect(s, &QToolButton::clicked, this, &Navegador::proximo);
    connect(u, &QToolButton::clicked, this, &Navegador::ultimo);
}

QToolButton *Navegador::botao(const char *nome, const QString &texto, const QString &dica)
{
    auto *b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(texto);
    b->setToolTip(dica);
    // A click leaves the focus in the field being edited, which gets no focus-out before the move.
    b->setFocusPolicy(Qt::NoFocus);
    // Held down, a button repeats its click, and each repeat moves and emits again.
    b->setAutoRepeat(true);
    return b;
}

// Not owned: the recordset must stay alive while set here. Null turns the four moves into silent
// no-ops.
void Navegador::setRecordset(db::Recordset *recordset)
{
    m_rs = recordset;
}

void Navegador::setCaption(const QString &texto)
{
    m_caption->setText(texto);
    m_caption->show();
}

QString Navegador::caption() const
{
    return m_caption->text();
}

void Navegador::primeiro()
{
    if (!m_rs) return;
    m_rs->moveFirst();
    emit reposicionado();
}

void Navegador::anterior()
{
    if (!m_rs) return;
    m_rs->movePrevious();
    // From row 1 the step back lands before it, so moveFirst() returns to row 1; the signal still
    // goes out.
    if (m_rs->bof()) m_rs->moveFirst();
    emit reposicionado();
}

void Navegador::proximo()
{
    if (!m_rs) return;
    m_rs->moveNext();
    // Brings the cursor back from past the end before listeners read it.
    if (m_rs->eof()) m_rs->moveLast();
    emit reposicionado();
}

void Navegador::ultimo()
{
    if (!m_rs) return;
    m_rs->moveLast();
    emit reposicionado();
}

} // namespace ui

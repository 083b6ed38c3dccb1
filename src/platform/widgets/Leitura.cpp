#include "platform/widgets/Leitura.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShortcutEvent>
#include <QTextEdit>

namespace ui
{

namespace
{

// What each widget was before the frame went read-only, given back when it returns.
const char *const Ligado = "ui_somenteLeitura";
const char *const Foco = "ui_leituraFoco";
const char *const Somente = "ui_leituraSomente";
const char *const Ativo = "ui_leituraAtivo";

bool dentroDeQuadroSomenteLeitura(const QWidget *w)
{
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (p->property(Ligado).toBool()) return true;
    return false;
}

// A caption of a read-only frame still holds its access key, so a key it shares with a control
// outside the frame would reach that control only at a later press, the shortcuts taking the
// press in turn: the frame's caption hands it on at once, moving the focus as a shared key does.
void passaAdiante(QWidget *rotulo, const QKeySequence &tecla)
{
    QWidget *janela = rotulo->window();
    for (QWidget *w : janela->findChildren<QWidget *>()) {
        if (w->window() != janela || !w->isVisible() || !w->isEnabled() || dentroDeQuadroSomenteLeitura(w))
            continue;
        QWidget *destino = nullptr;
        if (auto *l = qobject_cast<QLabel *>(w);
            l && l->buddy() && QKeySequence::mnemonic(l->text()) == tecla)
            destino = l->buddy();
        else if (auto *b = qobject_cast<QAbstractButton *>(w);
                 b && QKeySequence::mnemonic(b->text()) == tecla)
            destino = b;
        if (destino && destino->focusPolicy() != Qt::NoFocus) {
            destino->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
}

// Swallows what would change a combo, a check box or an option, and the access keys that would
// send the focus into the frame.
class Inerte : public QObject
{
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::Shortcut:
            if (auto *se = static_cast<QShortcutEvent *>(evento);
                se->isAmbiguous() && qobject_cast<QLabel *>(alvo))
                passaAdiante(static_cast<QWidget *>(alvo), se->key());
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return !qobject_cast<QLabel *>(alvo);
        default:
            return false;
        }
    }
};

const QString NomeFiltro = QStringLiteral("ui_leituraFiltro");

QObject *filtro(QWidget *quadro)
{
    if (QObject *f = quadro->findChild<QObject *>(NomeFiltro, Qt::FindDirectChildrenOnly)) return f;
    auto *f = new Inerte(quadro);
    f->setObjectName(NomeFiltro);
    return f;
}

bool escreve(QWidget *w, bool somente)
{
    if (auto *c = qobject_cast<QLineEdit *>(w))
        c->setReadOnly(somente);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        p->setReadOnly(somente);
    else if (auto *t = qobject_cast<QTextEdit *>(w))
        t->setReadOnly(somente);
    else if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
        s->setReadOnly(somente);
    else
        return false;
    return true;
}

bool leSomente(const QWidget *w)
{
    if (auto *c = qobject_cast<const QLineEdit *>(w)) return c->isReadOnly();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(w)) return p->isReadOnly();
    if (auto *t = qobject_cast<const QTextEdit *>(w)) return t->isReadOnly();
    if (auto *s = qobject_cast<const QAbstractSpinBox *>(w)) return s->isReadOnly();
    return false;
}

bool inerte(const QWidget *w)
{
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QCheckBox *>(w) ||
           qobject_cast<const QRadioButton *>(w);
}

void liga(QWidget *quadro, QWidget *w)
{
    w->setProperty(Foco, static_cast<int>(w->focusPolicy()));
    w->setFocusPolicy(Qt::NoFocus);
    const bool eraSomente = leSomente(w);
    if (escreve(w, true)) w->setProperty(Somente, eraSomente);
    if (inerte(w)) {
        w->installEventFilter(filtro(quadro));
    } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        w->setProperty(Ativo, !b->testAttribute(Qt::WA_ForceDisabled));
        b->setEnabled(false);
    } else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy()) {
        w->installEventFilter(filtro(quadro));
    }
}

void desliga(QWidget *quadro, QWidget *w)
{
    const QVariant foco = w->property(Foco);
    if (!foco.isValid()) return; // came after the frame went read-only
    w->setFocusPolicy(static_cast<Qt::FocusPolicy>(foco.toInt()));
    if (const QVariant s = w->property(Somente); s.isValid()) escreve(w, s.toBool());
    if (const QVariant a = w->property(Ativo); a.isValid()) w->setEnabled(a.toBool());
    w->removeEventFilter(filtro(quadro));
    for (const char *nome : {Foco, Somente, Ativo})
        w->setProperty(nome, QVariant());
}

// Disabling a widget moves the focus on; a read-only frame does the same for the focus it holds.
void tiraFoco(QWidget *quadro, QWidget *foco)
{
    for (QWidget *w = foco->nextInFocusChain(); w && w != foco; w = w->nextInFocusChain()) {
        if (quadro->isAncestorOf(w) || w->window() != foco->window()) continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    foco->clearFocus();
}

} // namespace

void caixaCalculada(QWidget *caixa)
{
    escreve(caixa, true);
    caixa->setFocusPolicy(Qt::NoFocus);
    fundoCinza(caixa);
}

void fundoCinza(QWidget *caixa)
{
    QPalette cinza = caixa->palette();
    cinza.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    caixa->setPalette(cinza);
}

void somenteLeitura(QWidget *quadro, bool ligado)
{
    if (emSomenteLeitura(quadro) == ligado) return;
    quadro->setProperty(Ligado, ligado);
    QWidget *foco = QApplication::focusWidget();
    const bool focoDentro = foco && quadro->isAncestorOf(foco);
    for (QWidget *w : quadro->findChildren<QWidget *>()) {
        if (w->window() != quadro->window()) continue; // a combo's list, a popup
        if (ligado)
            liga(quadro, w);
        else
            desliga(quadro, w);
    }
    if (ligado && focoDentro) tiraFoco(quadro, foco);
}

bool emSomenteLeitura(const QWidget *quadro)
{
    return quadro->property(Ligado).toBool();
}

} // namespace ui

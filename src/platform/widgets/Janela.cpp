#include "platform/widgets/Janela.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcutEvent>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include "platform/widgets/Trap.h"

namespace ui
{

// Watches which top-level window was activated last, so a window can tell a return from another
// of the system's windows from the re-activation after a message box or another program.
class RastreadorAtivacao : public QObject
{
  public:
    static RastreadorAtivacao &instancia()
    {
        static auto *rastreador = [] {
            auto *r = new RastreadorAtivacao;
            QObject::connect(qApp, &QGuiApplication::focusWindowChanged, r, [r](QWindow *w) { r->mudou(w); });
            return r;
        }();
        return *rastreador;
    }

    // The window is being shown again: its next activation is that showing's, whoever had it last.
    void esquece(const QWidget *janela)
    {
        if (m_ultima == janela) m_ultima = nullptr;
    }

  private:
    void mudou(QWindow *ativa)
    {
        if (!ativa) return;
        QWidget *janela = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->windowHandle() == ativa) janela = w;
        if (!janela || janela == m_ultima) return;
        // Kept as a flag: the window left may be gone by the time the activation arrives.
        const bool deOutraJanela = m_ultimaJanela;
        m_ultima = janela;
        auto *sistema = qobject_cast<Janela *>(janela);
        m_ultimaJanela = sistema != nullptr;
        if (sistema) sistema->ativada(deOutraJanela);
    }

    QPointer<QWidget> m_ultima;
    bool m_ultimaJanela = false;
};

Janela::Janela(const QString &nome, QWidget *parent) : QDialog(parent), m_nome(nome)
{
    setObjectName(nome);
    if (qApp) RastreadorAtivacao::instancia();
}

Janela::~Janela() = default;

QString Janela::contexto(const QString &rotina) const
{
    return m_nome + QStringLiteral(" - ") + rotina;
}

bool Janela::trata(const QString &rotina, const std::function<void()> &corpo)
{
    bool inteiro = false;
    trap(contexto(rotina), [&] {
        try {
            corpo();
            inteiro = true;
        } catch (const ErroInformado &) {
            // Reported where it happened; this body just stops.
        }
    });
    return inteiro;
}

void Janela::setModo(Modo modo)
{
    m_modo = modo;
    const int i = int(modo);
    for (const Legendas &l : std::as_const(m_legendas))
        if (l.botao && !l.textos[i].isNull()) l.botao->setText(l.textos[i]);
    aplicaModo(modo);
}

void Janela::legendas(QAbstractButton *botao, const QString &consulta, const QString &novo,
                      const QString &alteracao)
{
    m_legendas.append({botao, {consulta, novo, alteracao}});
    const QString &agora = m_legendas.last().textos[int(m_modo)];
    if (!agora.isNull()) botao->setText(agora);
}

void Janela::legendasRegistro(QAbstractButton *novo, QAbstractButton *alterar, QAbstractButton *fechar)
{
    const QString gravar = QStringLiteral("&Gravar");
    const QString cancelar = QStringLiteral("&Cancelar");
    legendas(novo, QStringLiteral("&Novo"), gravar, QStringLiteral("&Novo"));
    legendas(alterar, QStringLiteral("&Alterar"), QStringLiteral("&Alterar"), gravar);
    legendas(fechar, QStringLiteral("&Fechar"), cancelar, cancelar);
}

void Janela::setBotaoCancelar(QAbstractButton *botao, TeclaEsc esc)
{
    m_cancelar = botao;
    m_escPressiona = esc == TeclaEsc::Pressiona;
}

QAbstractButton *Janela::botaoCancelar() const
{
    return m_cancelar;
}

bool Janela::confirma(const QString &pergunta)
{
    return msgBox(pergunta, Buttons::YesNo, Icon::Question, windowTitle(), 1, this) == Answer::Yes;
}

void Janela::informa(const QString &texto)
{
    msgBox(texto, Buttons::Ok, Icon::Information, windowTitle(), 1, this);
}

bool Janela::haLinhaPara(bool haLinhas, bool haAtual, const QString &semLinhas, const QString &semAtual)
{
    if (haLinhas && haAtual) return true;
    informa(haLinhas ? semAtual : semLinhas);
    return false;
}

void Janela::abandonaEdicao()
{
    setModo(Modo::Consulta);
}

void Janela::fechaOuAbandona()
{
    if (!emEdicao()) {
        fecha();
        return;
    }
    if (confirmaCancelar()) abandonaEdicao();
}

void Janela::reject()
{
    if (!emEdicao()) {
        fecha();
        return;
    }
    switch (m_fecho) {
    case FechoEmEdicao::Pergunta:
        fechaOuAbandona();
        break;
    case FechoEmEdicao::Cancela:
        if (m_cancelar && m_cancelar->isEnabled())
            m_cancelar->click();
        else
            abandonaEdicao();
        break;
    case FechoEmEdicao::GravaAntes:
        normalizaCaixaAtual();
        if (gravaEdicao()) fecha();
        break;
    case FechoEmEdicao::Fecha:
        fecha();
        break;
    }
}

void Janela::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (m_escPressiona && m_cancelar && m_cancelar->isEnabled() && m_cancelar->isVisible())
            m_cancelar->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Janela::observa(QWidget *campo)
{
    campo->removeEventFilter(this);
    campo->installEventFilter(this);
}

void Janela::aoPerderFoco(QWidget *campo, std::function<void()> rotina)
{
    m_perdas.insert(campo, std::move(rotina));
    observa(campo);
}

void Janela::aoGanharFoco(QWidget *campo, std::function<void()> rotina)
{
    m_ganhos.insert(campo, std::move(rotina));
    observa(campo);
}

void maiusculas(QLineEdit *linha)
{
    if (const QString m = linha->text().toUpper(); m != linha->text()) linha->setText(m);
}

void Janela::normalizaAoSair(QWidget *campo, std::function<void()> regra)
{
    m_normas.insert(campo, std::move(regra));
    observa(campo);
}

void Janela::maiusculasAoSair(QWidget *campo)
{
    if (auto *linha = qobject_cast<QLineEdit *>(campo)) {
        normalizaAoSair(linha, [linha] { maiusculas(linha); });
    } else if (auto *texto = qobject_cast<QPlainTextEdit *>(campo)) {
        normalizaAoSair(texto, [texto] {
            if (const QString m = texto->toPlainText().toUpper(); m != texto->toPlainText()) texto->setPlainText(m);
        });
    } else if (auto *combo = qobject_cast<QComboBox *>(campo); combo && combo->isEditable()) {
        normalizaAoSair(combo, [combo] {
            if (const QString m = combo->currentText().toUpper(); m != combo->currentText()) combo->setEditText(m);
        });
    }
}

void Janela::normalizaCaixaAtual()
{
    QWidget *atual = focusWidget();
    // An editable combo's focus is on its line edit.
    for (QWidget *w = atual; w && w != this; w = w->parentWidget()) {
        const auto regra = m_normas.constFind(w);
        if (regra == m_normas.constEnd()) continue;
        if (!w->isEnabled()) return;
        if (auto *linha = qobject_cast<QLineEdit *>(w); linha && linha->isReadOnly()) return;
        if (auto *texto = qobject_cast<QPlainTextEdit *>(w); texto && texto->isReadOnly()) return;
        const std::function<void()> chamada = *regra;
        chamada();
        return;
    }
}

void Janela::ligaBotoes()
{
    for (QAbstractButton *botao : findChildren<QAbstractButton *>()) {
        // Pressed comes before clicked however the button is reached (mouse, Space, access key,
        // click()), so the button's own handler reads the normalised text.
        if (botao != m_cancelar)
            connect(botao, &QAbstractButton::pressed, this, &Janela::normalizaCaixaAtual, Qt::UniqueConnection);
        observa(botao);
    }
}

void Janela::filtraTeclas(QWidget *campo, FiltroTecla filtro)
{
    m_filtros.insert(campo, std::move(filtro));
    observa(campo);
}

Janela::Corrigindo::Corrigindo(Janela *janela) : m_janela(janela)
{
    ++m_janela->m_corrigindo;
}

Janela::Corrigindo::~Corrigindo()
{
    if (m_janela) --m_janela->m_corrigindo;
}

void Janela::corrige(QWidget *campo, const QString &mensagem, Icon icone)
{
    Corrigindo corrigindo(this);
    msgBox(mensagem, Buttons::Ok, icone, windowTitle(), 1, this);
    devolveFoco(campo);
}

void Janela::devolveFoco(QWidget *campo)
{
    if (!campo || !campo->isEnabled() || !campo->isVisible()) return;
    Corrigindo corrigindo(this);
    campo->setFocus(Qt::OtherFocusReason);
    auto *caixa = qobject_cast<QLineEdit *>(campo);
    if (!caixa) return;
    caixa->selectAll();
    // Again once the event being handled is over: a box corrected while it loses the focus clears
    // its selection after its handler has run, and its cursor would stand after its mask. Not once
    // the user has typed into it: keys may come before the queued selection.
    QTimer::singleShot(0, caixa, [caixa, texto = caixa->displayText()] {
        if (caixa->window()->focusWidget() == caixa && caixa->displayText() == texto) caixa->selectAll();
    });
}

bool Janela::mudancaConta(QFocusEvent *evento) const
{
    if (!isVisible() || corrigindo()) return false;
    const Qt::FocusReason motivo = evento->reason();
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason) return false;
    // Towards the cancel button the entry is being abandoned: no check of what it holds.
    if (evento->type() == QEvent::FocusOut && m_cancelar && QApplication::focusWidget() == m_cancelar)
        return false;
    return true;
}

bool Janela::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (auto filtro = m_filtros.constFind(watched); filtro != m_filtros.constEnd()) {
            auto *tecla = static_cast<QKeyEvent *>(event);
            const QString texto = tecla->text();
            if (!texto.isEmpty() && texto.at(0).isPrint()) {
                const char16_t fica = (*filtro)(texto.at(0).unicode());
                if (fica == 0) return true;
                if (fica != texto.at(0).unicode()) {
                    // The filter turned the key into another ("." into "," in a money box).
                    QKeyEvent trocada(QEvent::KeyPress, tecla->key(), tecla->modifiers(), QString(QChar(fica)));
                    QCoreApplication::sendEvent(watched, &trocada);
                    return true;
                }
            }
        }
        break;
    case QEvent::Shortcut:
        // An access key clicks its button at once: Qt's animated click waits a tenth of a second,
        // and the keys typed meanwhile would go to the box that had the focus, not to the face
        // the click opens.
        if (auto *botao = qobject_cast<QAbstractButton *>(watched);
            botao && !static_cast<QShortcutEvent *>(event)->isAmbiguous() && botao->isEnabled()) {
            if (botao->focusPolicy() & Qt::TabFocus) botao->setFocus(Qt::ShortcutFocusReason);
            botao->click();
            return true;
        }
        break;
    case QEvent::FocusOut:
        if (auto regra = m_normas.constFind(watched); regra != m_normas.constEnd()) {
            const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
            // Not while the window or a popup only takes the focus for a moment: the box is not left.
            if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
                const std::function<void()> chamada = *regra;
                chamada();
            }
        }
        if (auto rotina = m_perdas.constFind(watched);
            rotina != m_perdas.constEnd() && mudancaConta(static_cast<QFocusEvent *>(event))) {
            const std::function<void()> chamada = *rotina; // the handler may change the table
            chamada();
        }
        break;
    case QEvent::FocusIn:
        if (auto rotina = m_ganhos.constFind(watched);
            rotina != m_ganhos.constEnd() && mudancaConta(static_cast<QFocusEvent *>(event))) {
            const std::function<void()> chamada = *rotina;
            chamada();
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void Janela::showEvent(QShowEvent *event)
{
    if (!event->spontaneous() && !m_carregada) {
        m_carregada = true;
        carrega();
        ligaBotoes();
        fixaTamanho();
    }
    QDialog::showEvent(event);
    if (!event->spontaneous() && !m_mostrada) {
        m_mostrada = true;
        m_jaAtiva = false;
        RastreadorAtivacao::instancia().esquece(this);
        m_primeira = true;
        Form_Activate();
        m_primeira = false;
    }
}

void Janela::fixaTamanho()
{
    // No window of the system offers a maximise button: each keeps the size it first shows with, so
    // that a face shown for a moment beside another (Qt lays the window out at once when a child is
    // shown) never grows it. The layout no longer sets the window's least size; what it needs once
    // the events settle still grows the window (see event()).
    if (windowFlags() & Qt::WindowMaximizeButtonHint) return;
    if (QLayout *l = layout()) {
        if (l->sizeConstraint() == QLayout::SetFixedSize) return; // its layout already sizes it
        l->activate();
        l->setSizeConstraint(QLayout::SetNoConstraint);
    }
    setFixedSize(size());
    m_tamanhoFixo = true;
}

bool Janela::event(QEvent *evento)
{
    const bool tratado = QDialog::event(evento);
    if (evento->type() == QEvent::LayoutRequest && m_tamanhoFixo && layout()) {
        const QSize precisa = layout()->totalMinimumSize();
        if (precisa.width() > width() || precisa.height() > height()) setFixedSize(size().expandedTo(precisa));
    }
    return tratado;
}

void Janela::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Hidden by the program (closed, not minimised): showing it again is a new showing.
    if (!event->spontaneous()) m_mostrada = false;
}

void Janela::ativada(bool deOutraJanela)
{
    if (!m_jaAtiva) {
        // The activation that follows the first showing, already counted there.
        m_jaAtiva = true;
        return;
    }
    // Only a return from another of the system's windows counts: a message box, a report preview
    // or another program closing hands the activation back without the window being left.
    if (deOutraJanela && m_mostrada) Form_Activate();
}

} // namespace ui

#include "platform/widgets/Travas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace ui
{

namespace
{
LeitorTravas &leitor()
{
    static LeitorTravas l;
    return l;
}
} // namespace

void defineLeitorTravas(LeitorTravas l)
{
    leitor() = std::move(l);
}

PaineisTeclas::PaineisTeclas(QLabel *caps, QLabel *num, QLabel *ins, QLabel *scrl, QObject *parent)
    : QObject(parent), m_paineis{caps, num, ins, scrl}
{
    if (QCoreApplication *app = QCoreApplication::instance()) app->installEventFilter(this);
    auto *relogio = new QTimer(this);
    connect(relogio, &QTimer::timeout, this, &PaineisTeclas::atualiza);
    relogio->start(500);
    atualiza();
}

PaineisTeclas::~PaineisTeclas()
{
    if (QCoreApplication *app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void PaineisTeclas::atualiza()
{
    m_pendente = false;
    const Travas t = leitor() ? leitor()() : leTravas();
    const std::array<std::optional<bool>, 4> estados{t.caps, t.num, m_insercao, t.scroll};
    for (std::size_t i = 0; i < m_paineis.size(); ++i)
        if (m_paineis[i]) m_paineis[i]->setEnabled(estados[i].value_or(false));
}

bool PaineisTeclas::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type tipo = event->type();
    if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease) return QObject::eventFilter(watched, event);
    // A key passes this filter again for each parent it is offered to: only its first receiver,
    // the focus widget (or the window when nothing has the focus), toggles the insert state.
    QWidget *foco = QApplication::focusWidget();
    const bool primeiro = foco ? watched == foco
                               : watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow();
    const auto *tecla = static_cast<QKeyEvent *>(event);
    if (primeiro && tipo == QEvent::KeyPress && tecla->key() == Qt::Key_Insert && !tecla->isAutoRepeat())
        m_insercao = !m_insercao;
    // A lock key has changed its light once the key has been handled.
    if (!m_pendente) {
        m_pendente = true;
        QTimer::singleShot(0, this, &PaineisTeclas::atualiza);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui

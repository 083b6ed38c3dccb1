#include "frmSplash.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "platform/widgets/Trap.h"
#include "shell/app/Inicio.h"

// A plain frameless dialog: with the splash-screen window flag, exec() did not return on accept().
frmSplash::frmSplash(QWidget *parent) : ui::Janela(QStringLiteral("frmSplash"), parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setFixedSize(10500 / 15, 7515 / 15);
    // An invisible click area in the top right corner closes the splash.
    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setGeometry(10080 / 15, 0, 495 / 15, 495 / 15);
    m_image1->installEventFilter(this);
    if (QScreen *s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

void frmSplash::carrega()
{
    QTimer::singleShot(0, this, &frmSplash::trabalha);
}

void frmSplash::trabalha()
{
    // On failure the splash stays until its corner is clicked.
    if (ui::trap(QStringLiteral("frmSplash - Form_Activate"), [] { app::trabalhoSplash(); })) accept();
}

void frmSplash::Image1_Click()
{
    accept();
}

void frmSplash::reject()
{
    // Esc does not close the splash; only its corner does.
}

bool frmSplash::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_image1 && event->type() == QEvent::MouseButtonRelease) {
        Image1_Click();
        return true;
    }
    return ui::Janela::eventFilter(watched, event);
}

void frmSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0, 51, 102));
    g.setColorAt(1, QColor(0, 102, 153));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    QFont f = font();
    f.setPointSize(28);
    f.setBold(true);
    p.setFont(f);
    p.drawText(rect().adjusted(0, 0, 0, -80), Qt::AlignCenter, QStringLiteral("Talvo Tessaroldi"));
    f.setPointSize(14);
    f.setBold(false);
    p.setFont(f);
    p.drawText(rect().adjusted(0, 80, 0, 0), Qt::AlignCenter,
               QStringLiteral("Sistema de Controle de Cheques"));
}

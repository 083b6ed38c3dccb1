/*
 * Builds a modal about box in code, from positions in twips converted to pixels. The constructor
 * creates the fixed texts and three empty value labels; carrega later splits the application's
 * version number and writes one part into each. The revision alone is reformatted on the way, by
 * revisaoFormatada. The button and Esc both end the dialog.
 */
#include "frmSoftware.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVersionNumber>

#include "platform/widgets/Controles.h"
#include "platform/widgets/Twips.h"

namespace
{

using ui::twipsToPixels;

// The parent owns the label, so a caller may drop the pointer, as the fixed texts do.
QLabel *label(QWidget *parent, const QString &text, int left, int top, int width, int height)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

QFrame *band(QWidget *parent, const QColor &colour, int left, int top, int width, int height)
{
    auto *f = new QFrame(parent);
    f->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
    f->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid white;").arg(colour.name()));
    return f;
}

} // namespace

// Puts a point after the first digit and keeps the rest as text, so its zeros survive: 230 splits
// into "2" and "30" and gives "2.30".
QString revisaoFormatada(int revision)
{
    const QString r = QString::number(revision);
    return r.size() == 1 ? r : r.left(1) + QLatin1Char('.') + r.mid(1);
}

frmSoftware::frmSoftware(QWidget *parent) : ui::Janela(QStringLiteral("frmSoftware"), parent)
{
    setWindowTitle(QStringLiteral("Sobre este software"));
    ui::defineMoldura(this, ui::Moldura::FixaComMenu);
    setFixedSize(twipsToPixels(6720), twipsToPixels(3855));
    setModal(true);

    // Siblings created later are drawn on top, so the bands come before the icon and the labels.
    // For the same reason the grey band covers the white one where they overlap, from 720 to 975
    // twips down.
    band(this, Qt::white, -120, 0, 9735, 975);
    band(this, QColor(224, 224, 224), -240, 720, 12255, 2295);
    band(this, Qt::white, 0, 3000, 9735, 105);
    auto *icon = new QLabel(this);
    icon->setGeometry(twipsToPixels(360), twipsToPixels(210), twipsToPixels(480), twipsToPixels(480));
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(twipsToPixels(480)));
    QLabel *title = label(this, QStringLiteral("Talvo Tessaroldi"), 1320, 240, 8085, 240);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    label(this, QStringLiteral("Sistema de Controle de Cheques"), 1320, 480, 8175, 255);
    const QString blue = QStringLiteral("color: rgb(0,0,255);");
    label(this, QStringLiteral("Versão:"), 240, 1800, 1215, 255)->setStyleSheet(blue);
    lblVer = label(this, {}, 1560, 1800, 3735, 255);
    // As wide as "Versão:": the designed 975 twips cut "Atualização:" in the fonts here.
    label(this, QStringLiteral("Atualização:"), 240, 2160, 1215, 255)->setStyleSheet(blue);
    lblAtu = label(this, {}, 1560, 2160, 3735, 255);
    label(this, QStringLiteral("Revisão:"), 240, 2520, 1215, 255)->setStyleSheet(blue);
    lblRev = label(this, {}, 1560, 2520, 1455, 255);
    lblVer->setObjectName(QStringLiteral("lblVer"));
    lblAtu->setObjectName(QStringLiteral("lblAtu"));
    lblRev->setObjectName(QStringLiteral("lblRev"));

    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(twipsToPixels(5040), twipsToPixels(3240), twipsToPixels(1575), twipsToPixels(495));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmSoftware::Command1_Click);
    // Esc closes the box too.
    setBotaoCancelar(ok);
    // rect() already has the fixed size here, so subtracting its centre from the screen's gives
    // the top-left corner of a centred box.
    if (QScreen *tela = QGuiApplication::primaryScreen()) move(tela->geometry().center() - rect().center());
}

void frmSoftware::carrega()
{
    trata(QStringLiteral("Form_Load"), [this] {
        // A part the version lacks reads as 0: "2.3" shows "2", "3" and "0", while "2.3.14" shows
        // the revision as "1.4".
        const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
        lblVer->setText(QString::number(v.majorVersion()));
        lblAtu->setText(QString::number(v.minorVersion()));
        lblRev->setText(revisaoFormatada(v.microVersion()));
    });
}

void frmSoftware::Command1_Click()
{
    accept();
}

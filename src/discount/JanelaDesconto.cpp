/*
 * Builds the heading shared by the discount windows: a framed band with picture, title and total,
 * then a thin line, both appended to the caller's layout in that order. The widgets are children
 * of the given window, which deletes them; the caller only keeps the returned total label to
 * change its text later.
 */
#include "discount/JanelaDesconto.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QStyle>

namespace discount
{

QLabel *criaFaixaTitulo(QWidget *janela, QBoxLayout *layout, const QString &titulo, bool fundoJanela)
{
    auto *faixa = new QFrame(janela);
    faixa->setObjectName(QStringLiteral("faixaTitulo"));
    // A frame does not paint its own background by default, so the white needs both the palette
    // colour and the automatic fill. With fundoJanela neither is set and the window shows through.
    if (!fundoJanela) {
        faixa->setAutoFillBackground(true);
        QPalette branca = faixa->palette();
        branca.setColor(QPalette::Window, Qt::white);
        faixa->setPalette(branca);
    }
    auto *linha = new QHBoxLayout(faixa);
    linha->setContentsMargins(10, 6, 14, 6);
    auto *figura = new QLabel(faixa);
    figura->setPixmap(janela->style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    linha->addWidget(figura);

    QPalette azul = faixa->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 128));
    auto *rotulo = new QLabel(titulo, faixa);
    QFont grande = rotulo->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.6);
    grande.setBold(true);
    // The italic goes on a copy, so that the total, which takes the first font further down, stays
    // upright at the same size and weight.
    QFont italico = grande;
    italico.setItalic(true);
    rotulo->setFont(italico);
    rotulo->setPalette(azul);
    linha->addWidget(rotulo);
    linha->addStretch();

    auto *total = new QLabel(QStringLiteral("R$ 0,00"), faixa);
    total->setObjectName(QStringLiteral("lblTotal"));
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->setFont(grande);
    total->setPalette(azul);
    total->setMinimumWidth(220);
    linha->addWidget(total);
    layout->addWidget(faixa);

    auto *traco = new QFrame(janela);
    traco->setFrameShape(QFrame::HLine);
    traco->setFixedHeight(2);
    traco->setAutoFillBackground(true);
    QPalette claro = traco->palette();
    claro.setColor(QPalette::Window, QColor(128, 176, 255));
    traco->setPalette(claro);
    layout->addWidget(traco);
    return total;
}

} // namespace discount

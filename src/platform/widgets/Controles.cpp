#include "platform/widgets/Controles.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/widgets/MaskedEdit.h"
#include "platform/widgets/Twips.h"

namespace ui
{

void defineMoldura(QWidget *janela, Moldura moldura)
{
    Qt::WindowFlags f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    switch (moldura) {
    case Moldura::Fixa: f |= Qt::MSWindowsFixedSizeDialogHint; break;
    case Moldura::FixaComMenu: f |= Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint; break;
    case Moldura::Livre: break;
    case Moldura::Minimizavel: f |= Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint; break;
    }
    janela->setWindowFlags(f);
}

QPushButton *botao(QWidget *pai, const QString &nome, const QString &legenda, const QString &dica)
{
    auto *b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    if (!dica.isEmpty()) b->setToolTip(dica);
    b->setAutoDefault(false);
    return b;
}

QList<QPushButton *> botoes(QWidget *pai, std::initializer_list<Comando> comandos)
{
    QList<QPushButton *> r;
    r.reserve(qsizetype(comandos.size()));
    for (const Comando &c : comandos)
        r << (c.botao = botao(pai, c.nome, c.legenda, c.dica));
    return r;
}

QLabel *rotulo(QWidget *pai, const QString &texto, QWidget *caixa)
{
    auto *l = new QLabel(texto, pai);
    Q_ASSERT_X(caixa || QKeySequence::mnemonic(texto).isEmpty(), "ui::rotulo", qPrintable(texto));
    if (caixa) l->setBuddy(caixa);
    return l;
}

QLabel *campo(QGridLayout *grade, Legenda onde, int linha, int coluna, const QString &texto, QWidget *caixa,
              int colunas)
{
    QLabel *legenda = rotulo(caixa->parentWidget(), texto, caixa);
    if (onde == Legenda::AoLado) {
        grade->addWidget(legenda, linha, coluna);
        grade->addWidget(caixa, linha, coluna + 1, 1, colunas);
    } else {
        grade->addWidget(legenda, linha, coluna, 1, colunas);
        grade->addWidget(caixa, linha + 1, coluna, 1, colunas);
    }
    return legenda;
}

void linhaDeCampos(QGridLayout *grade, Legenda onde, int linha, std::initializer_list<Campo> campos)
{
    int coluna = 0;
    for (const Campo &c : campos) {
        campo(grade, onde, linha, coluna, c.legenda, c.caixa, c.colunas);
        coluna += c.colunas + (onde == Legenda::AoLado ? 1 : 0);
    }
}

QPlainTextEdit *caixaNotas(QWidget *pai, const QString &nome)
{
    auto *caixa = new QPlainTextEdit(pai);
    caixa->setObjectName(nome);
    caixa->setTabChangesFocus(true);
    caixa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return caixa;
}

QuadroOrdem quadroOrdem(QWidget *pai, const QString &nome, const QString &opcao1, const QString &opcao2)
{
    QuadroOrdem q;
    q.quadro = new QGroupBox(pai);
    q.quadro->setObjectName(nome);
    q.opcao1 = new QRadioButton(opcao1, q.quadro);
    q.opcao1->setObjectName(QStringLiteral("Option1"));
    q.opcao2 = new QRadioButton(opcao2, q.quadro);
    q.opcao2->setObjectName(QStringLiteral("Option2"));
    q.legenda = rotulo(q.quadro, QStringLiteral("&Ordenamento:"), q.opcao1);
    q.disposicao = new QHBoxLayout(q.quadro);
    q.disposicao->addWidget(q.legenda);
    q.disposicao->addWidget(q.opcao1);
    q.disposicao->addWidget(q.opcao2);
    q.disposicao->addStretch();
    return q;
}

MaskedEdit *caixaData(QWidget *pai, const QString &nome, int larguraTwips)
{
    auto *caixa = new MaskedEdit(QStringLiteral("##/##/####"), pai);
    caixa->setObjectName(nome);
    if (larguraTwips > 0) caixa->setFixedWidth(twipsToPixels(larguraTwips));
    return caixa;
}

std::pair<QPushButton *, QPushButton *> botoesCancelaConfirma(QWidget *janela)
{
    return {botao(janela, QStringLiteral("cmdCancelar"), QStringLiteral("[ESC]  &Cancelar"),
                  QStringLiteral("Fechar esta tela")),
            botao(janela, QStringLiteral("cmdOk"), QStringLiteral("&Confirmar"),
                  QStringLiteral("Selecionar o registro"))};
}

QVBoxLayout *dispoeDialogo(QWidget *janela, std::initializer_list<QWidget *> corpo,
                           std::initializer_list<QPushButton *> botoes)
{
    auto *pe = new QHBoxLayout;
    pe->addStretch();
    for (QPushButton *b : botoes)
        pe->addWidget(b);
    auto *layout = new QVBoxLayout(janela);
    for (QWidget *w : corpo)
        layout->addWidget(w);
    layout->addLayout(pe);
    return layout;
}

} // namespace ui

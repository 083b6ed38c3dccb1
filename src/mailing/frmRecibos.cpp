/*
 * Lets the user enter or change one receipt, which travels both ways through the shared
 * Tessar::Recibo. The caller fills that record and its Modo before exec(); carrega() copies it
 * into the boxes, and cmdOk_Click() copies checked text back. The caller learns the outcome from
 * Modo, which a save leaves as it was and fecha() turns into "CANCEL". The database is opened here
 * just to obtain the code of a new receipt, and the row itself is written by the caller.
 */
#include "mailing/frmRecibos.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Database.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/Leitura.h"
#include "platform/widgets/MaskedEdit.h"
#include "platform/widgets/Twips.h"
#include "shell/services/Rotinas.h"
#include "shell/services/Tessar.h"
#include "mailing/Recibos.h"

namespace
{

// The payer and signer columns hold 50 characters: longer text cannot be typed at all.
constexpr int LarguraNome = 50;
// The amount box holds up to 9.999.999,99, the largest amount written in words.
constexpr int LarguraValor = 12;

} // namespace

frmRecibos::frmRecibos(QWidget *parent) : ui::Janela(QStringLiteral("frmRecibos"), parent)
{
    setWindowTitle(QStringLiteral("Impressão de Recibos Avulsos"));
    ui::defineMoldura(this, ui::Moldura::Fixa);
    setFont(QFont(QStringLiteral("Verdana"), 10));

    auto *quadro = new QGroupBox(this);
    quadro->setObjectName(QStringLiteral("Frame1"));
    m_txtcodigo = new QLineEdit(quadro);
    m_txtcodigo->setObjectName(QStringLiteral("txtcódigo"));
    m_txtcodigo->setReadOnly(true);
    // QLineEdit also cuts text set by the program to this length. cmdOk_Click() reads the code
    // back from this box, so a code of more than three characters would return shortened.
    m_txtcodigo->setMaxLength(3);
    ui::fundoCinza(m_txtcodigo);
    m_txtcodigo->setFixedWidth(ui::twipsToPixels(800));
    m_txtrecebemosde = new QLineEdit(quadro);
    m_txtrecebemosde->setObjectName(QStringLiteral("txtrecebemosde"));
    m_txtrecebemosde->setMaxLength(LarguraNome);
    m_txtValor = new QLineEdit(quadro);
    m_txtValor->setObjectName(QStringLiteral("txtValor"));
    // The limit counts the separators too: 9.999.999,99 is seven digits, two dots, a comma and two
    // decimals, 12 characters.
    m_txtValor->setMaxLength(LarguraValor);
    m_txtData = ui::caixaData(quadro, "txtData", 0);
    m_txtassinante = new QLineEdit(quadro);
    m_txtassinante->setObjectName(QStringLiteral("txtassinante"));
    m_txtassinante->setMaxLength(LarguraNome);
    m_txtreferente = ui::caixaNotas(quadro, QStringLiteral("txtreferente"));

    auto *grade = new QGridLayout(quadro);
    using enum ui::Legenda;
    ui::linhaDeCampos(grade, Acima, 0, {{"Código", m_txtcodigo}, {"&Recebemos de", m_txtrecebemosde, 2}});
    ui::linhaDeCampos(grade, Acima, 2,
                      {{"&Valor", m_txtValor}, {"&Data", m_txtData}, {"&Assinante", m_txtassinante}});
    ui::linhaDeCampos(grade, Acima, 4, {{"Refer&ente a", m_txtreferente, 3}});
    grade->setColumnStretch(2, 1);

    m_cmdOk = ui::botao(this, "cmdOk", "&Gravar ");
    m_cmdCancelar = ui::botao(this, "cmdCancelar", "&Cancelar");
    ui::dispoeDialogo(this, {quadro}, {m_cmdCancelar, m_cmdOk});
    resize(ui::twipsToPixels(7335), ui::twipsToPixels(4185));
    setTabOrder(m_txtrecebemosde, m_txtValor);
    setTabOrder(m_txtValor, m_txtData);
    setTabOrder(m_txtData, m_txtassinante);
    setTabOrder(m_txtassinante, m_txtreferente);
    setTabOrder(m_txtreferente, m_cmdOk);
    setTabOrder(m_cmdOk, m_cmdCancelar);
    // The read-only code box comes last in the chain, so tabbing through the entry goes from the
    // payer to the buttons without stopping at it.
    setTabOrder(m_cmdCancelar, m_txtcodigo);

    setBotaoCancelar(m_cmdCancelar);
    ui::installEnterAsTab(this);
    for (QWidget *c : {static_cast<QWidget *>(m_txtrecebemosde), static_cast<QWidget *>(m_txtassinante),
                       static_cast<QWidget *>(m_txtreferente)})
        maiusculasAoSair(c);
    connect(m_cmdOk, &QPushButton::clicked, this, &frmRecibos::cmdOk_Click);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &frmRecibos::cmdCancelar_Click);
}

void frmRecibos::carrega()
{
    trata(QStringLiteral("Form_Load"), [&] {
        Tessar::FormataNumerico(m_txtValor, 0);
        const Tessar::RegistroRecibo &r = Tessar::Recibo;
        // "NOVO" needs a code of its own; any other mode keeps the code the caller put in the
        // record.
        if (r.Modo == QLatin1String("NOVO")) {
            db::Database banco = db::Database::open(Tessar::ArquivoDados());
            // The register refuses "&Novo" before this once the codes are used up.
            m_txtcodigo->setText(mailing::ProximoCodigoRecibo(banco).value_or(QString()));
        } else {
            m_txtcodigo->setText(mailing::FormataCodigo(r.Codigo));
        }
        m_txtassinante->setText(r.Assinante);
        // The format must stay one that Tessar::ConverteData() reads, as the text is converted
        // back on saving. 5 March 2024 shows as "05/03/2024", and an invalid date leaves the box
        // empty.
        m_txtData->setText(r.Data.toString(QStringLiteral("dd/MM/yyyy")));
        m_txtrecebemosde->setText(r.Nome);
        m_txtValor->setText(r.Valor.format());
        m_txtreferente->setPlainText(r.Referente);
        m_txtrecebemosde->setFocus();
    });
}

void frmRecibos::cmdOk_Click()
{
    trata(QStringLiteral("cmdOk_Click"), [&] {
        // The boxes are read once, so the values checked are the same ones that are stored below.
        const mailing::Digitado d{m_txtrecebemosde->text(), m_txtValor->text(), m_txtData->text(),
                                  m_txtassinante->text(), m_txtreferente->toPlainText()};
        if (const auto falha = mailing::ConfereRecibo(d)) {
            // The failure's campo is an index into this array, so its order must follow the
            // numbering used by ConfereRecibo(), not the order on screen: 1 is the date, 3 the
            // amount. The return below leaves the dialog open and Tessar::Recibo untouched.
            QWidget *campos[] = {m_txtrecebemosde, m_txtData, m_txtreferente, m_txtValor, m_txtassinante};
            corrige(campos[falha->campo], falha->mensagem, ui::Icon::Information);
            return;
        }
        Tessar::RegistroRecibo &r = Tessar::Recibo;
        r.Codigo = mailing::FormataCodigo(m_txtcodigo->text());
        r.Nome = d.nome;
        // The amount and the date are dereferenced without a test of their own, so they rely on
        // ConfereRecibo() having refused text that does not convert. Keep the check ahead of these
        // lines.
        r.Valor = *db::Currency::fromText(d.valor);
        r.Data = *Tessar::ConverteData(d.data);
        r.Assinante = d.assinante;
        r.Referente = d.referente;
        accept();
    });
}

void frmRecibos::cmdCancelar_Click()
{
    trata(QStringLiteral("cmdCancelar_Click"), [&] {
        // Answering no keeps the dialog open with everything typed.
        if (confirma(QStringLiteral("Tem certeza que deseja cancelar esse registro?"))) fecha();
    });
}

void frmRecibos::fecha()
{
    // The caller ignores the result of exec(), so this marker is what stops the entry from being
    // written. Without it Modo would still say "NOVO" or "ALTER" and pass for a save.
    Tessar::Recibo.Modo = QStringLiteral("CANCEL");
    QDialog::reject();
}

#include "data/frmAtzMdb.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "platform/db/EngineError.h"
#include "platform/widgets/Ampulheta.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Trap.h"
#include "platform/widgets/Twips.h"
#include "data/AtzMDB_Vardo.h"
#include "data/AtzMdb.h"

namespace
{

constexpr int px(int twips)
{
    return ui::twipsToPixels(twips);
}

QFont verdana(double pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

} // namespace

frmAtzMdb::frmAtzMdb(QWidget *parent) : ui::Janela(QStringLiteral("frmAtzMdb"), parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral(" Atualizando e Corrigindo Banco de Dados"));
    setModal(true);
    setFixedSize(px(6315), px(1605));

    m_frame1 = new QGroupBox(this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setGeometry(px(120), px(0), px(6090), px(1455));

    m_image1 = new QLabel(m_frame1);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setGeometry(px(120), px(240), px(480), px(480));
    m_image1->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));

    m_label1 = new QLabel(QStringLiteral("Aguarde... Otimizando o banco de dados..."), m_frame1);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setFont(verdana(9.75, true));
    m_label1->move(px(720), px(240));
    m_label1->adjustSize();

    m_label3 = new QLabel(
        QStringLiteral("Esta operação poderá demorar alguns minutos. No entanto, não interrompa o sistema."),
        m_frame1);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label3->setFont(verdana(8.25));
    m_label3->setWordWrap(true);
    m_label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label3->setGeometry(px(720), px(600), px(5175), px(495));

    m_lblDescricaoAtz = new QLabel(QStringLiteral("Aguarde..."), m_frame1);
    m_lblDescricaoAtz->setObjectName(QStringLiteral("lblDescriçãoAtz"));
    m_lblDescricaoAtz->setFont(verdana(8.25));
    QPalette azul = m_lblDescricaoAtz->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 128));
    m_lblDescricaoAtz->setPalette(azul);
    m_lblDescricaoAtz->move(px(720), px(1080));
    // Wide enough for the longest table or query name the routines show.
    m_lblDescricaoAtz->setMinimumWidth(px(5175));
    m_lblDescricaoAtz->adjustSize();

    if (const QScreen *tela = QApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

void frmAtzMdb::carrega()
{
    m_trabalhando = true;
    // After the show has returned to the event loop, so the modal loop is running.
    QTimer::singleShot(0, this, &frmAtzMdb::atualiza);
}

void frmAtzMdb::reject()
{
    if (m_trabalhando) return;
    ui::Janela::reject();
}

void frmAtzMdb::closeEvent(QCloseEvent *event)
{
    if (m_trabalhando) {
        event->ignore();
        return;
    }
    ui::Janela::closeEvent(event);
}

void frmAtzMdb::atualiza()
{
    QApplication::processEvents(); // the window is painted before the work starts
    ui::Ampulheta ampulheta;
    AtzMdb::MostraProgresso = true;
    AtzMdb::LabelProgresso = m_lblDescricaoAtz;

    ui::trap(QStringLiteral("frmAtzMdb - Form_Activate"), [&] {
        try {
            AtzMDB_Vardo::AtualizaEstrutura();
        } catch (const db::EngineError &e) {
            // Another program holding the file shows here as "in use" or "cannot lock" as well.
            const int n = e.number();
            if (n != db::err::InUseExclusive && n != db::err::Corrupt && n != db::err::FileInUse &&
                n != db::err::CannotLock)
                throw;
            ampulheta.termina();
            ui::msgBox(QStringLiteral("Os arquivos de dados estão abertos no momento.\r"
                                      "Feche todas as janelas do sistema e tente novamente."),
                       ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Compactação de Dados"), 1,
                       this);
        } catch (...) {
            ampulheta.termina(); // the reporter's box shows the arrow
            throw;
        }
    });
    ampulheta.termina();
    m_trabalhando = false;
    accept();
}

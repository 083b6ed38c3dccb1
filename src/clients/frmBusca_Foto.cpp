/*
 * Lets the user browse drives, folders and files for a client's picture, previews it and writes
 * its path into the register window. A change of drive sets the folder list, whose change sets the
 * file list; a click on a file loads the picture, sizes the scroll bars and writes the path.
 * Because the register's box is written during browsing, cancelling has to put back the path that
 * the register remembers. abreEm must run before the window loads, or carrega opens the current
 * folder first.
 */
#include "clients/frmBusca_Foto.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include "platform/widgets/Ampulheta.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/ListasArquivos.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Twips.h"
#include "clients/Foto.h"
#include "clients/frmClientes.h"

namespace
{

using ui::twipsRect;
using ui::twipsToPixels;

const QString MsgSemMidia = QStringLiteral("A unidade selecionada está vazia ou sem mídia inserida!");

} // namespace

// At 15 twips to a pixel this is 225 × 321. The clipping view, the picture box at rest and the
// scroll ranges all take their size from here, so they must change together.
QSize frmBusca_Foto::vista()
{
    return {twipsToPixels(3375), twipsToPixels(4815)};
}

frmBusca_Foto::frmBusca_Foto(frmClientes *cadastro)
    : ui::Janela(QStringLiteral("frmBusca_Foto"), cadastro), m_cadastro(cadastro)
{
    setWindowTitle(QStringLiteral("Localização da foto"));
    ui::defineMoldura(this, ui::Moldura::Livre);
    setFixedSize(twipsToPixels(9015), twipsToPixels(6585));

    auto *local = new QGroupBox(QStringLiteral("Localização:"), this);
    local->setGeometry(twipsRect(120, 120, 4695, 5460));
    m_Drive1 = new ui::ListaUnidades(local);
    m_Drive1->setObjectName(QStringLiteral("Drive1"));
    m_Drive1->setGeometry(twipsRect(120, 240, 4455, 315).adjusted(0, 0, 0, 6));
    m_Dir1 = new ui::ListaPastas(local);
    m_Dir1->setObjectName(QStringLiteral("Dir1"));
    m_Dir1->setGeometry(twipsRect(120, 720, 4455, 1890));
    m_File1 = new ui::ListaArquivos(local);
    m_File1->setObjectName(QStringLiteral("File1"));
    m_File1->setPatterns(clientes::Padroes);
    m_File1->setGeometry(twipsRect(120, 2760, 4455, 2625));

    m_fraVista = new QGroupBox(QStringLiteral("Visualização:"), this);
    m_fraVista->setObjectName(QStringLiteral("fraVista"));
    m_fraVista->setGeometry(twipsRect(4920, 120, 3975, 5460));
    // The view clips the picture box, which pans inside it.
    m_vista = new QWidget(m_fraVista);
    m_vista->setObjectName(QStringLiteral("vista"));
    m_vista->setGeometry(QRect(QPoint(twipsToPixels(120), twipsToPixels(240)), vista()));
    m_imgfoto = new QLabel(m_vista);
    m_imgfoto->setObjectName(QStringLiteral("imgfoto"));
    m_imgfoto->setToolTip(QStringLiteral("Clique com o botão direito do mouse para aletrar modo de visualização"));
    m_imgfoto->setGeometry(QRect(QPoint(0, 0), vista()));
    m_imgfoto->hide();
    // QLabel has no click signal; eventFilter catches the press that opens the view menu.
    m_imgfoto->installEventFilter(this);
    m_lblstatus = new QLabel(clientes::TxtNaoEncontrado, m_vista);
    m_lblstatus->setObjectName(QStringLiteral("lblstatusfoto"));
    m_lblstatus->setAlignment(Qt::AlignCenter);
    m_lblstatus->setGeometry(QRect(QPoint(0, 0), vista()));
    m_lblstatus->hide();
    // QRect::right() and bottom() give the last pixel inside the view, so adding 2 leaves a gap of
    // one pixel before the bars.
    const int direita = m_vista->geometry().right() + 2;
    const int baixo = m_vista->geometry().bottom() + 2;
    m_VscFoto = new QScrollBar(Qt::Vertical, m_fraVista);
    m_VscFoto->setObjectName(QStringLiteral("VscFoto"));
    m_VscFoto->setGeometry(direita, m_vista->y(), twipsToPixels(255), m_vista->height());
    m_HscFoto = new QScrollBar(Qt::Horizontal, m_fraVista);
    m_HscFoto->setObjectName(QStringLiteral("HscFoto"));
    m_HscFoto->setGeometry(m_vista->x(), baixo, m_vista->width(), twipsToPixels(255));
    // Sits in the corner where the two bars meet, and is shown only when both are.
    m_Command3 = new QPushButton(m_fraVista);
    m_Command3->setObjectName(QStringLiteral("Command3"));
    m_Command3->setGeometry(direita, baixo, twipsToPixels(255), twipsToPixels(255));
    m_Command3->setFocusPolicy(Qt::NoFocus);
    for (QWidget *w : {static_cast<QWidget *>(m_VscFoto), static_cast<QWidget *>(m_HscFoto),
                       static_cast<QWidget *>(m_Command3)})
        w->hide();

    m_lbllocal = new QLabel(QStringLiteral("Localização:"), this);
    m_lbllocal->setObjectName(QStringLiteral("lbllocal"));
    m_lbllocal->move(twipsToPixels(120), twipsToPixels(5640));
    m_lbllocal->setMaximumWidth(twipsToPixels(5200));
    m_lbllocal->setWordWrap(true);
    m_lbllocal->adjustSize();

    auto botao = [this](const char *nome, const QString &texto, int x) {
        QPushButton *b = ui::botao(this, nome, texto);
        b->setGeometry(twipsRect(x, 5640, 1095, 855));
        return b;
    };
    m_cmdLimpar = botao("cmdLimpar", QStringLiteral("&Excluir Foto"), 5400);
    m_cmdCancelar = botao("cmdCancelar", QStringLiteral("&Cancelar"), 6600);
    m_cmdOk = botao("cmdOk", QStringLiteral("&Ok"), 7800);
    // The dialog's cancel button: Esc empties the photograph and leaves the dialog open.
    setBotaoCancelar(m_cmdLimpar);

    m_mnuexibicao = new QMenu(QStringLiteral("Exibição"), this);
    m_mnuexibicao->setObjectName(QStringLiteral("mnuexibicao"));
    m_mnunormal = m_mnuexibicao->addAction(QStringLiteral("Tamanho &Normal"));
    m_mnunormal->setObjectName(QStringLiteral("mnunormal"));
    m_mnupadrao = m_mnuexibicao->addAction(QStringLiteral("Tamanho &Padrão"));
    m_mnupadrao->setObjectName(QStringLiteral("mnupadrao"));
    // The two items are in no exclusive group: each click toggles only its own tick, and the menu
    // slots keep exactly one ticked.
    for (QAction *a : {m_mnunormal, m_mnupadrao})
        a->setCheckable(true);
    m_mnunormal->setChecked(true);

    // This signal also fires when code changes the index, which is why carrega and abreEm block
    // it.
    connect(m_Drive1, &QComboBox::currentIndexChanged, this, &frmBusca_Foto::Drive1_Change);
    connect(m_Dir1, &ui::ListaPastas::pathChanged, this, &frmBusca_Foto::Dir1_Change);
    connect(m_File1, &ui::ListaArquivos::fileClicked, this, &frmBusca_Foto::File1_Click);
    connect(m_File1, &ui::ListaArquivos::fileDoubleClicked, this, &frmBusca_Foto::cmdOk_Click);
    connect(m_HscFoto, &QScrollBar::valueChanged, this, &frmBusca_Foto::HscFoto_Change);
    connect(m_VscFoto, &QScrollBar::valueChanged, this, &frmBusca_Foto::VscFoto_Change);
    connect(m_Command3, &QPushButton::clicked, this, &frmBusca_Foto::Command3_Click);
    connect(m_mnunormal, &QAction::triggered, this, &frmBusca_Foto::mnunormal_Click);
    connect(m_mnupadrao, &QAction::triggered, this, &frmBusca_Foto::mnupadrao_Click);
    connect(m_cmdOk, &QPushButton::clicked, this, &frmBusca_Foto::cmdOk_Click);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &frmBusca_Foto::cmdCancelar_Click);
    connect(m_cmdLimpar, &QPushButton::clicked, this, &frmBusca_Foto::cmdLimpar_Click);

    // Enter moves to the next control (a button keeps its Enter and is pressed by it).
    ui::installEnterAsTab(this);
    // Centred on the screen that holds the register. The fixed size set above must already be in
    // force, since rect() supplies the half width and half height.
    if (cadastro)
        if (const QScreen *tela = cadastro->screen()) move(tela->availableGeometry().center() - rect().center());
}

frmBusca_Foto::~frmBusca_Foto() = default;

void frmBusca_Foto::carrega()
{
    trata(QStringLiteral("Form_Load"), [&] {
        // abreEm has already chosen the folder, and the current one must not replace it.
        if (m_pastaPedida) return;
        const QString atual = QDir::currentPath();
        {
            // Unblocked, the new index would run Drive1_Change and send the folder list to the
            // drive's own path before the wanted folder is set.
            const QSignalBlocker bloqueio(m_Drive1);
            m_Drive1->setCurrentIndex(m_Drive1->indiceDe(atual));
        }
        m_Dir1->setPath(atual);
        // Drive1_Change did not run, so the drive to fall back on is recorded here.
        UnidadeAnterior = m_Drive1->currentIndex();
    });
}

// Sets the drive without its signal, then the folder, then the file. If the folder cannot be
// opened, no file is selected.
void frmBusca_Foto::abreEm(const QString &pasta, const QString &arquivo)
{
    m_pastaPedida = true;
    {
        const QSignalBlocker bloqueio(m_Drive1);
        m_Drive1->setCurrentIndex(m_Drive1->indiceDe(pasta));
        UnidadeAnterior = m_Drive1->currentIndex();
    }
    if (m_Dir1->setPath(pasta)) m_File1->selectFile(arquivo);
}

// With no file chosen this is the folder with its closing "/", never an empty text; cmdOk_Click
// therefore tests the file name first.
QString frmBusca_Foto::caminho() const
{
    return clientes::CaminhoFoto(m_Dir1->path(), m_File1->fileName());
}

void frmBusca_Foto::Drive1_Change()
{
    ui::Ampulheta a;
    trata(QStringLiteral("Drive1_Change"), [&] {
        if (!m_Dir1->setPath(m_Drive1->unidade())) {
            informa(MsgSemMidia);
            // The signal is not blocked here: going back to the previous index runs this slot
            // again for that drive. Should that drive fail too, the index is already the same, no
            // signal follows and the calls end.
            m_Drive1->setCurrentIndex(UnidadeAnterior);
            return;
        }
        // Recorded only once the folder list has accepted the drive, so a refused one never
        // becomes the fallback.
        UnidadeAnterior = m_Drive1->currentIndex();
        m_lbllocal->setText(clientes::Localizacao(m_Dir1->path(), QString()));
        m_lbllocal->adjustSize();
    });
}

void frmBusca_Foto::Dir1_Change()
{
    ui::Ampulheta a;
    trata(QStringLiteral("Dir1_Change"), [&] {
        m_File1->setPath(m_Dir1->path());
        // The new folder has no chosen file yet, so the label shows the folder alone. The
        // register's box keeps its path until a file is previewed or confirmed.
        m_lbllocal->setText(clientes::Localizacao(m_Dir1->path(), QString()));
        m_lbllocal->adjustSize();
    });
}

// The way a picked path reaches the register's box. A path of 200 characters passes; one of 201 is
// refused whole, not cut, and the box keeps its former text. The callers are not told: after a
// refusal the preview stays, and "&Ok" still closes the dialog.
void frmBusca_Foto::escreve(const QString &caminho)
{
    if (caminho.size() > clientes::TamanhoCaminho) {
        informa(clientes::MsgCaminhoLongo);
        return;
    }
    m_cadastro->txtfoto()->setText(caminho);
}

// Loads the picture first and touches the preview only when the result is known. The path is
// written last, once the picture is on show.
void frmBusca_Foto::File1_Click()
{
    ui::Ampulheta a;
    trata(QStringLiteral("File1_Click"), [&] {
        const QString c = caminho();
        m_lbllocal->setText(QStringLiteral("Localização: ") + c);
        m_lbllocal->adjustSize();
        const clientes::Foto f = clientes::Carrega(c);
        // The preview keeps the previous picture, and the register's box is not written.
        if (f.estado == clientes::Estado::Ilegivel) throw clientes::ImagemIlegivel(f);
        // caminho() is never empty, so what remains here is NaoEncontrado, for instance a file
        // deleted after it was listed.
        if (f.estado != clientes::Estado::Carregada) {
            // Shown as not loadable; the register's box is not written for it.
            m_imgfoto->hide();
            m_lblstatus->show();
            for (QWidget *w : {static_cast<QWidget *>(m_VscFoto), static_cast<QWidget *>(m_HscFoto),
                               static_cast<QWidget *>(m_Command3)})
                w->hide();
            return;
        }
        m_lblstatus->hide();
        m_imgfoto->setPixmap(QPixmap::fromImage(f.imagem));
        const bool padrao = m_mnupadrao->isChecked();
        // At normal size the box takes the picture's size and the view clips it. In standard mode
        // the box stays as large as the view and the picture is stretched to fill it, so there is
        // nothing to scroll and the empty Barras hides both bars.
        if (!padrao) m_imgfoto->resize(f.imagem.size());
        const clientes::Barras b = padrao ? clientes::Barras{} : clientes::BarrasDaVista(f.imagem.size(), vista());
        {
            // setRange may clamp the old value and setValue(0) may change it; either would move
            // the box through the Change slots while the bars are half set. With the signals
            // blocked, the box is moved to the origin explicitly below.
            const QSignalBlocker h(m_HscFoto), v(m_VscFoto);
            m_HscFoto->setRange(0, b.maximoH);
            m_HscFoto->setPageStep(b.paginaH);
            m_HscFoto->setSingleStep(b.passoH);
            m_HscFoto->setValue(0);
            m_VscFoto->setRange(0, b.maximoV);
            m_VscFoto->setPageStep(b.paginaV);
            m_VscFoto->setSingleStep(b.passoV);
            m_VscFoto->setValue(0);
        }
        m_HscFoto->setVisible(b.horizontal);
        m_VscFoto->setVisible(b.vertical);
        m_Command3->setVisible(b.horizontal && b.vertical);
        m_imgfoto->move(0, 0);
        m_imgfoto->show();
        escreve(c);
    });
}

// The box moves against the bar. For a picture 625 wide in the view of 225, the maximum of 400
// puts the box at x = -400, and columns 400 to 624 show, up to the far edge.
void frmBusca_Foto::HscFoto_Change(int valor)
{
    m_imgfoto->move(-valor, m_imgfoto->y());
}

void frmBusca_Foto::VscFoto_Change(int valor)
{
    m_imgfoto->move(m_imgfoto->x(), -valor);
}

void frmBusca_Foto::Command3_Click()
{
    trata(QStringLiteral("Command3_Click"), [&] {
        // Each bar that was not at 0 emits valueChanged, and its slot brings the box back in that
        // direction.
        m_HscFoto->setValue(0);
        m_VscFoto->setValue(0);
        m_imgfoto->setGeometry(QRect(QPoint(0, 0), vista()));
    });
}

// Both ticks are set here, whichever item was clicked. setChecked emits toggled but not triggered,
// so the menu slots are not called again.
void frmBusca_Foto::modoVista(bool padrao)
{
    m_imgfoto->setGeometry(QRect(QPoint(0, 0), vista()));
    m_imgfoto->setScaledContents(padrao);
    m_mnunormal->setChecked(!padrao);
    m_mnupadrao->setChecked(padrao);
}

void frmBusca_Foto::mnunormal_Click()
{
    trata(QStringLiteral("mnunormal_Click"), [&] {
        // Choosing the ticked item does nothing (the click has just unticked it).
        if (!m_mnupadrao->isChecked()) {
            m_mnunormal->setChecked(true);
            return;
        }
        modoVista(false);
    });
}

void frmBusca_Foto::mnupadrao_Click()
{
    trata(QStringLiteral("mnupadrão_Click"), [&] {
        // The mirror of mnunormal_Click: with the normal item unticked, standard size was already
        // in force and only its tick needs restoring.
        if (!m_mnunormal->isChecked()) {
            m_mnupadrao->setChecked(true);
            return;
        }
        modoVista(true);
    });
}

bool frmBusca_Foto::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_imgfoto && event->type() == QEvent::MouseButtonPress) {
        trata(QStringLiteral("imgfoto_Click"), [&] { m_mnuexibicao->popup(QCursor::pos()); });
        // The press is consumed, so the label does not handle it as well. The label is hidden
        // until a picture loads, so the menu cannot open before then.
        return true;
    }
    return ui::Janela::eventFilter(watched, event);
}

void frmBusca_Foto::cmdOk_Click()
{
    trata(QStringLiteral("cmdOk_Click"), [&] {
        // Without a chosen file the path would be the bare folder, so the register's box is left
        // alone. StatusFoto comes after the write, when the box holds its final text.
        if (!m_File1->fileName().isEmpty()) escreve(caminho());
        m_cadastro->StatusFoto();
        accept();
    });
}

void frmBusca_Foto::cmdCancelar_Click()
{
    trata(QStringLiteral("cmdCancelar_Click"), [&] {
        // Undoes what the previews or "&Excluir Foto" wrote. The remembered path goes straight
        // into the box, without the length check of escreve.
        m_cadastro->txtfoto()->setText(m_cadastro->Caminho);
        m_cadastro->StatusFoto();
        // The qualified name runs QDialog's own reject, whatever a class in between overrides.
        QDialog::reject();
    });
}

void frmBusca_Foto::cmdLimpar_Click()
{
    // The dialog stays open, so "&Cancelar" can still bring the remembered path back. StatusFoto
    // is not called from here, only when one of the other two buttons closes the dialog.
    m_cadastro->txtfoto()->setText(QString());
}

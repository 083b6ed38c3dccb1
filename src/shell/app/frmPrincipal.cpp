/*
 * Builds the main window's menus, toolbars and status bar and routes their commands, either to a
 * window opener found by name or to a function in app. Openers arrive through registerWindow() and
 * must be there before the window is constructed, because items are enabled or disabled once,
 * while the menus and bars are built. Toolbar buttons send a tag to a dispatcher, which mostly
 * calls the matching menu handler, so both routes do the same work. Closing goes through
 * closeEvent(), where m_confirmedExit decides whether the exit step in app::finaliza() still has
 * to run.
 */
#include "frmPrincipal.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "platform/os/Os.h"
#include "platform/widgets/Ampulheta.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Travas.h"
#include "platform/widgets/Trap.h"
#include "shell/services/Tessar.h"
#include "shell/services/Relatorio.h"
#include "shell/services/Rotinas.h"
#include "shell/services/TrataErro.h"
#include "shell/app/Inicio.h"

namespace
{

const QString kJanela = QStringLiteral("frmPrincipal");

// The map is built on first use, so registerWindow() also works when called during static
// initialisation, before this file's own globals exist.
std::map<QString, frmPrincipal::Opener> &registry()
{
    static std::map<QString, frmPrincipal::Opener> r;
    return r;
}

struct Item {
    const char *name;
    const char *caption;
    const char *shortcut;
    const char *window; // the window it opens, or nullptr for a command of its own
};

} // namespace

// A second registration under the same name replaces the first. One made after the window is built
// can be found by abreJanela(), but its menu item and button stay disabled.
void frmPrincipal::registerWindow(const QString &name, Opener opener)
{
    registry()[name] = std::move(opener);
}

frmPrincipal::frmPrincipal(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(kJanela);
    setWindowTitle(QStringLiteral("Talvo Tessaroldi"));
    m_area = new QMdiArea(this);
    m_area->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_area);
    criaMenus();
    criaBarras();
    criaStatus();
    Tessar::DefineControleRelatorio(&Report);
}

// Clears the shared report control if it still points at this window's Report, which is about to
// be destroyed; a control set by someone else since then is left alone.
frmPrincipal::~frmPrincipal()
{
    if (&Tessar::ControleRelatorio() == &Report) Tessar::DefineControleRelatorio(nullptr);
}

// Menu names and toolbar tags share one map, so "mnusimulacao" and "simula" are two separate
// actions. An unknown name gives nullptr.
QAction *frmPrincipal::action(const QString &name) const
{
    auto it = m_actions.find(name);
    return it == m_actions.end() ? nullptr : it->second;
}

// Counts from 1, unlike m_panels: 1 to 4 are the key panels, 5 the time, 6 the date, 7 to 9 the
// remaining ones. An index outside that range gives nullptr.
QLabel *frmPrincipal::statusPanel(int index) const
{
    return index >= 1 && index <= m_panels.size() ? m_panels[index - 1] : nullptr;
}

void frmPrincipal::criaMenus()
{
    // Adds one item and files it in m_actions under its name. A null window marks a command that
    // needs no registered opener and stays enabled. Captions are read as UTF-8 because they carry
    // accents; the names are plain ASCII.
    auto add = [this](QMenu *menu, const char *name, const char *caption, const char *shortcut,
                      void (frmPrincipal::*slot)(), const char *window) {
        QAction *a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        // Qt ignores the shortcut of a disabled action, so F11 does nothing while "frmConfig" has
        // no opener.
        if (shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        connect(a, &QAction::triggered, this, slot);
        // A window that is not part of this build yet keeps its item, disabled.
        if (window) a->setEnabled(registry().count(QString::fromLatin1(window)) > 0);
        m_actions[QString::fromLatin1(name)] = a;
        return a;
    };
    QMenu *cad = menuBar()->addMenu(QStringLiteral("&Cadastros"));
    add(cad, "mnucontas", "&Contas...", nullptr, &frmPrincipal::mnucontas_Click, "frmContasTipos");
    cad->addSeparator();
    add(cad, "mnuclientes", "&Clientes...", nullptr, &frmPrincipal::mnuclientes_Click, "frmClientes");
    add(cad, "mnurelclientes", "&Relatório de Clientes...", nullptr, &frmPrincipal::mnurelclientes_Click,
        "frmRelClientes");
    add(cad, "mnuferiados", "&Tabela de Feriados...", "Ctrl+F", &frmPrincipal::mnuferiados_Click,
        "frmTabelas");
    cad->addSeparator();
    add(cad, "mnusair", "&Sair", nullptr, &frmPrincipal::mnusair_Click, nullptr);

    QMenu *mov = menuBar()->addMenu(QStringLiteral("&Movimento"));
    add(mov, "mnuchequesrecebidos", "&Cheques Recebidos...", nullptr,
        &frmPrincipal::mnuchequesrecebidos_Click, "frmChequesRecebidos");
    add(mov, "mnufluxocontas", "&Fluxo de Contas...", nullptr, &frmPrincipal::mnufluxocontas_Click,
        "frmContasFluxo");
    mov->addSeparator();
    add(mov, "mnusimulacao", "&Simulação...", "F6", &frmPrincipal::mnusimulacao_Click, "frmSimula");

    QMenu *fer = menuBar()->addMenu(QStringLiteral("F&erramentas"));
    add(fer, "mnucalculadora", "&Calculadora...", "F9", &frmPrincipal::mnucalculadora_Click, nullptr);
    add(fer, "mnucalfin", "Cálculo de Financiamento...", nullptr, &frmPrincipal::mnucalfin_Click,
        "frmCalculosFin");
    fer->addSeparator();
    add(fer, "mnualtdata", "&Alterar Data do Sistema...", "Ctrl+D", &frmPrincipal::mnualtdata_Click, nullptr);
    add(fer, "mnuconfigsys", "Con&figurações do Sistema...", "F11", &frmPrincipal::mnuconfigsys_Click,
        "frmConfig");
    fer->addSeparator();
    add(fer, "mnugerenciamentousuarios", "&Gerenciamento de Usuários...", nullptr,
        &frmPrincipal::mnugerenciamentousuarios_Click, nullptr);
    add(fer, "mnualtsenhas", "&Alterar Senha do Usuário...", "Ctrl+S", &frmPrincipal::mnualtsenhas_Click,
        nullptr);
    fer->addSeparator();
    add(fer, "mnubackup", "Cópia de &Segurança...", "F12", &frmPrincipal::mnubackup_Click, nullptr);
    add(fer, "mnurestore", "&Restaurar Backup...", nullptr, &frmPrincipal::mnurestore_Click, nullptr);
    fer->addSeparator();
    add(fer, "mnuimprecibo", "&Impressão de Recibos Avulsos...", nullptr, &frmPrincipal::mnuimprecibo_Click,
        "frmRecibosAvulso");
    add(fer, "mnumala", "&Mala Direta...", nullptr, &frmPrincipal::mnumala_Click, "frmMalaDireta");

    // Every window is modal, so the window list stays empty and the arrangement items do nothing.
    QMenu *jan = menuBar()->addMenu(QStringLiteral("&Janela"));
    jan->addAction(QStringLiteral("&Organizar Ícones"));
    jan->addSeparator();
    jan->addAction(QStringLiteral("&Em Cascata"));
    jan->addAction(QStringLiteral("&Vertical"));
    jan->addAction(QStringLiteral("&Horizontal"));

    QMenu *aju = menuBar()->addMenu(QStringLiteral("Aju&da"));
    add(aju, "mnuobtersuporte", "&Como obter suporte...", nullptr, &frmPrincipal::mnuobtersuporte_Click,
        nullptr);
    aju->addSeparator();
    add(aju, "mnutalvo", "&Sobre a Talvo...", nullptr, &frmPrincipal::mnutalvo_Click, nullptr);
    add(aju, "mnusobre2", "&Sobre este software...", nullptr, &frmPrincipal::mnusobre2_Click, "frmSoftware");
}

QIcon frmPrincipal::iconeDaBarra(QStyle::StandardPixmap icone) const
{
    // A theme's icon may bring no disabled image of its own, and a disabled button then looks
    // like any other: the disabled image is drawn from the normal one, greyed by the style.
    const QIcon tema = style()->standardIcon(icone);
    QIcon r;
    // Several sizes are stored so that the icon has a close match at other sizes than the bars' 32
    // pixels. A size the theme cannot supply is skipped; if it supplies none, the result is an
    // empty icon.
    for (const int lado : {16, 24, 32, 48}) {
        const QPixmap normal = tema.pixmap(QSize(lado, lado));
        if (normal.isNull()) continue;
        QStyleOption opcao;
        opcao.initFrom(this);
        r.addPixmap(normal, QIcon::Normal);
        r.addPixmap(style()->generatedIconPixmap(QIcon::Disabled, normal, &opcao), QIcon::Disabled);
    }
    return r;
}

void frmPrincipal::criaBarras()
{
    // The lambda connected below copies the tag and the member pointer, because it runs long after
    // this call has returned. The tag is also the key in m_actions, so it must differ from the
    // other tags and from the menu names.
    auto button = [this](QToolBar *bar, const char *tag, const char *tip, QStyle::StandardPixmap icon,
                         void (frmPrincipal::*dispatch)(const QString &), const char *window) {
        QAction *a = bar->addAction(iconeDaBarra(icon), QString::fromUtf8(tip));
        a->setObjectName(QString::fromLatin1(tag));
        a->setData(QString::fromLatin1(tag));
        a->setToolTip(QString::fromUtf8(tip));
        const QString t = QString::fromLatin1(tag);
        connect(a, &QAction::triggered, this, [this, dispatch, t] { (this->*dispatch)(t); });
        if (window) a->setEnabled(registry().count(QString::fromLatin1(window)) > 0);
        m_actions[t] = a;
    };
    m_tbFinanceiro = addToolBar(QStringLiteral("tbFinanceiro"));
    m_tbFinanceiro->setObjectName(QStringLiteral("tbFinanceiro"));
    m_tbFinanceiro->setMovable(false);
    m_tbFinanceiro->setIconSize(QSize(32, 32));
    button(m_tbFinanceiro, "simula", "Cálculo para Simulação de Deságio de Cheques",
           QStyle::SP_FileDialogDetailedView, &frmPrincipal::tbFinanceiro_ButtonClick, "frmSimula");
    button(m_tbFinanceiro, "cheques", "Lançamento de Cheques Recebidos", QStyle::SP_FileDialogContentsView,
           &frmPrincipal::tbFinanceiro_ButtonClick, "frmChequesRecebidos");
    m_tbVardo = addToolBar(QStringLiteral("tbVardo"));
    m_tbVardo->setObjectName(QStringLiteral("tbVardo"));
    m_tbVardo->setMovable(false);
    m_tbVardo->setIconSize(QSize(32, 32));
    button(m_tbVardo, "backup", "Efetua o backup do banco de dados", QStyle::SP_DriveFDIcon,
           &frmPrincipal::tbVardo_ButtonClick, nullptr);
    button(m_tbVardo, "calculadora", "Calculadora do Windows", QStyle::SP_ComputerIcon,
           &frmPrincipal::tbVardo_ButtonClick, nullptr);
    button(m_tbVardo, "compact", "Reorganização do Banco de Dados", QStyle::SP_BrowserReload,
           &frmPrincipal::tbVardo_ButtonClick, nullptr);
    button(m_tbVardo, "finaliza", "Finaliza o Sistema", QStyle::SP_DialogCloseButton,
           &frmPrincipal::tbVardo_ButtonClick, nullptr);
}

void frmPrincipal::criaStatus()
{
    const char *fixed[] = {"CAPS", "NUM", "INS", "SCRL"};
    for (const char *t : fixed) {
        auto *l = new QLabel(QString::fromLatin1(t), this);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setEnabled(false);
        m_panels << l;
        statusBar()->addWidget(l);
    }
    // The arguments follow the order of the fixed array: CAPS, NUM, INS, SCRL. Reordering that
    // array would tie a label to another key's position.
    new ui::PaineisTeclas(m_panels[0], m_panels[1], m_panels[2], m_panels[3], this);
    // The first two, at indexes 4 and 5, take the time and the date and keep their natural width;
    // the last three share the remaining space through stretch 1.
    for (int i = 0; i < 5; ++i) {
        auto *l = new QLabel(this);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_panels << l;
        statusBar()->addWidget(l, i >= 2 ? 1 : 0);
    }
    // Fills the clock at once instead of after the timer's first second. It writes to panels 4 and
    // 5, so it has to come after the loop that creates them.
    atualizaHora();
    auto *clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &frmPrincipal::atualizaHora);
    clock->start(1000);
}

void frmPrincipal::atualizaHora()
{
    // One reading serves both panels, so the time and the date cannot fall on different sides of
    // midnight.
    const QDateTime agora = os::now();
    m_panels[4]->setText(agora.toString(QStringLiteral("HH:mm")));
    m_panels[5]->setText(agora.toString(QStringLiteral("dd/MM/yyyy")));
}

// A name without an opener is ignored silently. The opener receives this window as its argument.
void frmPrincipal::abreJanela(const QString &name)
{
    auto it = registry().find(name);
    if (it != registry().end()) it->second(this);
}

bool frmPrincipal::MDIForm_Load()
{
    return app::carrega(*this);
}

// Runs after each activation of the window, not just the first, and keeps no flag here:
// app::primeiraAtivacao() is entered again whenever the user comes back to the window.
void frmPrincipal::MDIForm_Activate()
{
    ui::trap(kJanela + QStringLiteral(" - MDIForm_Activate"), [this] { app::primeiraAtivacao(*this); });
}

bool frmPrincipal::event(QEvent *e)
{
    const bool r = QMainWindow::event(e);
    // The zero timer lets Qt finish handling the activation before the start-up work runs from the
    // event loop. With this window as its context, the call is dropped if the window is destroyed
    // first.
    if (e->type() == QEvent::WindowActivate) QTimer::singleShot(0, this, &frmPrincipal::MDIForm_Activate);
    return r;
}

bool frmPrincipal::MDIForm_Unload()
{
    // Starts as false so that an error handled by ui::trap() inside app::finaliza() keeps the
    // window open.
    bool fecha = false;
    ui::trap(kJanela + QStringLiteral(" - MDIForm_Unload"), [&] { fecha = app::finaliza(); });
    return fecha;
}

// The flag is tested first, so once an exit is confirmed a further close event does not ask again.
// A restore sets it beforehand and thereby skips MDIForm_Unload() altogether. A refused exit
// leaves the flag false, and the next attempt asks anew.
void frmPrincipal::closeEvent(QCloseEvent *e)
{
    if (m_confirmedExit || MDIForm_Unload()) {
        m_confirmedExit = true;
        e->accept();
    } else {
        e->ignore();
    }
}

// Handlers that only open a window have no trap of their own.
void frmPrincipal::mnucontas_Click()
{
    abreJanela(QStringLiteral("frmContasTipos"));
}
void frmPrincipal::mnurelclientes_Click()
{
    abreJanela(QStringLiteral("frmRelClientes"));
}
void frmPrincipal::mnuchequesrecebidos_Click()
{
    abreJanela(QStringLiteral("frmChequesRecebidos"));
}
void frmPrincipal::mnusimulacao_Click()
{
    abreJanela(QStringLiteral("frmSimula"));
}
void frmPrincipal::mnucalfin_Click()
{
    abreJanela(QStringLiteral("frmCalculosFin"));
}
void frmPrincipal::mnuconfigsys_Click()
{
    abreJanela(QStringLiteral("frmConfig"));
}
void frmPrincipal::mnuimprecibo_Click()
{
    abreJanela(QStringLiteral("frmRecibosAvulso"));
}
void frmPrincipal::mnumala_Click()
{
    abreJanela(QStringLiteral("frmMalaDireta"));
}
void frmPrincipal::mnualtsenhas_Click()
{
    app::alteraSenha();
}

// The text given to ui::trap() joins the window's and the handler's names, here "frmPrincipal -
// mnuclientes_Click"; the other trapped handlers follow the same pattern, so keep it in step when
// renaming one.
void frmPrincipal::mnuclientes_Click()
{
    ui::trap(kJanela + QStringLiteral(" - mnuclientes_Click"),
             [this] { abreJanela(QStringLiteral("frmClientes")); });
}

void frmPrincipal::mnuferiados_Click()
{
    ui::trap(kJanela + QStringLiteral(" - mnuferiados_Click"),
             [this] { abreJanela(QStringLiteral("frmTabelas")); });
}

void frmPrincipal::mnufluxocontas_Click()
{
    ui::trap(kJanela + QStringLiteral(" - mnufluxocontas_Click"),
             [this] { abreJanela(QStringLiteral("frmContasFluxo")); });
}

// Asks nothing itself: close() raises closeEvent(), which holds the exit question.
void frmPrincipal::mnusair_Click()
{
    ui::trap(kJanela + QStringLiteral(" - mnusair_Click"), [this] { close(); });
}

void frmPrincipal::mnucalculadora_Click()
{
    ui::trap(kJanela + QStringLiteral(" - mnucalculadora_Click"), [this] {
        if (!app::iniciaCalculadora())
            ui::msgBox(QStringLiteral("Calculadora não disponível no sistema!"), ui::Buttons::Ok,
                       ui::Icon::Exclamation, windowTitle(), 1, this);
    });
}

void frmPrincipal::mnualtdata_Click()
{
    ui::trap(kJanela + QStringLiteral(" - mnualtdata_Click"), [] { app::alteraDataSistema(); });
}

// The right is checked at the click, not when the menu is built, so the item is enabled for
// everyone. A refused user sees the message first, and app::acessoNegado() is called once it has
// been answered.
void frmPrincipal::mnugerenciamentousuarios_Click()
{
    ui::trap(kJanela + QStringLiteral(" - mnugerenciamentousuarios_Click"), [this] {
        if (app::administrador()) {
            app::gerenciaUsuarios();
        } else {
            ui::msgBox(QStringLiteral("Acesso negado!"), ui::Buttons::Ok, ui::Icon::Exclamation,
                       QStringLiteral("Gerenciamento de Usuários"), 1, this);
            app::acessoNegado(QStringLiteral("Acesso negado à Manutenção de Senhas!"));
        }
    });
}

// The result is dropped because true is reserved for a restore that replaced the files.
void frmPrincipal::mnubackup_Click()
{
    ui::trap(kJanela + QStringLiteral(" - mnubackup_Click"), [] { app::copiaSeguranca(false); });
}

void frmPrincipal::mnurestore_Click()
{
    ui::trap(kJanela + QStringLiteral(" - mnurestore_Click"), [this] {
        // False means the files were not replaced, and the program carries on. Otherwise the flag
        // must be set before close(), since closeEvent() reads it during that call.
        if (!app::copiaSeguranca(true)) return;
        // The user was told why: the program ends without the exit question.
        m_confirmedExit = true;
        close();
    });
}

void frmPrincipal::mnuobtersuporte_Click()
{
    ui::trap(kJanela + QStringLiteral(" - mnuobtersuporte_Click"), [] { app::comoObterSuporte(); });
}

void frmPrincipal::mnutalvo_Click()
{
    ui::trap(kJanela + QStringLiteral(" - mnutalvo_Click"), [] { app::sobreEmpresa(); });
}

void frmPrincipal::mnusobre2_Click()
{
    ui::trap(kJanela + QStringLiteral(" - mnusobre2_Click"),
             [this] { abreJanela(QStringLiteral("frmSoftware")); });
}

// Reached from the "compact" button; criaMenus() adds no item for it.
void frmPrincipal::mnucompact_Click()
{
    ui::trap(kJanela + QStringLiteral(" - mnucompact_Click"), [] {
        // Lives until the lambda ends, also when the work throws, so it is already gone when
        // ui::trap() deals with the error.
        const ui::Ampulheta ampulheta;
        app::atualizaEReorganiza();
    });
}

// The two handlers called here have no trap of their own, so from the toolbar their errors are
// caught under this function's label. An unknown tag does nothing.
void frmPrincipal::tbFinanceiro_ButtonClick(const QString &tag)
{
    ui::trap(kJanela + QStringLiteral(" - tbFinanceiro_ButtonClick"), [&] {
        if (tag == QLatin1String("simula"))
            mnusimulacao_Click();
        else if (tag == QLatin1String("cheques"))
            mnuchequesrecebidos_Click();
    });
}

// The menu handlers called here bring their own trap, nested in this one. "finaliza" calls close()
// directly instead of mnusair_Click(), with the same path through closeEvent().
void frmPrincipal::tbVardo_ButtonClick(const QString &tag)
{
    ui::trap(kJanela + QStringLiteral(" - tbVardo_ButtonClick"), [&] {
        if (tag == QLatin1String("backup"))
            mnubackup_Click();
        else if (tag == QLatin1String("calculadora"))
            mnucalculadora_Click();
        else if (tag == QLatin1String("compact"))
            mnucompact_Click();
        else if (tag == QLatin1String("finaliza"))
            close();
    });
}

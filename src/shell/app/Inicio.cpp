#include "Inicio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QPixmap>
#include <QVersionNumber>

#include <cmath>

#include "platform/access/ControleAcesso.h"
#include "platform/backup/CopiaSeguranca.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/os/Os.h"
#include "platform/report/ReportControl.h"
#include "platform/utilities/Utilitarios.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Trap.h"
#include "shell/services/Acesso.h"
#include "shell/services/Rotinas.h"
#include "shell/services/Tessar.h"
#include "shell/services/TrataErro.h"
#include "data/Esquema.h"
#include "data/frmAtzMdb.h"
#include "shell/app/Reconhecendo_User.h"
#include "shell/app/frmPrincipal.h"
#include "shell/app/frmSplash.h"

namespace app
{

namespace
{

// The presence of this file in the data folder asks for an upgrade. carrega reacts by completing
// USER.MDB and leaves the file there; trabalhoSplash runs the upgrade window and then deletes it.
const QString kMarcador = QStringLiteral("atualiza.cmd");

QString arquivoDados(const QString &nome)
{
    return os::pathNoCase(Tessar::PastaDados, nome);
}

bool existeNaPastaDados(const QString &nome)
{
    return os::existsNoCase(Tessar::PastaDados, nome);
}

// The conversions of the configuration files fail as the run time did: 13, type mismatch;
// 6, overflow.
double numero(const QString &texto)
{
    // The plain form with a decimal point is tried first and the Brazilian one only when that
    // fails: "1.234" is 1.234, while "1,5" gives 1.5 and "1.234,5" gives 1234.5. In a file read by
    // LeitorCampos a decimal comma needs quotes around the field, or it splits the number in two.
    QString t = texto.trimmed();
    bool ok = false;
    double v = t.toDouble(&ok);
    if (!ok) v = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(t, &ok);
    if (!ok) throw Tessar::ErroExecucao(13, QStringLiteral("Tipos incompatíveis"));
    return v;
}

std::int16_t inteiro16(const QString &texto)
{
    // The range is tested after rounding, so 32767.4 is accepted as 32767 while 32767.5 becomes
    // 32768 and fails with error 6.
    const double v = std::nearbyint(numero(texto)); // rounds halves to even, as the conversion did
    if (v < -32768 || v > 32767) throw Tessar::ErroExecucao(6, QStringLiteral("Estouro"));
    return std::int16_t(v);
}

// Null when no window of the program is active; the dialogs opened with it then have no parent.
QWidget *janelaAtiva()
{
    return QApplication::activeWindow();
}

// Strips both kinds of slash, however many: "/dados//" gives "/dados". The size test keeps a lone
// "/", which would otherwise turn into an empty path.
QString semBarraFinal(QString pasta)
{
    while (pasta.size() > 1 && (pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\'))))
        pasta.chop(1);
    return pasta;
}

// Where the program's own report files are: CHEQUES_REPORTS_DIR, else "reports" beside the
// executable or one folder up (the build tree).
QString pastaRelatorios()
{
    // The variable wins without a check that the folder exists. An empty result means that no
    // folder was found, and carrega then skips the installation of the layouts.
    const QString env = qEnvironmentVariable("CHEQUES_REPORTS_DIR");
    if (!env.isEmpty()) return env;
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString &c : {dir + QStringLiteral("/reports"), dir + QStringLiteral("/../reports")})
        if (QFileInfo(c).isDir()) return c;
    return QString();
}

} // namespace

// Splits the whole text in one pass, so proximo only walks a finished list. Inside quotes, commas
// and line ends are ordinary text: the line "a, b",c gives the two fields a, b and c. Spaces at
// both ends are cut even from a quoted field.
LeitorCampos::LeitorCampos(const QString &path)
{
    const std::optional<QString> texto = os::readWin1252File(path);
    if (!texto) throw Tessar::ErroExecucao(53, QStringLiteral("Arquivo não encontrado: ") + path);
    QString campo;
    bool entreAspas = false, temCampo = false;
    auto fecha = [&] {
        m_campos << campo.trimmed();
        campo.clear();
        temCampo = false;
    };
    for (QChar c : *texto) {
        if (entreAspas) {
            if (c == QLatin1Char('"'))
                entreAspas = false;
            else
                campo += c;
        } else if (c == QLatin1Char('"')) {
            entreAspas = true;
            // Marks the field as started even if nothing follows, so that "" at a line end counts
            // as an empty field.
            temCampo = true;
        } else if (c == QLatin1Char(',')) {
            // A comma closes a field even when it is empty: a,,b gives three fields.
            fecha();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // A line end closes only a field that was started. The second character of a CR LF
            // pair, an empty line or a comma just before the line end therefore adds no field.
            if (temCampo || !campo.trimmed().isEmpty()) fecha();
        } else {
            campo += c;
            temCampo = true;
        }
    }
    // The last field has no separator after it when the file does not end in a line end.
    if (temCampo || !campo.trimmed().isEmpty()) fecha();
}

QString LeitorCampos::proximo()
{
    if (m_pos >= m_campos.size())
        throw Tessar::ErroExecucao(62, QStringLiteral("Entrada além do fim do arquivo"));
    return m_campos[m_pos++];
}

// The third number follows the second without a dot, so 3.1.12 gives "3.112". A number absent from
// the text counts as 0: "3.1" gives "3.10".
QString versaoTitulo(const QString &versao)
{
    const QVersionNumber v = QVersionNumber::fromString(versao);
    return QString::number(v.majorVersion()) + QLatin1Char('.') + QString::number(v.minorVersion()) +
           QString::number(v.microVersion());
}

bool carrega(frmPrincipal &janela)
{
    bool completo = false;
    ui::trap(QStringLiteral("frmPrincipal - MDIForm_Load"), [&] {
        data::DeclaraCodigos();
        const QString programa = os::programFolder();
        if (auto cpm = os::findFileNoCase(programa, QStringLiteral("cpm.ini"))) {
            LeitorCampos campos(*cpm);
            Tessar::PastaDados = semBarraFinal(campos.proximo());
            Tessar::PastaAcesso = campos.proximo();
        } else {
            Tessar::PastaDados = programa;
            Tessar::PastaAcesso = programa;
        }
        // A restore the program was killed in is settled before any file of the folder is opened.
        if (const auto retomada = backup::CopiaSeguranca::retomaRestauracao(Tessar::PastaDados)) {
            ui::msgBox(retomada->mensagem, ui::Buttons::Ok,
                       retomada->ok() ? ui::Icon::Information : ui::Icon::Critical, janela.windowTitle());
            if (!retomada->ok()) os::endProgram(0);
        }

        if (auto cfg = os::findFileNoCase(programa, QStringLiteral("simula.cfg"))) {
            LeitorCampos campos(*cfg);
            Tessar::DMais = inteiro16(campos.proximo());
            numero(campos.proximo()); // read and converted; nothing uses it
        } else {
            Tessar::DMais = 2;
        }

        if (existeNaPastaDados(kMarcador)) Reconhecendo_User::CriaUserMDB();

        if (!existeNaPastaDados(QStringLiteral("USER.MDB"))) {
            ui::msgBox(QStringLiteral("Não foi possível localizar o arquivo de configurações do usuário!"),
                       ui::Buttons::Ok, ui::Icon::Critical, janela.windowTitle());
            os::endProgram(0);
        }
        Reconhecendo_User::GravaEmpresa();
        report::ReportControl::setDefaultCompanyName(Reconhecendo_User::Empresa.Nome);
        Tessar::ObjAcesso().Inicializa(Tessar::PastaAcesso);

        if (!QFileInfo::exists(Tessar::ArquivoDados())) {
            ui::msgBox(QStringLiteral("Não foi possível localizar o arquivo de dados!"), ui::Buttons::Ok,
                       ui::Icon::Critical, janela.windowTitle());
            os::endProgram(0);
        }

        // The report layouts shipped with the program join the data folder when it lacks them.
        if (const QString relatorios = pastaRelatorios(); !relatorios.isEmpty())
            report::installMissingReports(relatorios, Tessar::PastaDados);

        {
            frmSplash splash(&janela);
            splash.exec();
        }

        janela.statusPanel(7)->setText(Reconhecendo_User::Empresa.Nome);

        const QString fundo = arquivoDados(QStringLiteral("fundo.bmp"));
        if (QFileInfo::exists(fundo)) {
            QPixmap imagem(fundo);
            // The picture is tiled over the client area, as a desktop wallpaper would be.
            if (!imagem.isNull())
                if (auto *area = qobject_cast<QMdiArea *>(janela.centralWidget()))
                    area->setBackground(imagem);
        }

        Tessar::CasasDecMoeda = 2;
        Tessar::CasasDecQtde = 3;
        Tessar::FormatoMoeda =
            QStringLiteral("#,") + Tessar::Repete(QStringLiteral("#"), Tessar::CasasDecMoeda) +
            QStringLiteral("0.") + Tessar::Repete(QStringLiteral("0"), Tessar::CasasDecMoeda);
        completo = true;
    });
    return completo;
}

// The upgrade comes before the configuration table is opened, so the settings are read from the
// upgraded data.
void trabalhoSplash()
{
    Tessar::Aguarda(3.0);
    if (existeNaPastaDados(kMarcador)) {
        {
            frmAtzMdb atualiza(janelaAtiva());
            atualiza.exec();
        }
        // Deleted only after the upgrade window has closed: if the program is killed during the
        // upgrade, the marker is still there and the next start asks for it again.
        QFile::remove(arquivoDados(kMarcador));
    }

    db::Recordset config(db::Database::open(Tessar::ArquivoDados()),
                         QStringLiteral("Config"));
    if (config.recordCount() == 0) {
        config.addNew();
        // Raw amounts count ten-thousandths: 2000 * 10000 is 2000.0000, and the 3800 below is
        // 0.3800.
        config.setValue(QStringLiteral("LIMITE"), QVariant::fromValue(db::Currency::fromRaw(2000 * 10000)));
        config.setValue(QStringLiteral("CPMF"), QVariant::fromValue(db::Currency::fromRaw(3800)));
        config.setValue(QStringLiteral("CMC7"), false);
        config.update();
        // Reads the table again so that moveFirst below finds the row just added.
        config.requery();
    }
    config.moveFirst();
    // A value that yields no amount, such as Null, becomes a default Currency instead of stopping
    // the start-up.
    Tessar::Limite =
        db::Currency::fromVariant(config.value(QStringLiteral("LIMITE"))).value_or(db::Currency());
    Tessar::IOF = db::Currency::fromVariant(config.value(QStringLiteral("IOF"))).value_or(db::Currency());
    // An older row may hold Null here: that is the switch off.
    const QVariant cmc7 = config.value(QStringLiteral("CMC7"));
    Tessar::CMC7 = cmc7.isValid() && !cmc7.isNull() && cmc7.toBool();
}

void primeiraAtivacao(frmPrincipal &janela)
{
    // The log-on's own windows activate the main window again when they close.
    static bool emAndamento = false;
    // Two guards: a user name means that the log-on is done, and the flag turns away activations
    // that arrive while Login is still showing its windows and the name is still empty.
    if (!Tessar::NomeUsuario.isEmpty() || emAndamento) return;
    emAndamento = true;
    // The destructor lowers the flag on every way out of the function, an exception from Login
    // included; otherwise no later activation could ask for the log-on again.
    struct Fim {
        ~Fim() { emAndamento = false; }
    } fim;
    janela.setWindowTitle(janela.windowTitle() + QStringLiteral(" - Versão ") +
                          versaoTitulo(QCoreApplication::applicationVersion()));
    useraccess::ControleAcesso &acesso = Tessar::ObjAcesso();
    acesso.setParentWidget(&janela);
    if (!acesso.Login(false, os::executableName())) os::endProgram(0);
    Tessar::NomeUsuario = acesso.NomeUsuario();
    janela.statusPanel(8)->setText(Tessar::NomeUsuario);
}

bool finaliza()
{
    // Logoff runs only after a Yes. Any other answer returns before it, so the session stays open
    // together with the window.
    if (ui::msgBox(QStringLiteral("Deseja finalizar o sistema ?"), ui::Buttons::YesNo, ui::Icon::Question,
                   QStringLiteral("Talvo Tessaroldi")) != ui::Answer::Yes)
        return false;
    Tessar::ObjAcesso().Logoff();
    return true;
}

bool iniciaCalculadora()
{
    // The calculators of the Linux desktops stand in for "calc.exe".
    static const QStringList calculadoras{QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                          QStringLiteral("mate-calc"),        QStringLiteral("galculator"),
                                          QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};
    // Each folder is searched for all the names before the next folder, and the search path comes
    // last. The first program found decides the result: if it fails to start, the others are not
    // tried.
    for (const QString &pasta : {Tessar::PastaWindows(), Tessar::PastaSistema()})
        for (const QString &nome : calculadoras)
            if (auto achado = os::findFileNoCase(pasta, nome)) return os::startDetached(*achado);
    if (auto achado = os::findOnPath(calculadoras)) return os::startDetached(*achado);
    return false;
}

void alteraDataSistema()
{
    // isOpen is passed as a function, not as a result, so the component can ask for the state at
    // the moment it needs it.
    utilities::Utilitarios u(db::Database::isOpen);
    u.setParentWidget(janelaAtiva());
    u.AlteraDataSistema();
}

bool administrador()
{
    return Tessar::ObjAcesso().Administrador();
}

void gerenciaUsuarios()
{
    Tessar::ObjAcesso().GerenciaUsuarios();
}

void acessoNegado(const QString &mensagem)
{
    Tessar::ObjAcesso().AcessoNegado();
    Tessar::ObjAcesso().MensagemAcessoNegado(mensagem);
}

void alteraSenha()
{
    Tessar::ObjAcesso().AlteraSenha();
}

// What a restore must find in the archive's databases: at least the tables the start-up reads,
// and a user store that holds users (an empty one would hand the administrator's place to
// whoever starts the program next).
backup::Exigencias exigenciasDaCopia()
{
    // Each entry names a file, the tables it must have and the tables that must hold rows. The
    // first two files have no table in the second list, because an empty one is filled at
    // start-up: trabalhoSplash adds the Config row and GravaEmpresa rewrites USUÁRIO.
    const QString usuarios = useraccess::ControleAcesso::usersTable();
    return {{QStringLiteral("dados.mdb"), {{QStringLiteral("Config")}, {}, true}},
            {QStringLiteral("USER.MDB"), {{QStringLiteral("USUÁRIO")}, {}, true}},
            {useraccess::ControleAcesso::storeFileName(), {{usuarios}, {usuarios}, false}}};
}

namespace
{
// What the program holds of the data folder lets go of it: the access component and the shared
// connections. The windows are modal, so none of them (nor a grid's reading aside) is open here.
void liberaArquivosDaPasta()
{
    Tessar::ObjAcesso().Finaliza();
    const QDir pasta(Tessar::PastaDados);
    for (const QString &nome : pasta.entryList(QDir::Files | QDir::Hidden))
        db::Database::closeShared(pasta.filePath(nome));
}
} // namespace

bool copiaSeguranca(bool restaura)
{
    backup::CopiaSeguranca c(db::Database::isOpen);
    c.setExigencias(exigenciasDaCopia());
    c.setParentWidget(janelaAtiva());
    if (!restaura) {
        c.Backup(QStringLiteral("TESSAR"), Tessar::PastaDados, Tessar::NomeUsuario, 0);
        return false;
    }
    c.Restaura(QStringLiteral("TESSAR"), Tessar::PastaDados, Tessar::NomeUsuario, 0);
    if (!c.alterouPasta()) return false;
    // A new start rather than reopening: the user logged on, the rights and the settings read at
    // start-up all came from the replaced files, and only a start reads them all again.
    liberaArquivosDaPasta();
    ui::msgBox(QStringLiteral("Os arquivos da pasta de dados foram substituídos pelos da cópia de segurança.\n"
                              "O sistema será encerrado agora; inicie-o novamente para continuar."),
               ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Restaurar Backup"), 1, janelaAtiva());
    return true;
}

void comoObterSuporte()
{
    utilities::Utilitarios u(db::Database::isOpen);
    u.setParentWidget(janelaAtiva());
    u.ComoObterSuporte();
}

void sobreEmpresa()
{
    utilities::Utilitarios u(db::Database::isOpen);
    u.setParentWidget(janelaAtiva());
    u.SobreEmpresa();
}

void atualizaEReorganiza()
{
    {
        // The inner block destroys the upgrade window before the reorganisation works on the data
        // folder. The active window is asked for again afterwards, so the closed dialog never
        // becomes the parent.
        frmAtzMdb atualiza(janelaAtiva());
        atualiza.exec();
    }
    utilities::Utilitarios u(db::Database::isOpen);
    u.setParentWidget(janelaAtiva());
    u.ReorganizaBanco(Tessar::PastaDados);
}

} // namespace app

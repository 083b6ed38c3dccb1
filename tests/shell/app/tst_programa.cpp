// The whole program seen from its main window: every menu item and toolbar button is enabled and
// opens its window, driven offscreen on a data folder that the real schema upgrade built.

#include <QtTest>

#include <QAction>
#include <QDialog>
#include <QPointer>

#include <memory>

#include "GravacaoApoio.h"
#include "Rotulos.h"
#include "TempFolder.h"
#include "platform/os/Os.h"
#include "platform/report/ReportControl.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Trap.h"
#include "shell/services/Acesso.h"
#include "shell/services/Tessar.h"
#include "shell/app/Aplicacao.h"
#include "shell/app/frmPrincipal.h"

namespace
{

// An administrator holding every right; the component's own windows are recorded, not shown.
struct AcessoAdministrador : useraccess::ControleAcesso {
    static inline QStringList chamadas;
    void Inicializa(const QString &) override {}
    bool Login(bool, const QString &) override { return true; }
    bool Administrador() const override { return true; }
    bool TemPermissao(const QString &, const QString &) override { return true; }
    QString NomeUsuario() const override { return QStringLiteral("ADMIN"); }
    void GerenciaUsuarios() override { chamadas << QStringLiteral("GerenciaUsuarios"); }
    void AlteraSenha() override { chamadas << QStringLiteral("AlteraSenha"); }
    void Logoff() override { chamadas << QStringLiteral("Logoff"); }
};

// Closes every modal window that opens while it lives, one after another (a window may open
// another), and keeps their object names in order.
class Vigia : public QObject
{
  public:
    Vigia()
    {
        m_relogio.setInterval(20);
        connect(&m_relogio, &QTimer::timeout, this, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w) return;
            if (w != m_ultimo) {
                m_ultimo = w;
                // The system's windows by name, the components' dialogs by their caption.
                abertas << (w->objectName().isEmpty() ? w->windowTitle() : w->objectName());
                for (const QString &r : rotulosComEComercial(*w))
                    comEComercial << w->objectName() + QStringLiteral(": ") + r;
            }
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            else
                w->close();
        });
        m_relogio.start();
    }
    QStringList abertas;
    QStringList comEComercial; // captions that show their "&"

  private:
    QTimer m_relogio;
    QPointer<QWidget> m_ultimo;
};

} // namespace

class TstPrograma : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase();
    void cadaItemAbreSuaJanela_data();
    void cadaItemAbreSuaJanela();
    void nenhumRotuloMostraEComercial_data() { cadaItemAbreSuaJanela_data(); }
    void nenhumRotuloMostraEComercial();

  private:
    std::unique_ptr<TempFolder> m_pasta;
    QStringList m_erros;
};

void TstPrograma::initTestCase()
{
    os::installTestEndProgram();
    m_pasta = std::make_unique<TempFolder>();
    copiaModelo(*m_pasta);
    Tessar::PastaDados = m_pasta->path();
    report::installMissingReports(sourceDir() + QStringLiteral("/reports"), m_pasta->path());
    // Reports are handed over instead of previewed, so no preview window waits for a user.
    report::ReportControl::setPreviewHandler([](const report::ReportControl &, const report::ReportDocument &) {});
    ui::setErrorReporter([this](const QString &contexto, const std::exception &e) {
        m_erros << contexto + QStringLiteral(": ") + QString::fromUtf8(e.what());
        return 0;
    });
    Tessar::DefineObjAcesso(std::make_unique<AcessoAdministrador>());
    app::registraJanelas();
}

void TstPrograma::cleanupTestCase()
{
    report::ReportControl::setPreviewHandler({});
    ui::setErrorReporter({});
    ui::stopAnswering();
    Tessar::DefineObjAcesso(nullptr);
    Tessar::PastaDados.clear();
}

void TstPrograma::cadaItemAbreSuaJanela_data()
{
    QTest::addColumn<QString>("item");
    // The window's object name (a component's dialog: its caption), a message's text, or a call of
    // the user-access component; with no calculator on the path its item says so.
    QTest::addColumn<QString>("janela");
    const char *itens[][2] = {
        {"mnucontas", "frmContasTipos"},
        {"mnuclientes", "frmClientes"},
        {"mnurelclientes", "frmRelClientes"},
        {"mnuferiados", "frmTabelas"},
        {"mnusair", "Deseja finalizar o sistema ?"},
        {"mnuchequesrecebidos", "frmChequesRecebidos"},
        {"mnufluxocontas", "frmContasFluxo"},
        {"mnusimulacao", "frmSimula"},
        {"mnucalculadora", "Calculadora não disponível no sistema!"},
        {"mnucalfin", "frmCalculosFin"},
        {"mnualtdata", "Alterar Data do Sistema"},
        {"mnuconfigsys", "frmConfig"},
        {"mnugerenciamentousuarios", "GerenciaUsuarios"},
        {"mnualtsenhas", "AlteraSenha"},
        {"mnubackup", "QFileDialog"},
        {"mnurestore", "QFileDialog"},
        {"mnuimprecibo", "frmRecibosAvulso"},
        {"mnumala", "frmMalaDireta"},
        {"mnuobtersuporte", "Como Obter Suporte"},
        {"mnutalvo", "Sobre a Talvo"},
        {"mnusobre2", "frmSoftware"},
        {"simula", "frmSimula"},
        {"cheques", "frmChequesRecebidos"},
        {"backup", "QFileDialog"},
        {"calculadora", "Calculadora não disponível no sistema!"},
        {"compact", "frmAtzMdb"},
        {"finaliza", "Deseja finalizar o sistema ?"},
    };
    for (const auto &i : itens)
        QTest::newRow(i[0]) << QString::fromLatin1(i[0]) << QString::fromUtf8(i[1]);
}

void TstPrograma::cadaItemAbreSuaJanela()
{
    QFETCH(QString, item);
    QFETCH(QString, janela);
    frmPrincipal principal;
    principal.show();
    QAction *acao = principal.action(item);
    QVERIFY2(acao, qPrintable(item));
    QVERIFY2(acao->isEnabled(), qPrintable(item + QStringLiteral(" is disabled")));

    // The exit question is answered No; every other box with its default button.
    ui::queueAnswers({ui::Answer::No});
    ui::clearShownMessages();
    AcessoAdministrador::chamadas.clear();
    m_erros.clear();
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nenhum"); // no calculator or system tool starts for real
    Vigia vigia;
    acao->trigger();
    QTest::qWait(50);
    qputenv("PATH", path);

    QStringList visto = vigia.abertas;
    for (const ui::ShownMessage &m : ui::shownMessages())
        visto << m.text;
    visto << AcessoAdministrador::chamadas;
    const QString texto = visto.join(QStringLiteral(" | "));
    if (janela.startsWith(QLatin1String("Calculadora")) && visto.isEmpty())
        QSKIP("a calculator is installed in the system folders, and it was started");
    QVERIFY2(visto.contains(janela), qPrintable(item + QStringLiteral(": ") + texto));
    QVERIFY2(principal.isVisible(), qPrintable(item));
    QVERIFY2(m_erros.isEmpty(), qPrintable(m_erros.join(QLatin1Char('\n'))));
}

// Every caption with an access key moves to its box, so none shows its "&".
void TstPrograma::nenhumRotuloMostraEComercial()
{
    QFETCH(QString, item);
    frmPrincipal principal;
    principal.show();
    ui::queueAnswers({ui::Answer::No});
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nenhum");
    Vigia vigia;
    principal.action(item)->trigger();
    QTest::qWait(50);
    qputenv("PATH", path);
    QVERIFY2(vigia.comEComercial.isEmpty(), qPrintable(vigia.comEComercial.join(QStringLiteral(" | "))));
}

QTEST_MAIN(TstPrograma)
#include "tst_programa.moc"

/*
 * Runs the account-choice dialog modally against a database and checks the code it leaves in
 * Conta. Tests fill CONTAS_TIPOS or leave it empty, click the dialog's widgets from a callback
 * while it is open, and read Conta once rodaModal has returned. Three of them show the same dialog
 * object twice, because a code chosen in one show must not survive a cancelled or failed later
 * one.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "Filho.h"
#include "DialogosApoio.h"
#include "cheques/frmEscolhaConta.h"

class TstFrmEscolhaConta : public QObject
{
    Q_OBJECT
  private slots:
    void listaEEscolhe();
    void cancelarDepoisDeEscolher_data();
    void cancelarDepoisDeEscolher();
    void semContas();
    void bancoIlegivelNaoDevolveContaAnterior();
};

namespace
{

QStringList itens(const QComboBox *c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

// Insertion order (002, 001, 003), code order and name order all differ, so a list reading 002,
// 003, 001 can only be sorted by name.
void insereContas(db::Database &banco)
{
    banco.execute(QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES ('002', 'BANCO X')"));
    banco.execute(QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES ('001', 'CAIXA')"));
    banco.execute(QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES ('003', 'BRADESCO')"));
}

} // namespace

void TstFrmEscolhaConta::listaEEscolhe()
{
    DadosDialogos dados;
    insereContas(dados.banco);
    frmEscolhaConta f;
    f.StrDescricao = QStringLiteral("Informe a conta que receberá o crédito");
    QStringList vistos;
    QString explicacao;
    rodaModal(f, [&](QDialog &) {
        // Copied out and compared after the dialog has closed; a failing QCOMPARE in here would
        // leave only the lambda.
        vistos = itens(filho<QComboBox>(f, "cboConta"));
        explicacao = filho<QLabel>(f, "Label2")->text();
        QCOMPARE(filho<QComboBox>(f, "cboConta")->currentIndex(), 0);
        filho<QPushButton>(f, "cmdOk")->click(); // the first account in name order, untouched
    });
    QCOMPARE(vistos, QStringList({"002 - BANCO X", "003 - BRADESCO", "001 - CAIXA"}));
    QCOMPARE(explicacao, f.StrDescricao);
    QCOMPARE(f.Conta, QStringLiteral("002"));

    rodaModal(f, [&](QDialog &) {
        // Index 2 is a position in name order, so it picks "001 - CAIXA" and Conta becomes 001.
        filho<QComboBox>(f, "cboConta")->setCurrentIndex(2);
        filho<QPushButton>(f, "cmdOk")->click();
    });
    QCOMPARE(f.Conta, QStringLiteral("001"));
    QVERIFY(dados.erros.isEmpty());
}

void TstFrmEscolhaConta::cancelarDepoisDeEscolher_data()
{
    QTest::addColumn<bool>("caixaDeFechar");
    QTest::newRow("&Cancelar") << false;
    QTest::newRow("caixa de fechar") << true;
}

void TstFrmEscolhaConta::cancelarDepoisDeEscolher()
{
    QFETCH(bool, caixaDeFechar);
    DadosDialogos dados;
    insereContas(dados.banco);
    frmEscolhaConta f;
    // A confirmed first show leaves 002 in Conta, which gives the cancelled second show something
    // to clear.
    rodaModal(f, [&](QDialog &) { filho<QPushButton>(f, "cmdOk")->click(); });
    QCOMPARE(f.Conta, QStringLiteral("002"));
    const int r = rodaModal(f, [&](QDialog &d) {
        if (caixaDeFechar)
            d.close();
        else
            filho<QPushButton>(f, "cmdFechar")->click();
    });
    QCOMPARE(r, int(QDialog::Rejected));
    QCOMPARE(f.Conta, QString());
}

void TstFrmEscolhaConta::semContas()
{
    DadosDialogos dados;
    frmEscolhaConta f;
    // No combo box can count -1 items, so the 0 expected below also proves that the callback ran.
    int linhas = -1;
    rodaModal(f, [&](QDialog &) {
        linhas = filho<QComboBox>(f, "cboConta")->count();
        filho<QPushButton>(f, "cmdOk")->click();
    });
    QCOMPARE(linhas, 0);
    QCOMPARE(f.Conta, QString());
    QVERIFY(dados.erros.isEmpty());
}

void TstFrmEscolhaConta::bancoIlegivelNaoDevolveContaAnterior()
{
    DadosDialogos dados;
    insereContas(dados.banco);
    frmEscolhaConta f;
    rodaModal(f, [&](QDialog &) { filho<QPushButton>(f, "cmdOk")->click(); });
    QCOMPARE(f.Conta, QStringLiteral("002"));

    // Dropping the table between the shows makes only the second load fail. The dialog must still
    // open and close, with one error reported.
    dados.banco.execute(QStringLiteral("DROP TABLE CONTAS_TIPOS"));
    rodaModal(f, [&](QDialog &) { filho<QPushButton>(f, "cmdFechar")->click(); });
    QCOMPARE(dados.erros, QStringList({"frmEscolhaConta - Form_Load"}));
    QCOMPARE(f.Conta, QString()); // no credit goes to the account of the earlier show
}

QTEST_MAIN(TstFrmEscolhaConta)
#include "tst_frmEscolhaConta.moc"

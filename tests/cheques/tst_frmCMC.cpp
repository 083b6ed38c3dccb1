/*
 * Checks the reading of a cheque's magnetic line: cutting it into fields, the dialog that receives
 * it, the rule for offering that dialog, and the lookup of the drawer from an earlier cheque of
 * the same account. The dialog hands its result over through the static Tessar::LeituraCMC, which
 * holds either the line or a marker saying that there is none, so the tests look at that value
 * together with the dialog's return code. Except for the field cutting, the cases are table
 * driven, with a _data method feeding the method of the same name.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "Filho.h"
#include "DialogosApoio.h"
#include "cheques/CMC7.h"
#include "cheques/frmCMC.h"

class TstFrmCMC : public QObject
{
    Q_OBJECT
  private slots:
    void leCMC7();
    void dialogo_data();
    void dialogo();
    void leituraRecusada_data();
    void leituraRecusada();
    void ofereceLeitor_data();
    void ofereceLeitor();
    void sacadoAnterior_data();
    void sacadoAnterior();
};

namespace
{

// Separator, bank 237, branch 1234, five digits, number 800001, five digits, account 45678901, two more.
const QString Linha = QStringLiteral("<23712345<0018000015>123456789012:");

} // namespace

void TstFrmCMC::leCMC7()
{
    // The sample line must have the full length of 34 characters, since the shorter samples below
    // are cut from it.
    QCOMPARE(Linha.size(), cheques::TamanhoCMC7);
    // The fields go by position. Counting from 0, characters 1 to 3 are the bank, 4 to 7 the
    // branch, 13 to 18 the cheque number and 24 to 31 the account; the characters between them are
    // skipped.
    const cheques::LeituraCMC7 l = cheques::LeCMC7(Linha);
    QCOMPARE(l.banco, QStringLiteral("237"));
    QCOMPARE(l.agencia, QStringLiteral("1234"));
    QCOMPARE(l.cheque, QStringLiteral("800001"));
    QCOMPARE(l.conta, QStringLiteral("45678901"));
    QVERIFY(cheques::HaLeituraCMC(Linha));
    // This check accepts 33 characters, one fewer than the dialog does: leituraRecusada has the
    // same 33 refused by "&Ok".
    QVERIFY(cheques::HaLeituraCMC(Linha.left(33)));
    QVERIFY(!cheques::HaLeituraCMC(Linha.left(32)));
    // The two markers share the variable with real readings, so neither may pass for one.
    QVERIFY(!cheques::HaLeituraCMC(Tessar::SemLeituraCMC));
    QVERIFY(!cheques::HaLeituraCMC(Tessar::LeituraCancelada));
}

void TstFrmCMC::dialogo_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("leitura");
    QTest::addColumn<int>("resultado");
    QTest::newRow("34 caracteres e Enter do leitor") << 0 << Linha << int(QDialog::Accepted);
    QTest::newRow("&Ok") << 1 << Linha << int(QDialog::Accepted);
    QTest::newRow("&Cancelar") << 2 << QStringLiteral("CANC") << int(QDialog::Rejected);
    QTest::newRow("Esc") << 3 << QStringLiteral("CANC") << int(QDialog::Rejected);
    // The literal is two backslashes. Closing by the title bar leaves that and not "CANC", so a
    // caller can tell it from "&Cancelar" and Esc.
    QTest::newRow("caixa de fechar") << 4 << QStringLiteral("\\\\") << int(QDialog::Rejected);
}

void TstFrmCMC::dialogo()
{
    QFETCH(int, modo);
    DadosDialogos dados;
    // Leftover text from an earlier reading, put there to prove that loading the dialog replaces
    // it.
    Tessar::LeituraCMC = QStringLiteral("lixo de antes");
    frmCMC f;
    // The lambda runs while the dialog is up and has to close it in every mode, since rodaModal
    // hands back the dialog's result.
    const int r = rodaModal(f, [&](QDialog &d) {
        QCOMPARE(Tessar::LeituraCMC, Tessar::SemLeituraCMC); // armed by the loading
        // Modes 0 and 1 finish a reading and need the line typed; the others give up with the box
        // empty.
        if (modo <= 1) QTest::keyClicks(filho<QLineEdit>(f, "txtCMC"), Linha);
        switch (modo) {
        case 0:
            QTest::keyClick(filho<QLineEdit>(f, "txtCMC"), Qt::Key_Return);
            break;
        case 1:
            filho<QPushButton>(f, "cmdOk")->click();
            break;
        case 2:
            filho<QPushButton>(f, "cmdFechar")->click();
            break;
        case 3:
            QTest::keyClick(filho<QLineEdit>(f, "txtCMC"), Qt::Key_Escape);
            break;
        default:
            d.close();
        }
    });
    // QTEST compares with the column of that name in the current data row.
    QTEST(r, "resultado");
    QTEST(Tessar::LeituraCMC, "leitura");
    QVERIFY(ui::shownMessages().isEmpty());
    QVERIFY(dados.erros.isEmpty());
}

void TstFrmCMC::leituraRecusada_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("vazia") << QString() << QStringLiteral("A leitura ainda não foi concluída !");
    QTest::newRow("33 caracteres")
        << Linha.left(33)
        << QStringLiteral("A leitura ainda não foi concluída corretamente, favor tentar novamente !");
}

void TstFrmCMC::leituraRecusada()
{
    QFETCH(QString, digitado);
    DadosDialogos dados;
    frmCMC f;
    // A refused reading must leave the dialog open, the box empty and the shared variable still
    // armed, so that the same dialog can take a second pass and succeed.
    const int r = rodaModal(f, [&](QDialog &d) {
        QTest::keyClicks(filho<QLineEdit>(f, "txtCMC"), digitado);
        filho<QPushButton>(f, "cmdOk")->click();
        QVERIFY(d.isVisible());
        QVERIFY(filho<QLineEdit>(f, "txtCMC")->text().isEmpty()); // ready for another pass of the cheque
        QCOMPARE(Tessar::LeituraCMC, Tessar::SemLeituraCMC);
        // The next pass reads the whole line.
        QTest::keyClicks(filho<QLineEdit>(f, "txtCMC"), Linha);
        filho<QPushButton>(f, "cmdOk")->click();
    });
    QCOMPARE(r, int(QDialog::Accepted));
    QCOMPARE(Tessar::LeituraCMC, Linha);
    const QList<ui::ShownMessage> m = ui::shownMessages();
    // One message in all: the refused attempt gives it and the good second pass adds none.
    QCOMPARE(m.size(), 1);
    QTEST(m[0].text, "mensagem");
    QCOMPARE(m[0].title, QStringLiteral("Leitura de Código de Barras"));
    QCOMPARE(m[0].icon, ui::Icon::Exclamation);
}

void TstFrmCMC::ofereceLeitor_data()
{
    QTest::addColumn<bool>("ligado");
    QTest::addColumn<QString>("leitura");
    QTest::addColumn<QString>("cheque");
    QTest::addColumn<QString>("banco");
    QTest::addColumn<bool>("oferece");
    // The first row is the one that offers the reader. Each later row changes a single argument of
    // it, so a failure points at the condition that broke.
    const QString armado = Tessar::SemLeituraCMC;
    QTest::newRow("cheque novo, caixas vazias") << true << armado << ""
                                                << "" << true;
    QTest::newRow("CMC7 desligado") << false << armado << ""
                                    << "" << false;
    QTest::newRow("leitor cancelado para este cheque") << true << QStringLiteral("CANC") << ""
                                                       << "" << false;
    QTest::newRow("número já digitado") << true << armado << "123456"
                                        << "" << false;
    QTest::newRow("banco já preenchido") << true << armado << ""
                                         << "237" << false;
}

void TstFrmCMC::ofereceLeitor()
{
    QFETCH(bool, ligado);
    QFETCH(QString, leitura);
    QFETCH(QString, cheque);
    QFETCH(QString, banco);
    // The two empty arguments between the number and the bank stay empty in all rows, so their
    // effect is not covered here.
    QTEST(cheques::OfereceLeitorCMC(ligado, leitura, cheque, QString(), QString(), banco), "oferece");
}

void TstFrmCMC::sacadoAnterior_data()
{
    QTest::addColumn<QString>("banco");
    QTest::addColumn<QString>("agencia");
    QTest::addColumn<QString>("conta");
    QTest::addColumn<bool>("acha");
    QTest::addColumn<QString>("cpf");
    QTest::addColumn<QString>("sacado");
    QTest::addColumn<bool>("cnpj");
    QTest::newRow("conta com CNPJ") << "237"
                                    << "1234"
                                    << "45678901" << true << "11.222.333/0001-81"
                                    << "LOJA D'ÁVILA" << true;
    QTest::newRow("conta com CPF") << "001"
                                   << "0001"
                                   << "00012345" << true << "111.444.777-35"
                                   << "JOSE" << false;
    QTest::newRow("primeiro cheque da conta") << "237"
                                              << "1234"
                                              << "99999999" << false << ""
                                              << "" << false;
    // Branch and account alone are not enough: the same pair at bank 341 must not find the drawer
    // stored for bank 237.
    QTest::newRow("outro banco, mesma agência e conta") << "341"
                                                        << "1234"
                                                        << "45678901" << false << ""
                                                        << "" << false;
    // This account has cheque 3 without a CPF and cheque 4 with one. The expected answer is still
    // none, so the search must not skip the empty one to reach the later cheque.
    QTest::newRow("cheque anterior sem CPF") << "104"
                                             << "0002"
                                             << "00000077" << false << ""
                                             << "" << false;
    // An apostrophe ends a text literal in SQL, so this account must reach the query as plain
    // data: it finds nothing and raises no error.
    QTest::newRow("apóstrofo na conta") << "237"
                                        << "1234"
                                        << "4'5" << false << ""
                                        << "" << false;
}

void TstFrmCMC::sacadoAnterior()
{
    QFETCH(QString, banco);
    QFETCH(QString, agencia);
    QFETCH(QString, conta);
    QFETCH(bool, acha);
    DadosDialogos dados;
    const QString ins = QStringLiteral("INSERT INTO CHEQUES_RECEBIDOS (CODIGO, BANCO, AGENCIA, CONTA, CPF, "
                                       "SACADO) VALUES (?, ?, ?, ?, ?, ?)");
    dados.banco.execute(ins, {1, "237", "1234", "45678901", "11.222.333/0001-81", "LOJA D'ÁVILA"});
    dados.banco.execute(ins, {2, "001", "0001", "00012345", "111.444.777-35", "JOSE"});
    dados.banco.execute(ins, {3, "104", "0002", "00000077", "", "SEM CPF"});
    dados.banco.execute(ins, {4, "104", "0002", "00000077", "222.333.444-05", "DEPOIS"});

    // The cheque number stays empty because the lookup goes by bank, branch and account.
    const std::optional<cheques::SacadoAnterior> s =
        cheques::BuscaSacadoAnterior(dados.banco, cheques::LeituraCMC7{banco, agencia, QString(), conta});
    QCOMPARE(s.has_value(), acha);
    // Rows that expect no drawer end here, which is why their remaining columns are just fillers.
    if (!s) return;
    QTEST(s->cpf, "cpf");
    QTEST(s->sacado, "sacado");
    QTEST(s->cnpj(), "cnpj");
}

QTEST_MAIN(TstFrmCMC)
#include "tst_frmCMC.moc"

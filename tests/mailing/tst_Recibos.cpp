/*
 * Exercises the loose receipts from three sides: the plain functions that put an amount and a
 * month into words, choose the next code and check the boxes; the entry dialog on its own; and the
 * list window that opens the dialog, stores what it returns and prints it. The dialog and its
 * caller exchange one receipt through the global Tessar::Recibo, so the tests that build the
 * dialog themselves set that global first. The window tests let the list window do this and read
 * the table back. A modal dialog or question blocks the click that opens it, so whatever fills or
 * answers it is queued before the click.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "Apoio.h"
#include "platform/report/ReportDocument.h"
#include "platform/widgets/MaskedEdit.h"
#include "mailing/Recibos.h"
#include "mailing/frmRecibos.h"
#include "mailing/frmRecibosAvulso.h"

// Qt Test runs the private slots as tests. A slot ending in _data is not a test: it runs before
// its namesake and supplies the rows that QFETCH reads.
class TstRecibos : public QObject
{
    Q_OBJECT
  private slots:
    void extensos_data();
    void extensos();
    void proximoCodigo();
    void conferencia_data();
    void conferencia();
    void dialogoNovo();
    void gravarPelaTeclaDeAcesso();
    void dialogoCancelar();
    void dialogoAlteracao();
    void semRecibos();
    void novoEAlteracaoGravamExtensos();
    void excluiUltimaSemAtual();
    void codigosEsgotados();
    void localiza_data();
    void localiza();
    void visualizaReciboEmPdf();
};

namespace
{

// Writes a receipt straight to the table, past the dialog and its checks. EXT_VALOR and EXT_MES
// are not set, so a test that compares the words has to send the row through the window. The code
// is stored as given, so the caller pads it to three digits.
void insere(db::Database &banco, const QString &codigo, const QString &nome, double valor = 10,
            const QDate &data = QDate(2024, 3, 1))
{
    // The values are bound to the placeholders, so a payer such as D'ÁVILA needs no quoting.
    banco.execute(QStringLiteral("INSERT INTO RECIBOS_AVULSO (CÓDIGO, NOME, VALOR, DATA, ASSINANTE, REFERENTE) "
                                 "VALUES (?, ?, ?, ?, 'JOSÉ', 'SERVIÇOS')"),
                  {codigo, nome, valor, data});
}

// Payer in the grid's current row, or an empty string when no row is current. Tests use the empty
// result to mean "nothing selected", so their payers must not be empty.
QString atual(frmRecibosAvulso &janela)
{
    auto *grade = janela.findChild<QTableView *>(QStringLiteral("DBGrid1"));
    const QModelIndex i = grade->currentIndex();
    // The payer is read from column 1 of the row, whichever cell of that row is the current one.
    return i.isValid() ? grade->model()->index(i.row(), 1).data().toString() : QString();
}

// The entry dialog filled in and saved; the texts typed key by key where QTest can.
void preencheDialogo(const QString &nome, const QString &valor, const QString &data, const QString &assinante,
                     const QString &referente)
{
    // Captured by value because the lambda runs later, inside the dialog's own event loop, when
    // the caller's temporary strings may be gone.
    onModal<frmRecibos>([=](frmRecibos *d) {
        // The parameter here is a widget's object name and hides the payer of the same name; the
        // payer is what the setText call below passes.
        auto texto = [d](const char *nome) { return d->findChild<QLineEdit *>(QString::fromUtf8(nome)); };
        texto("txtrecebemosde")->setText(nome);
        texto("txtValor")->setText(valor);
        auto *caixaData = d->findChild<ui::MaskedEdit *>(QStringLiteral("txtData"));
        // The box may already show a date, so it is emptied before the typing. Only digits are
        // typed and the mask supplies the slashes: 15032024 becomes 15/03/2024.
        caixaData->clear();
        QTest::keyClicks(caixaData, data);
        texto("txtassinante")->setText(assinante);
        d->findChild<QPlainTextEdit *>(QStringLiteral("txtreferente"))->setPlainText(referente);
        // Runs the dialog's own checks, so the five texts have to pass them; a refused save leaves
        // the dialog open.
        d->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    });
}

// Turns each stored receipt into one string of its eight columns, in code order, so that a single
// comparison covers whole rows, for example 001|ANA|21,00|15/03/2024|JOSÉ|ALUGUEL|VINTE E UM REAIS
// |Março. The blank before the last bar belongs to the stored words. VALOR has to hold something
// that converts to a currency.
QStringList recibosGravados(db::Database &banco)
{
    QStringList r;
    const db::Rows rows = banco.select(QStringLiteral(
        "SELECT CÓDIGO, NOME, VALOR, DATA, ASSINANTE, REFERENTE, EXT_VALOR, EXT_MES FROM RECIBOS_AVULSO ORDER BY CÓDIGO"));
    for (const QVariantList &l : rows.values)
        r << QStringList{l[0].toString(), l[1].toString(), db::Currency::fromVariant(l[2])->format(),
                         l[3].toDate().toString(QStringLiteral("dd/MM/yyyy")), l[4].toString(), l[5].toString(),
                         l[6].toString(), l[7].toString()}
                 .join(QLatin1Char('|'));
    return r;
}

} // namespace

// The amount is given as text and parsed by the test. Between them the rows also name all twelve
// months.
void TstRecibos::extensos_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QString>("extValor");
    QTest::addColumn<QString>("extMes");
    // Reais and centavos are joined by E. Where there are no centavos, as in the next row, the
    // words end in a blank, and the comparison counts it.
    QTest::newRow("1.234,56") << "1234,56" << QDate(2024, 1, 31)
                              << "UM MIL DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS" << "Janeiro";
    // One real takes the singular, and the date is the leap day of 2024.
    QTest::newRow("1,00") << "1" << QDate(2024, 2, 29) << "UM REAL " << "Fevereiro";
    QTest::newRow("100,00") << "100" << QDate(2024, 3, 1) << "CEM REAIS " << "Março";
    // Below one real the words start with the centavos, with no mention of zero reais.
    QTest::newRow("0,50") << "0,50" << QDate(2024, 4, 1) << "CINQUENTA CENTAVOS" << "Abril";
    QTest::newRow("21,00") << "21" << QDate(2024, 5, 1) << "VINTE E UM REAIS " << "Maio";
    // Zero has no words at all, yet the month is still given.
    QTest::newRow("0,00") << "0" << QDate(2024, 6, 1) << "" << "Junho";
    // A round million takes DE before REAIS, and a single centavo the singular.
    QTest::newRow("um milhão e um centavo") << "1000000,01" << QDate(2024, 7, 1)
                                            << "UM MILHÃO DE REAIS E UM CENTAVO" << "Julho";
    // Too large an amount gives empty words and no error. The rows place the limit somewhere above
    // 1.000.000,01 and at or below 10.000.000,00.
    QTest::newRow("acima do limite") << "10000000" << QDate(2024, 8, 1) << "" << "Agosto";
    QTest::newRow("setembro") << "2" << QDate(2024, 9, 1) << "DOIS REAIS " << "Setembro";
    QTest::newRow("outubro") << "2" << QDate(2024, 10, 1) << "DOIS REAIS " << "Outubro";
    QTest::newRow("novembro") << "2" << QDate(2024, 11, 1) << "DOIS REAIS " << "Novembro";
    QTest::newRow("dezembro") << "2" << QDate(2024, 12, 1) << "DOIS REAIS " << "Dezembro";
}

void TstRecibos::extensos()
{
    QFETCH(QString, valor);
    QFETCH(QDate, data);
    QFETCH(QString, extValor);
    QFETCH(QString, extMes);
    // The star needs a text that parses as a currency, so a row must not hold anything else.
    const mailing::Extensos e = mailing::PorExtenso(*db::Currency::fromText(valor), data);
    QCOMPARE(e.valor, extValor);
    QCOMPARE(e.mes, extMes);
}

// The next code is the highest one plus one, padded to three digits, and the steps below build on
// the same table one after another.
void TstRecibos::proximoCodigo()
{
    PastaMala pasta;
    QCOMPARE(mailing::ProximoCodigoRecibo(pasta.banco), std::optional<QString>(QStringLiteral("001")));
    for (const char *c : {"001", "002", "005"})
        insere(pasta.banco, QString::fromLatin1(c), QStringLiteral("A"));
    // The gap at 003 and 004 is not filled: after 005 comes 006.
    QCOMPARE(mailing::ProximoCodigoRecibo(pasta.banco), std::optional<QString>(QStringLiteral("006")));
    pasta.banco.execute(QStringLiteral("DELETE FROM RECIBOS_AVULSO WHERE CÓDIGO = '005'"));
    // With 005 deleted the highest is 002, so 003 comes next. A code deleted at the top is
    // therefore given out again.
    QCOMPARE(mailing::ProximoCodigoRecibo(pasta.banco), std::optional<QString>(QStringLiteral("003")));
    insere(pasta.banco, QStringLiteral("998"), QStringLiteral("A"));
    QCOMPARE(mailing::ProximoCodigoRecibo(pasta.banco), std::optional<QString>(QStringLiteral("999")));
    insere(pasta.banco, QStringLiteral("999"), QStringLiteral("A"));
    // Once 999 is taken there is no code left, although 003 to 997 are free.
    QCOMPARE(mailing::ProximoCodigoRecibo(pasta.banco), std::nullopt);
}

// An empty message means that the receipt passes. The first two rows break several boxes at once
// and so fix the order of the checks; the others break one box each, apart from the last, which
// passes.
void TstRecibos::conferencia_data()
{
    QTest::addColumn<QStringList>("caixas"); // payer, value, date, signer, reference
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("nada digitado") << QStringList{"", "0,00", "15/03/2024", "", ""} << "Digite para quem é o recibo!";
    // Signer and reference are both empty here, and the reference is the one reported.
    QTest::newRow("só o pagador: a referência antes do assinante")
        << QStringList{"ANA", "0,00", "15/03/2024", "", ""} << "Digite a referência do recebo!";
    QTest::newRow("pagador de brancos") << QStringList{"   ", "1", "15/03/2024", "B", "C"} << "Digite para quem é o recibo!";
    QTest::newRow("data vazia") << QStringList{"A", "1", "", "B", "C"} << "Informe uma data válida para o recibo!";
    // Complete in form, but not a day of the calendar.
    QTest::newRow("31 de fevereiro") << QStringList{"A", "1", "31/02/2024", "B", "C"}
                                     << "Informe uma data válida para o recibo!";
    // The underscores are the positions of the mask that nobody has filled.
    QTest::newRow("data pela metade") << QStringList{"A", "1", "15/03/____", "B", "C"}
                                      << "Informe uma data válida para o recibo!";
    QTest::newRow("referência de brancos") << QStringList{"A", "1", "15/03/2024", "B", "  "}
                                           << "Digite a referência do recebo!";
    QTest::newRow("valor vazio") << QStringList{"A", "", "15/03/2024", "B", "C"} << "Informe um valor válido para o recibo!";
    QTest::newRow("valor não numérico") << QStringList{"A", "abc", "15/03/2024", "B", "C"}
                                        << "Informe um valor válido para o recibo!";
    QTest::newRow("assinante vazio") << QStringList{"A", "1", "15/03/2024", " ", "C"} << "Informe quem irá assinar o recibo!";
    // An amount of zero is accepted, while an empty box or letters are not.
    QTest::newRow("zero passa") << QStringList{"A", "0,00", "15/03/2024", "B", "C"} << "";
}

void TstRecibos::conferencia()
{
    QFETCH(QStringList, caixas);
    QFETCH(QString, mensagem);
    // The texts go in by position, in the order that the caixas column lists them.
    const auto falha = mailing::ConfereRecibo({caixas[0], caixas[1], caixas[2], caixas[3], caixas[4]});
    // No failure is turned into an empty string so that passing rows compare like the rest.
    QCOMPARE(falha ? falha->mensagem : QString(), mensagem);
}

// Takes a new receipt through a refused save and then an accepted one, on the same dialog. With
// 001 and 004 in the table it has to offer 005, and the result is read back from Tessar::Recibo.
void TstRecibos::dialogoNovo()
{
    PastaMala pasta;
    insere(pasta.banco, QStringLiteral("001"), QStringLiteral("A"));
    insere(pasta.banco, QStringLiteral("004"), QStringLiteral("B"));
    // Cleared first, so that no field of an earlier test's receipt reaches the dialog; mode and
    // date are what a new one starts from.
    Tessar::Recibo = {};
    Tessar::Recibo.Modo = QStringLiteral("NOVO");
    Tessar::Recibo.Data = QDate(2024, 3, 15);
    frmRecibos d;
    d.show();
    // The focus checks below need an active window: without one, focusWidget() can be null.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // Object names such as txtcódigo hold letters outside ASCII, hence fromUtf8.
    auto texto = [&d](const char *nome) { return d.findChild<QLineEdit *>(QString::fromUtf8(nome)); };
    QCOMPARE(texto("txtcódigo")->text(), QStringLiteral("005"));
    QCOMPARE(d.findChild<ui::MaskedEdit *>(QStringLiteral("txtData"))->text(), QStringLiteral("15/03/2024"));
    QCOMPARE(texto("txtValor")->text(), QStringLiteral("0,00"));
    QCOMPARE(QApplication::focusWidget(), texto("txtrecebemosde"));

    // Payer and signer take at most their column's 50 characters.
    QTest::keyClicks(texto("txtrecebemosde"), QString(60, QLatin1Char('x')));
    QCOMPARE(texto("txtrecebemosde")->text().size(), 50);
    texto("txtrecebemosde")->setText(QStringLiteral("  ana  "));
    // Enter moves on as Tab; leaving the payer upper-cases it, blanks kept.
    QTest::keyClick(texto("txtrecebemosde"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), texto("txtValor"));
    QCOMPARE(texto("txtrecebemosde")->text(), QStringLiteral("  ANA  "));
    d.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    // The signer is empty as well; the reference is named because it is checked first. The amount
    // is still 0,00, which passes.
    QCOMPARE(PastaMala::mensagens(), QStringList{QStringLiteral("Digite a referência do recebo!")});
    QCOMPARE(QApplication::focusWidget(), d.findChild<QPlainTextEdit *>(QStringLiteral("txtreferente")));

    QTest::keyClicks(d.findChild<QPlainTextEdit *>(QStringLiteral("txtreferente")), QStringLiteral("aluguel"));
    // In a plain QPlainTextEdit, Return would add a line break. Here it leaves the box, which
    // upper-cases the text, so the comparison below finds ALUGUEL with nothing after it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // the multi-line box too
    QVERIFY(d.findChild<QPlainTextEdit *>(QStringLiteral("txtreferente"))->toPlainText() == QStringLiteral("ALUGUEL"));
    texto("txtassinante")->setText(QStringLiteral("JOSÉ"));
    texto("txtValor")->setText(QStringLiteral("1.234,56"));
    d.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(Tessar::Recibo.Modo, QStringLiteral("NOVO"));
    QCOMPARE(Tessar::Recibo.Codigo, QStringLiteral("005"));
    QCOMPARE(Tessar::Recibo.Nome, QStringLiteral("  ANA  "));
    // 1.234,56 with its thousands dot gives the same amount as 1234,56.
    QCOMPARE(Tessar::Recibo.Valor, *db::Currency::fromText(QStringLiteral("1234,56")));
    QCOMPARE(Tessar::Recibo.Data, QDate(2024, 3, 15));
    QCOMPARE(Tessar::Recibo.Referente, QStringLiteral("ALUGUEL"));
    QVERIFY(pasta.erros.isEmpty());
}

// Saved by its access key, which leaves no box: what is stored is what leaving each box makes of
// it, the box the save's check sent the focus to included.
void TstRecibos::gravarPelaTeclaDeAcesso()
{
    // Alt+G is pressed three times: refused for the payer, refused for the reference, then
    // accepted. The typing in between goes to the box that the refusal has just focused.
    PastaMala pasta;
    Tessar::Recibo = {};
    Tessar::Recibo.Modo = QStringLiteral("NOVO");
    Tessar::Recibo.Data = QDate(2024, 3, 15);
    frmRecibos d;
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // Signer and amount are filled beforehand, so that only payer and reference can cause a
    // refusal.
    d.findChild<QLineEdit *>(QStringLiteral("txtassinante"))->setText(QStringLiteral("JOSÉ"));
    d.findChild<QLineEdit *>(QStringLiteral("txtValor"))->setText(QStringLiteral("10,00"));
    auto *nome = d.findChild<QLineEdit *>(QStringLiteral("txtrecebemosde"));
    auto *referente = d.findChild<QPlainTextEdit *>(QStringLiteral("txtreferente"));
    // Starting here means that the first refusal really has to move the focus to get to the payer.
    referente->setFocus(Qt::TabFocusReason);
    // Alt+G refused by a check: the message, then the focus on the box it names.
    const auto recusa = [&](const QString &mensagem, QWidget *caixa) {
        QTest::keyClick(&d, Qt::Key_G, Qt::AltModifier);
        // The refusal may come after keyClick has returned, so this waits for it. It must stand
        // before the next step, which empties the list of messages.
        QTRY_COMPARE(ui::shownMessages().size(), 1);
        QCOMPARE(PastaMala::mensagens(), QStringList{mensagem});
        // Lets pending events run, so that the focus is judged after it has settled.
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), caixa);
    };
    recusa(QStringLiteral("Digite para quem é o recibo!"), nome);
    QTest::keyClicks(nome, QStringLiteral("fulano"));
    recusa(QStringLiteral("Digite a referência do recebo!"), referente);
    QTest::keyClicks(referente, QStringLiteral("teste"));
    QTest::keyClick(&d, Qt::Key_G, Qt::AltModifier);
    QTRY_VERIFY(!d.isVisible());
    QCOMPARE(Tessar::Recibo.Nome, QStringLiteral("FULANO"));
    // This box still had the focus when Alt+G was pressed, so the upper case comes from the save
    // itself.
    QCOMPARE(Tessar::Recibo.Referente, QStringLiteral("TESTE"));
    QVERIFY(pasta.erros.isEmpty());
}

// Tries four ways out of the dialog: the button answered No, the button answered Yes, Esc answered
// Yes, and the close box. Only No keeps it open, with the mode and the typed payer unchanged; the
// others hide it and set the mode to CANCEL.
void TstRecibos::dialogoCancelar()
{
    PastaMala pasta;
    for (const char *como : {"Não", "Sim", "Esc", "fechar"}) {
        // Set again for each round, because the round before may have left CANCEL behind.
        Tessar::Recibo = {};
        Tessar::Recibo.Modo = QStringLiteral("NOVO");
        Tessar::Recibo.Data = QDate(2024, 3, 15);
        frmRecibos d;
        d.show();
        d.findChild<QLineEdit *>(QStringLiteral("txtrecebemosde"))->setText(QStringLiteral("ANA"));
        const QString modo = QString::fromUtf8(como);
        if (modo == QLatin1String("fechar")) {
            d.reject(); // the close box: no question
            QVERIFY(ui::shownMessages().isEmpty());
        } else {
            // Queued first, because the question comes up while the click or key is still being
            // handled.
            ui::queueAnswers({modo == QLatin1String("Não") ? ui::Answer::No : ui::Answer::Yes});
            if (modo == QLatin1String("Esc"))
                QTest::keyClick(d.findChild<QLineEdit *>(QStringLiteral("txtrecebemosde")), Qt::Key_Escape);
            else
                d.findChild<QPushButton *>(QStringLiteral("cmdCancelar"))->click();
            QCOMPARE(PastaMala::mensagens(), QStringList{QStringLiteral("Tem certeza que deseja cancelar esse registro?")});
        }
        const bool fica = modo == QLatin1String("Não");
        QCOMPARE(d.isVisible(), fica);
        QCOMPARE(Tessar::Recibo.Modo, fica ? QStringLiteral("NOVO") : QStringLiteral("CANCEL"));
        if (fica) QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("txtrecebemosde"))->text(), QStringLiteral("ANA"));
    }
}

// An alteration starts from Tessar::Recibo and not from the table: receipt 3 is shown although
// only 007 is stored.
void TstRecibos::dialogoAlteracao()
{
    PastaMala pasta;
    insere(pasta.banco, QStringLiteral("007"), QStringLiteral("A"));
    // Filled by position: code, mode, reference, payer, amount, date, signer. The short forms 3
    // and 12345,6 are there to be shown as 003 and 12.345,60.
    Tessar::Recibo = {QStringLiteral("3"), QStringLiteral("ALTER"), QStringLiteral("REF"), QStringLiteral("NOME"),
                      *db::Currency::fromText(QStringLiteral("12345,6")), QDate(2023, 12, 1), QStringLiteral("ASS")};
    frmRecibos d;
    d.show();
    QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("txtcódigo"))->text(), QStringLiteral("003"));
    QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("txtValor"))->text(), QStringLiteral("12.345,60"));
    QCOMPARE(d.findChild<ui::MaskedEdit *>(QStringLiteral("txtData"))->text(), QStringLiteral("01/12/2023"));
    d.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    QVERIFY(!d.isVisible());
    // The padded code goes back to the caller, not the 3 that came in.
    QCOMPARE(Tessar::Recibo.Codigo, QStringLiteral("003"));
    QCOMPARE(Tessar::Recibo.Valor, *db::Currency::fromText(QStringLiteral("12345,6")));
}

// An empty table, then its first receipt. The three buttons that need a receipt each give the same
// message, which differs from the one given when receipts exist but none is selected.
void TstRecibos::semRecibos()
{
    PastaMala pasta;
    frmRecibosAvulso janela;
    janela.show();
    for (const char *botao : {"cmdAlterar", "cmdExcluir", "cmdLista"})
        janela.findChild<QPushButton *>(QString::fromLatin1(botao))->click();
    QCOMPARE(PastaMala::mensagens(), QStringList(3, QStringLiteral("Não há recibos cadastrados!")));
    // The first receipt gets the code 001.
    preencheDialogo(QStringLiteral("ANA"), QStringLiteral("21"), QStringLiteral("15032024"), QStringLiteral("JOSÉ"),
                    QStringLiteral("ALUGUEL"));
    // Returns once the dialog has closed, so the row can be read right after it.
    janela.findChild<QPushButton *>(QStringLiteral("cmdNovo"))->click();
    QCOMPARE(recibosGravados(pasta.banco),
             QStringList{QStringLiteral("001|ANA|21,00|15/03/2024|JOSÉ|ALUGUEL|VINTE E UM REAIS |Março")});
    // The new receipt has become the current row.
    QCOMPARE(atual(janela), QStringLiteral("ANA"));
    QVERIFY(pasta.erros.isEmpty());
}

// Follows one stored receipt through a cancelled new one, an alteration, and an alteration whose
// row disappears while the dialog is open.
void TstRecibos::novoEAlteracaoGravamExtensos()
{
    PastaMala pasta;
    insere(pasta.banco, QStringLiteral("001"), QStringLiteral("BETO"), 5, QDate(2024, 3, 10));
    frmRecibosAvulso janela;
    janela.show();
    // A cancelled dialog writes nothing.
    onModal<frmRecibos>([](frmRecibos *d) { d->reject(); });
    janela.findChild<QPushButton *>(QStringLiteral("cmdNovo"))->click();
    QCOMPARE(recibosGravados(pasta.banco).size(), 1);

    // Altering rewrites the words from the altered amount and date: March becomes April.
    preencheDialogo(QStringLiteral("BETO"), QStringLiteral("0,50"), QStringLiteral("01042024"), QStringLiteral("JOSÉ"),
                    QStringLiteral("SERVIÇOS"));
    janela.findChild<QPushButton *>(QStringLiteral("cmdAlterar"))->click();
    QCOMPARE(recibosGravados(pasta.banco),
             QStringList{QStringLiteral("001|BETO|0,50|01/04/2024|JOSÉ|SERVIÇOS|CINQUENTA CENTAVOS|Abril")});

    // A receipt whose code is gone meanwhile: the message, nothing written.
    onModal<frmRecibos>([&pasta](frmRecibos *d) {
        // Renames the stored code from 001 to 009 under the open dialog, so the save looks for a
        // code that no longer exists.
        pasta.banco.execute(QStringLiteral("UPDATE RECIBOS_AVULSO SET CÓDIGO = '009'"));
        d->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    });
    janela.findChild<QPushButton *>(QStringLiteral("cmdAlterar"))->click();
    QCOMPARE(PastaMala::mensagens(), QStringList{QStringLiteral("Erro ao localizar o registro!")});
    // The first eight characters are code, bar and payer, enough to show that the row kept its new
    // code.
    QCOMPARE(recibosGravados(pasta.banco)[0].left(8), QStringLiteral("009|BETO"));
    QVERIFY(pasta.erros.isEmpty());
}

// After a deletion the row that followed becomes current. Deleting the last row leaves none
// current, even though another receipt remains.
void TstRecibos::excluiUltimaSemAtual()
{
    PastaMala pasta;
    insere(pasta.banco, QStringLiteral("001"), QStringLiteral("ANA"));
    insere(pasta.banco, QStringLiteral("002"), QStringLiteral("BETO"));
    insere(pasta.banco, QStringLiteral("003"), QStringLiteral("CARLA"));
    frmRecibosAvulso janela;
    janela.show();
    QTest::keyClicks(janela.findChild<QLineEdit *>(QStringLiteral("txtLoc")), QStringLiteral("be"));
    QCOMPARE(atual(janela), QStringLiteral("BETO"));
    // Used in order: the first click on cmdExcluir gets No and keeps all three rows, the second
    // gets Yes and removes BETO.
    ui::queueAnswers({ui::Answer::No, ui::Answer::Yes});
    janela.findChild<QPushButton *>(QStringLiteral("cmdExcluir"))->click();
    QCOMPARE(recibosGravados(pasta.banco).size(), 3);
    janela.findChild<QPushButton *>(QStringLiteral("cmdExcluir"))->click();
    QCOMPARE(PastaMala::mensagens(), QStringList(2, QStringLiteral("Tem certeza que deseja remover o recibo selecionado?")));
    QCOMPARE(atual(janela), QStringLiteral("CARLA")); // the row that followed
    ui::queueAnswers({ui::Answer::Yes});
    janela.findChild<QPushButton *>(QStringLiteral("cmdExcluir"))->click();
    // Discards the question of the third deletion, so that the comparison below counts only the
    // messages of the three buttons.
    PastaMala::mensagens();
    QCOMPARE(atual(janela), QString());
    for (const char *botao : {"cmdAlterar", "cmdExcluir", "cmdLista"})
        janela.findChild<QPushButton *>(QString::fromLatin1(botao))->click();
    // ANA is still stored, so the buttons ask for a selection and do not say that there are no
    // receipts.
    QCOMPARE(PastaMala::mensagens(), QStringList(3, QStringLiteral("Selecione um recibo!")));
    QCOMPARE(recibosGravados(pasta.banco).size(), 1);
}

// With 999 stored no next code exists, so the window gives its message and must not open the
// dialog.
void TstRecibos::codigosEsgotados()
{
    PastaMala pasta;
    insere(pasta.banco, QStringLiteral("999"), QStringLiteral("ANA"));
    frmRecibosAvulso janela;
    janela.show();
    bool abriu = false;
    onModal<frmRecibos>([&abriu](frmRecibos *) { abriu = true; });
    janela.findChild<QPushButton *>(QStringLiteral("cmdNovo"))->click();
    QCOMPARE(PastaMala::mensagens(), QStringList{mailing::MsgSemCodigoRecibo});
    // Gives a dialog opened late the time to set the flag before it is read.
    QTest::qWait(50);
    QVERIFY(!abriu);
    QCOMPARE(recibosGravados(pasta.banco).size(), 1);
}

// The text is matched against the start of the payer, ignoring case, and its characters have no
// special meaning.
void TstRecibos::localiza_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("achado");
    QTest::newRow("começo do nome, minúsculas") << "car" << "CARLA";
    QTest::newRow("só no começo") << "la" << "ANA"; // nothing found: stays on the first row
    // An apostrophe would end a quoted SQL text if it were pasted in unescaped.
    QTest::newRow("apóstrofo") << "d'" << "D'ÁVILA";
    QTest::newRow("asterisco é caractere") << "*" << "*ESTRELA";
    // 5000 LTDA also starts with 50, so a % taken as a wildcard would fit both payers.
    QTest::newRow("por cento é caractere") << "50%" << "50% LTDA";
    QTest::newRow("vazio: o primeiro com pagador") << "" << "ANA";
}

void TstRecibos::localiza()
{
    QFETCH(QString, digitado);
    QFETCH(QString, achado);
    PastaMala pasta;
    insere(pasta.banco, QStringLiteral("001"), QStringLiteral("ANA"));
    insere(pasta.banco, QStringLiteral("002"), QStringLiteral("CARLA"));
    insere(pasta.banco, QStringLiteral("003"), QStringLiteral("D'ÁVILA"));
    insere(pasta.banco, QStringLiteral("004"), QStringLiteral("*ESTRELA"));
    insere(pasta.banco, QStringLiteral("005"), QStringLiteral("50% LTDA"));
    insere(pasta.banco, QStringLiteral("006"), QStringLiteral("5000 LTDA"));
    frmRecibosAvulso janela;
    janela.show();
    auto *loc = janela.findChild<QLineEdit *>(QStringLiteral("txtLoc"));
    // One character at a time, as in typing, so the text changes at each prefix: c, ca, car.
    for (QChar c : digitado)
        loc->insert(QString(c));
    // An empty row would never change the text, and nothing would be searched. Setting x and
    // clearing it makes the box change to empty.
    if (digitado.isEmpty()) {
        loc->setText(QStringLiteral("x"));
        loc->clear();
    }
    QCOMPARE(atual(janela), achado);
    QVERIFY(pasta.erros.isEmpty());
}

// Creates a receipt through the dialog, prints it from the list and reads the text of the PDF
// back. ANA is stored beside it to show that other receipts stay out of the report.
void TstRecibos::visualizaReciboEmPdf()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("pdftotext is needed");
    PastaMala pasta;
    insere(pasta.banco, QStringLiteral("001"), QStringLiteral("ANA"));
    frmRecibosAvulso janela;
    janela.show();
    preencheDialogo(QStringLiteral("BETO D'ÁVILA"), QStringLiteral("1.234,56"), QStringLiteral("15032024"),
                    QStringLiteral("JOSÉ DA SILVA"), QStringLiteral("ALUGUEL DE MARÇO"));
    janela.findChild<QPushButton *>(QStringLiteral("cmdNovo"))->click();
    QTest::keyClicks(janela.findChild<QLineEdit *>(QStringLiteral("txtLoc")), QStringLiteral("be"));
    QString formula, titulo, texto;
    // The handler writes to locals of this test, so the printing has to happen before the test
    // returns; the click below does it.
    report::ReportControl::setPreviewHandler([&](const report::ReportControl &c, const report::ReportDocument &doc) {
        formula = c.selectionFormula();
        titulo = c.windowTitle();
        doc.writePdf(pasta.file(QStringLiteral("recibo.pdf")));
        // simplified() turns line breaks into single blanks, so a sentence that the page wraps can
        // still be found whole.
        texto = pdfParaTexto(pasta.file(QStringLiteral("recibo.pdf"))).simplified();
    });
    janela.findChild<QPushButton *>(QStringLiteral("cmdLista"))->click();
    // 001 was taken by ANA, so the receipt from the dialog is 002 and the report is limited to
    // that code.
    QCOMPARE(formula, QStringLiteral("{RECIBOS_AVULSO.CÓDIGO}='002'"));
    QCOMPARE(titulo, QStringLiteral("Arquivo de Recibos Avulsos"));
    QVERIFY2(texto.contains(QStringLiteral("RECIBO Nº 002")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("R$ 1.234,56")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("Recebemos de BETO D'ÁVILA a importância de UM MIL DUZENTOS E TRINTA E "
                                           "QUATRO REAIS E CINQUENTA E SEIS CENTAVOS, referente a ALUGUEL DE MARÇO.")),
             qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("15 de Março de 2024")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("JOSÉ DA SILVA")), qPrintable(texto));
    QVERIFY(!texto.contains(QStringLiteral("ANA")));
    QVERIFY(pasta.erros.isEmpty());
}

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstRecibos)
#include "tst_Recibos.moc"

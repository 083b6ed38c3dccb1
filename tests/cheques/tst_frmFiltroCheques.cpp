/*
 * Drives the cheque filter dialog through its real widgets and checks what it leaves in the
 * globals Tessar::Filtro and Tessar::OrigemDoFiltro. The dialog tests build a DadosDialogos, then
 * the dialog, and hand rodaModal a lambda that types, clicks and checks while the dialog is open;
 * the outcome is mostly checked after it returns. Because the filter record, its origin and the
 * search hook are shared by the whole process, init() and cleanup() reset them around every data
 * row. The last test needs no dialog and checks only how a search answer is reduced to its value.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "Filho.h"
#include "DialogosApoio.h"
#include "platform/widgets/MaskedEdit.h"
#include "shell/services/frmBusca.h"
#include "shell/services/Tessar.h"
#include "cheques/frmFiltroCheques.h"

using Tessar::OrigemFiltro;

// Lets the enum travel in a QVariant, which addColumn<OrigemFiltro> and QFETCH in cancelar() rely
// on. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Tessar::OrigemFiltro)

class TstFrmFiltroCheques : public QObject
{
    Q_OBJECT
  private slots:
    // QTest knows init and cleanup by name and runs them around every row, not once per test
    // function. A slot ending in _data supplies the rows for the slot of the same name without the
    // suffix.
    void init();
    void cleanup();
    void confirmar_data();
    void confirmar();
    void dataInvalidaMantemAberto_data();
    void dataInvalidaMantemAberto();
    void documentoIncompletoMantemAberto_data();
    void documentoIncompletoMantemAberto();
    void cancelar_data();
    void cancelar();
    void perdaDeFocoETeclas();
    void buscaCliente_data();
    void buscaCliente();
    void valorRetornoBusca_data();
    void valorRetornoBusca();
};

namespace
{

// Takes day, month, year, the order in which dates are typed into the boxes, while QDate wants
// year first: dia(29, 2, 2024) gives QDate(2024, 2, 29).
QDate dia(int d, int m, int a)
{
    return QDate(a, m, d);
}

// Checks that no filter is in force: the flag is off, all six dates hold the "not informed" value
// and the three texts are empty. A failing check here returns from this helper only; the row is
// marked as failed, but the caller goes on with its next line.
void verificaDesligado()
{
    const Tessar::RegistroFiltro &f = Tessar::Filtro;
    QVERIFY(!f.Ativo);
    for (const QDate &d : {f.Desde1, f.Ate1, f.Desde2, f.Ate2, f.Desde3, f.Ate3})
        QCOMPARE(d, Tessar::DataNaoInformada());
    QVERIFY(f.Texto1.isEmpty() && f.Texto2.isEmpty() && f.Texto3.isEmpty());
}

// Typed key by key; QTest types no accented letter, so such a text is inserted as a whole.
void digita(QLineEdit *caixa, const QString &texto)
{
    // The loop only looks, so nothing has been typed when the first character above 127 is found
    // and the text is not entered twice. "d'ávila silva" goes in through insert(), which sends no
    // key events, while a plain "silva" is typed key by key.
    for (QChar c : texto)
        if (c.unicode() > 127) return caixa->insert(texto);
    QTest::keyClicks(caixa, texto);
}

// The code is stored with its eight digits, so a typed "123" finds this client only once it has
// been padded to "00000123". Bound parameters let the apostrophe in the name pass without being
// doubled.
void insereCliente(db::Database &banco)
{
    banco.execute(
        QStringLiteral("INSERT INTO CLIENTES (CODIGO, CPF, NOME) VALUES (?, ?, ?)"),
        {QStringLiteral("00000123"), QStringLiteral("111.444.777-35"), QStringLiteral("ANA D'ÁVILA")});
}

} // namespace

void TstFrmFiltroCheques::init()
{
    Tessar::LimpaFiltro();
    Tessar::OrigemDoFiltro = OrigemFiltro::Nenhuma;
}

// buscaCliente() installs a lambda that holds references to its own locals. Putting back a
// function that does nothing, even after a failed row, keeps a later search from calling into
// variables that no longer exist.
void TstFrmFiltroCheques::cleanup()
{
    busca::Abre() = [](QWidget *) {};
}

void TstFrmFiltroCheques::confirmar_data()
{
    // The first eight columns are what is typed or chosen, the other seven what the filter record
    // must then hold. The values of each row have to follow this order and these types.
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QString>("desdeD");
    QTest::addColumn<QString>("ateD");
    QTest::addColumn<QString>("cliente");
    QTest::addColumn<QString>("sacado");
    QTest::addColumn<bool>("cnpj");
    QTest::addColumn<QString>("cpf");
    QTest::addColumn<QDate>("desde1");
    QTest::addColumn<QDate>("ate1");
    QTest::addColumn<QDate>("desde2");
    QTest::addColumn<QDate>("ate2");
    QTest::addColumn<QString>("texto1");
    QTest::addColumn<QString>("texto2");
    QTest::addColumn<QString>("texto3");
    // Stands for a date limit that was not given; a box left empty must end up as this value.
    const QDate n = Tessar::DataNaoInformada();
    QTest::newRow("tudo vazio") << ""
                                << ""
                                << ""
                                << ""
                                << ""
                                << "" << false << "" << n << n << n << n << ""
                                << ""
                                << "";
    QTest::newRow("vencimento") << "01022024"
                                << "29022024"
                                << ""
                                << ""
                                << ""
                                << "" << false << "" << dia(1, 2, 2024) << dia(29, 2, 2024) << n << n << ""
                                << ""
                                << "";
    QTest::newRow("data base") << ""
                               << ""
                               << "15012024"
                               << "31012024"
                               << ""
                               << "" << false << "" << n << n << dia(15, 1, 2024) << dia(31, 1, 2024) << ""
                               << ""
                               << "";
    // A typed 01/01/1900 must give the same result as an empty box, so it sets no lower limit.
    QTest::newRow("01/01/1900 é sem limite") << "01011900"
                                             << ""
                                             << ""
                                             << ""
                                             << ""
                                             << "" << false << "" << n << n << n << n << ""
                                             << ""
                                             << "";
    QTest::newRow("cliente") << ""
                             << ""
                             << ""
                             << ""
                             << "123"
                             << "" << false << "" << n << n << n << n << "00000123"
                             << ""
                             << "";
    // Code 999 is not in the table. Confirming still succeeds, but the client criterion comes out
    // empty instead of "00000999".
    QTest::newRow("cliente inexistente") << ""
                                         << ""
                                         << ""
                                         << ""
                                         << "999"
                                         << "" << false << "" << n << n << n << n << ""
                                         << ""
                                         << "";
    QTest::newRow("sacado") << ""
                            << ""
                            << ""
                            << ""
                            << ""
                            << "d'ávila silva" << false << "" << n << n << n << n << ""
                            << "D'ÁVILA SILVA"
                            << "";
    QTest::newRow("cpf") << ""
                         << ""
                         << ""
                         << ""
                         << ""
                         << "" << false << "11144477735" << n << n << n << n << ""
                         << ""
                         << "111.444.777-35";
    QTest::newRow("cnpj") << ""
                          << ""
                          << ""
                          << ""
                          << ""
                          << "" << true << "11222333000181" << n << n << n << n << ""
                          << ""
                          << "11.222.333/0001-81";
}

void TstFrmFiltroCheques::confirmar()
{
    QFETCH(QString, desde);
    QFETCH(QString, ate);
    QFETCH(QString, desdeD);
    QFETCH(QString, ateD);
    QFETCH(QString, cliente);
    QFETCH(QString, sacado);
    QFETCH(bool, cnpj);
    QFETCH(QString, cpf);
    // Declared before the dialog, so it is also destroyed after it. The client is inserted before
    // the dialog exists, so that it is there for any lookup.
    DadosDialogos dados;
    insereCliente(dados.banco);
    frmFiltroCheques f;
    const int r = rodaModal(f, [&](QDialog &) {
        QTest::keyClicks(filho<ui::MaskedEdit>(f, "txtDesde"), desde);
        QTest::keyClicks(filho<ui::MaskedEdit>(f, "txtAte"), ate);
        QTest::keyClicks(filho<ui::MaskedEdit>(f, "txtDesdeD"), desdeD);
        QTest::keyClicks(filho<ui::MaskedEdit>(f, "txtAteD"), ateD);
        QTest::keyClicks(filho<QLineEdit>(f, "txtCliente"), cliente);
        digita(filho<QLineEdit>(f, "txtSacado"), sacado);
        // The option comes before the number because it changes the mask of txtCPF: the CPF mask
        // has room for 11 digits, the CNPJ one for the 14 of "11222333000181".
        if (cnpj) filho<QRadioButton>(f, "optCNPJ")->click();
        QTest::keyClicks(filho<ui::MaskedEdit>(f, "txtCPF"), cpf);
        // Filling the boxes must not touch the origin; it may change only when cmdOk is clicked.
        QCOMPARE(Tessar::OrigemDoFiltro, OrigemFiltro::Nenhuma);
        filho<QPushButton>(f, "cmdOk")->click();
    });
    QCOMPARE(r, int(QDialog::Accepted));
    QVERIFY(dados.erros.isEmpty());
    QVERIFY(Tessar::Filtro.Ativo);
    QCOMPARE(Tessar::OrigemDoFiltro, OrigemFiltro::Cheques);
    QTEST(Tessar::Filtro.Desde1, "desde1");
    QTEST(Tessar::Filtro.Ate1, "ate1");
    QTEST(Tessar::Filtro.Desde2, "desde2");
    QTEST(Tessar::Filtro.Ate2, "ate2");
    // The third pair of dates has no box in this test and must stay "not informed" in every row.
    QCOMPARE(Tessar::Filtro.Desde3, Tessar::DataNaoInformada());
    QCOMPARE(Tessar::Filtro.Ate3, Tessar::DataNaoInformada());
    QTEST(Tessar::Filtro.Texto1, "texto1");
    QTEST(Tessar::Filtro.Texto2, "texto2");
    QTEST(Tessar::Filtro.Texto3, "texto3");
}

void TstFrmFiltroCheques::dataInvalidaMantemAberto_data()
{
    QTest::addColumn<QString>("digitado");
    // The first text fills the mask but names a day that does not exist; the second stops after
    // day and month.
    QTest::newRow("31/02/2020") << "31022020";
    QTest::newRow("incompleta") << "1205";
}

void TstFrmFiltroCheques::dataInvalidaMantemAberto()
{
    QFETCH(QString, digitado);
    DadosDialogos dados;
    frmFiltroCheques f;
    const int r = rodaModal(f, [&](QDialog &d) {
        // A good first date makes the check below meaningful: if the dialog stored each date as it
        // read it, Desde1 would already hold 01/01/2024 when txtAte is refused.
        QTest::keyClicks(filho<ui::MaskedEdit>(f, "txtDesde"), QStringLiteral("01012024"));
        QTest::keyClicks(filho<ui::MaskedEdit>(f, "txtAte"), digitado);
        filho<QPushButton>(f, "cmdOk")->click();
        QVERIFY(d.isVisible());
        const QList<ui::ShownMessage> m = ui::shownMessages();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m[0].text, QStringLiteral("A data informada é inválida !"));
        QCOMPARE(m[0].title, QStringLiteral("Data inválida"));
        verificaDesligado(); // nothing of the record is filled before every date is good
        QCOMPARE(Tessar::OrigemDoFiltro, OrigemFiltro::Nenhuma);

        // The refused text is still in the box, so it is emptied before the good date is typed.
        filho<ui::MaskedEdit>(f, "txtAte")->clear();
        QTest::keyClicks(filho<ui::MaskedEdit>(f, "txtAte"), QStringLiteral("01032024"));
        filho<QPushButton>(f, "cmdOk")->click();
    });
    QCOMPARE(r, int(QDialog::Accepted));
    QVERIFY(dados.erros.isEmpty()); // the central error reporter is never involved
    // Still the one message from the first attempt: the second confirmation showed none.
    QCOMPARE(ui::shownMessages().size(), 1);
    QVERIFY(Tessar::Filtro.Ativo);
    QCOMPARE(Tessar::Filtro.Desde1, dia(1, 1, 2024));
    QCOMPARE(Tessar::Filtro.Ate1, dia(1, 3, 2024));
}

void TstFrmFiltroCheques::documentoIncompletoMantemAberto_data()
{
    QTest::addColumn<bool>("cnpj");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("completo");
    // Both numbers stop short: 6 of the 11 CPF digits and 10 of the 14 CNPJ digits. The last
    // column completes the entry with a full number.
    QTest::newRow("CPF") << false << "123456" << "Número de CPF Inválido!" << "11144477735";
    QTest::newRow("CNPJ") << true << "1122233300" << "Número de CNPJ Inválido!" << "11222333000181";
}

// A partly typed CPF or CNPJ would list nothing: the entry's message, and the dialog stays open.
void TstFrmFiltroCheques::documentoIncompletoMantemAberto()
{
    QFETCH(bool, cnpj);
    QFETCH(QString, digitado);
    QFETCH(QString, mensagem);
    QFETCH(QString, completo);
    DadosDialogos dados;
    frmFiltroCheques f;
    QString guardado;
    const int r = rodaModal(f, [&](QDialog &d) {
        // Clicks near the top left corner, where the indicator is. The default point is the centre
        // of the widget, and a radio button ignores a click that falls beyond its indicator and
        // label.
        if (cnpj) QTest::mouseClick(filho<QRadioButton>(f, "optCNPJ"), Qt::LeftButton, {}, QPoint(6, 6));
        auto *caixa = filho<ui::MaskedEdit>(f, "txtCPF");
        caixa->setFocus();
        QTest::keyClicks(caixa, digitado);
        filho<QPushButton>(f, "cmdOk")->click();
        QVERIFY(d.isVisible());
        const QList<ui::ShownMessage> m = ui::shownMessages();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m[0].text, mensagem);
        QCOMPARE(m[0].title, QStringLiteral("Filtragem de Cheques"));
        // focusWidget() names the child that would have the focus even if the window is not
        // active, so this test need not wait for activation as perdaDeFocoETeclas() does.
        QCOMPARE(f.focusWidget(), static_cast<QWidget *>(caixa));
        verificaDesligado();
        QCOMPARE(Tessar::OrigemDoFiltro, OrigemFiltro::Nenhuma);

        caixa->clear();
        QTest::keyClicks(caixa, completo);
        // Keeps the text as the mask shows it, punctuation included, while the dialog is still
        // open. The filter must hold exactly this, for example "111.444.777-35" for the CPF row.
        guardado = caixa->text();
        filho<QPushButton>(f, "cmdOk")->click();
    });
    QCOMPARE(r, int(QDialog::Accepted));
    QVERIFY(dados.erros.isEmpty());
    QCOMPARE(ui::shownMessages().size(), 1);
    QVERIFY(Tessar::Filtro.Ativo);
    QCOMPARE(Tessar::Filtro.Texto3, guardado);
}

void TstFrmFiltroCheques::cancelar_data()
{
    // 0 clicks the cancel button, 1 presses Esc in a text box and 2 closes the window. The last
    // row starts from another origin, which cancelling must reset as well.
    QTest::addColumn<int>("modo");
    QTest::addColumn<OrigemFiltro>("origemAntes");
    QTest::newRow("[ESC]  &Cancelar") << 0 << OrigemFiltro::Cheques;
    QTest::newRow("tecla Esc") << 1 << OrigemFiltro::Cheques;
    QTest::newRow("caixa de fechar") << 2 << OrigemFiltro::Cheques;
    QTest::newRow("depois do filtro de movimento") << 0 << OrigemFiltro::Fluxos;
}

void TstFrmFiltroCheques::cancelar()
{
    QFETCH(int, modo);
    QFETCH(OrigemFiltro, origemAntes);
    DadosDialogos dados;
    // A filter in force from an earlier confirmation.
    Tessar::Filtro.Ativo = true;
    // init() has just emptied the record, so it is filled by hand here; otherwise
    // verificaDesligado() at the end would pass without the dialog having cleared anything.
    Tessar::Filtro.Desde1 = dia(1, 2, 2024);
    Tessar::Filtro.Texto1 = QStringLiteral("Crédito");
    Tessar::Filtro.Texto2 = QStringLiteral("SILVA");
    Tessar::OrigemDoFiltro = origemAntes;
    frmFiltroCheques f;
    const int r = rodaModal(f, [&](QDialog &d) {
        QVERIFY(filho<QLineEdit>(f, "txtSacado")->text().isEmpty()); // the boxes never show the earlier criteria
        QTest::keyClicks(filho<QLineEdit>(f, "txtSacado"), QStringLiteral("SOUZA"));
        if (modo == 0)
            filho<QPushButton>(f, "cmdCancelar")->click();
        else if (modo == 1)
            QTest::keyClick(filho<QLineEdit>(f, "txtSacado"), Qt::Key_Escape);
        else
            d.close();
    });
    QCOMPARE(r, int(QDialog::Rejected));
    // Cancelling does not keep the earlier filter: all three ways out must switch it off, and the
    // "SOUZA" just typed must not reach it.
    verificaDesligado();
    QCOMPARE(Tessar::OrigemDoFiltro, OrigemFiltro::Nenhuma);
    QVERIFY(dados.erros.isEmpty());
}

void TstFrmFiltroCheques::perdaDeFocoETeclas()
{
    DadosDialogos dados;
    insereCliente(dados.banco);
    frmFiltroCheques f;
    rodaModal(f, [&](QDialog &d) {
        // hasFocus() is true only in the active window, and the checks below depend on focus
        // really moving from box to box.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // A wrong date is refused as the box loses the focus, and the focus comes back to it.
        filho<ui::MaskedEdit>(f, "txtDesde")->setFocus();
        QTest::keyClicks(filho<ui::MaskedEdit>(f, "txtDesde"), QStringLiteral("31022020"));
        QTest::keyClick(filho<ui::MaskedEdit>(f, "txtDesde"), Qt::Key_Tab);
        QCOMPARE(ui::shownMessages().size(), 1);
        QVERIFY(filho<ui::MaskedEdit>(f, "txtDesde")->hasFocus());
        filho<ui::MaskedEdit>(f, "txtDesde")->clear();
        QTest::keyClicks(filho<ui::MaskedEdit>(f, "txtDesde"), QStringLiteral("01022024"));

        // Digits only; Enter moves on like Tab and the code is padded and named on the way out.
        filho<QLineEdit>(f, "txtCliente")->setFocus();
        // The letter and the hyphen are dropped as they are typed, leaving "123"; the padding to
        // "00000123" comes only when the box is left.
        QTest::keyClicks(filho<QLineEdit>(f, "txtCliente"), QStringLiteral("1a2-3"));
        QCOMPARE(filho<QLineEdit>(f, "txtCliente")->text(), QStringLiteral("123"));
        QTest::keyClick(filho<QLineEdit>(f, "txtCliente"), Qt::Key_Return);
        QVERIFY(!filho<QLineEdit>(f, "txtCliente")->hasFocus());
        QCOMPARE(filho<QLineEdit>(f, "txtCliente")->text(), QStringLiteral("00000123"));
        QCOMPARE(filho<QLineEdit>(f, "txtNome")->text(), QStringLiteral("ANA D'ÁVILA"));
        QVERIFY(d.isVisible()); // Enter pressed no button
        // Still one message, so the corrected date in txtDesde was accepted when the focus moved
        // to txtCliente.
        QCOMPARE(ui::shownMessages().size(), 1);
        QCOMPARE(filho<ui::MaskedEdit>(f, "txtDesde")->text(), QStringLiteral("01/02/2024"));

        filho<QLineEdit>(f, "txtSacado")->setFocus();
        QTest::keyClicks(filho<QLineEdit>(f, "txtSacado"), QStringLiteral("silva"));
        QTest::keyClick(filho<QLineEdit>(f, "txtSacado"), Qt::Key_Tab);
        QCOMPARE(filho<QLineEdit>(f, "txtSacado")->text(), QStringLiteral("SILVA"));

        // An empty code empties the name.
        filho<QLineEdit>(f, "txtCliente")->setFocus();
        filho<QLineEdit>(f, "txtCliente")->clear();
        QTest::keyClick(filho<QLineEdit>(f, "txtCliente"), Qt::Key_Tab);
        QVERIFY(filho<QLineEdit>(f, "txtNome")->text().isEmpty());

        // Switching the option must change the mask and also take the focus to the number box.
        filho<QRadioButton>(f, "optCNPJ")->click();
        QCOMPARE(filho<ui::MaskedEdit>(f, "txtCPF")->mask(), QStringLiteral("##.###.###/####-##"));
        QVERIFY(filho<ui::MaskedEdit>(f, "txtCPF")->hasFocus());
        filho<QRadioButton>(f, "optCPF")->click();
        QCOMPARE(filho<ui::MaskedEdit>(f, "txtCPF")->mask(), QStringLiteral("###.###.###-##"));

        // A click on "&Confirmar" from a wrong date shows the date message once, not twice.
        filho<ui::MaskedEdit>(f, "txtAte")->setFocus();
        QTest::keyClicks(filho<ui::MaskedEdit>(f, "txtAte"), QStringLiteral("3102"));
        // A real mouse press moves the focus to the button first, which click() would not do. The
        // date is therefore open to a check both on leaving the box and on confirming, yet the
        // total may rise only from 1 to 2.
        QTest::mouseClick(filho<QPushButton>(f, "cmdOk"), Qt::LeftButton);
        QCOMPARE(ui::shownMessages().size(), 2);
        QVERIFY(d.isVisible());
        QVERIFY(filho<ui::MaskedEdit>(f, "txtAte")->hasFocus());
    });
    QVERIFY(dados.erros.isEmpty());
}

void TstFrmFiltroCheques::buscaCliente_data()
{
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome");
    QTest::newRow("escolhido") << "codigo = '00000123'"
                               << "00000123"
                               << "ANA D'ÁVILA";
    // "XXX" is also what RetornoBusca holds when the search opens, so finding it unchanged means
    // that nothing was picked: the code in the box stays, without a name. A code that was picked
    // but is not in the table empties the box instead.
    QTest::newRow("nada escolhido") << "XXX"
                                    << "00000777"
                                    << "";
    QTest::newRow("código sem cliente") << "codigo = '00000999'"
                                        << ""
                                        << "";
}

void TstFrmFiltroCheques::buscaCliente()
{
    QFETCH(QString, resposta);
    DadosDialogos dados;
    insereCliente(dados.banco);
    QString pedido;
    // Takes the place of the search window. It writes the request found in the Tessar globals into
    // one string, then answers through RetornoBusca as a user's choice would; the old value has to
    // be recorded before it is overwritten.
    busca::Abre() = [&](QWidget *) {
        for (int i = 0; i < Tessar::NumCamposBusca; ++i) {
            const Tessar::CampoBusca &c = Tessar::CamposBusca[size_t(i)];
            // Each field becomes title/column/size, as in "Nome/nome/50;". A numeric or currency
            // field would add "!" before the semicolon, and the text expected below has none.
            pedido += c.Titulo + '/' + c.Campo + '/' + c.Tamanho + (c.Numerico || c.Moeda ? "!" : "") + ';';
        }
        pedido += Tessar::TabelaBusca + ';' + Tessar::BancoBusca + ';' + Tessar::RetornoBusca;
        Tessar::RetornoBusca = resposta;
    };
    frmFiltroCheques f;
    rodaModal(f, [&](QDialog &) {
        // A code that is not in the table, so that the three outcomes differ: replaced by
        // "00000123", kept as it is, or emptied.
        filho<QLineEdit>(f, "txtCliente")->setText(QStringLiteral("00000777"));
        filho<QPushButton>(f, "cmdBuscarCliente")->click();
        QTEST(filho<QLineEdit>(f, "txtCliente")->text(), "codigo");
        QTEST(filho<QLineEdit>(f, "txtNome")->text(), "nome");
    });
    // The request is the same for every row, since it is recorded before the answer is given.
    QCOMPARE(pedido, QStringLiteral("Nome/nome/50;Código/codigo/8;CPF/CPF/15;CLIENTES;") +
                         dados.file(QStringLiteral("dados.mdb")) + QStringLiteral(";XXX"));
    QVERIFY(dados.erros.isEmpty());
}

void TstFrmFiltroCheques::valorRetornoBusca_data()
{
    QTest::addColumn<QString>("retorno");
    QTest::addColumn<QString>("valor");
    QTest::newRow("código") << "codigo = '00000123'"
                            << "00000123";
    QTest::newRow("outra coluna, outro tamanho") << "Codigo = '12345678'"
                                                 << "12345678";
    QTest::newRow("CPF") << "CPF = '123.456.789-09'"
                         << "123.456.789-09";
    // Only the outer quotes delimit the value, so the single apostrophe inside it must survive. In
    // the next row a doubled one must come back as one.
    QTest::newRow("apóstrofo no valor") << "Nome = 'D'ÁVILA'"
                                        << "D'ÁVILA";
    QTest::newRow("apóstrofo dobrado") << "Nome = 'D''ÁVILA'"
                                       << "D'ÁVILA";
    // A value without quotes is taken as it stands after the equals sign.
    QTest::newRow("numérico") << "Codigo = 12"
                              << "12";
    QTest::newRow("nada escolhido") << "XXX"
                                    << "";
}

void TstFrmFiltroCheques::valorRetornoBusca()
{
    QFETCH(QString, retorno);
    QTEST(busca::ValorRetorno(retorno), "valor");
}

// Supplies main() and the application object the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_MAIN(TstFrmFiltroCheques)
#include "tst_frmFiltroCheques.moc"

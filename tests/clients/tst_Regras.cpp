/*
 * Checks the client rules that can be exercised without opening a form: box validation, column
 * values, labels, code numbering, picture sizing and loading, scroll ranges and report text. Qt
 * Test calls the private slots by name, and a slot with a matching _data slot runs once per row of
 * that table. Almost everything is a call to a function in the clientes namespace whose result is
 * compared with a literal. The class has no members, so the tests do not depend on each other's
 * order. A test that needs rows or files creates its own DadosGravacao or TempFolder, and inside
 * it the steps build on one another.
 */
#include <QFile>
#include <QImage>
#include <QTest>

#include "GravacaoApoio.h"
#include "clients/Clientes.h"
#include "clients/Foto.h"
#include "clients/RelClientes.h"

using clientes::Campo;

// The foco column carries this enum through Qt's meta-type system, between addColumn and QFETCH.
// The macro has to stand at global scope, outside the class.
Q_DECLARE_METATYPE(Campo)

class tst_Regras : public QObject
{
    Q_OBJECT
  private slots:
    // Each row must stream its values in the order of the addColumn calls, and the column names
    // must match the variable names in verifica's QFETCH lines, because data is looked up by that
    // text at run time.
    void verifica_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("nascimento");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<Campo>("foco");
        // An empty expected message stands for approval: verifica derives the expected aprovada
        // flag from it, so the table needs no separate column for that.
        const QString ok;
        QTest::newRow("pessoa") << "F" << "ANA" << "111.444.777-35" << "01/02/1990" << ok << Campo::Nenhum;
        QTest::newRow("tipo minúsculo") << "j" << "ACME" << "11.222.333/0001-81" << "" << ok << Campo::Nenhum;
        // The type box may hold more than one letter. verifica passes the text on unshortened, so
        // the validation itself has to accept it.
        QTest::newRow("tipo longo") << "Jurídica" << "ACME" << "" << "" << ok << Campo::Nenhum;
        QTest::newRow("sem tipo") << "" << "ANA" << "" << "" << clientes::MsgTipo << Campo::cboTipo;
        QTest::newRow("tipo X") << "X" << "ANA" << "" << "" << clientes::MsgTipo << Campo::cboTipo;
        QTest::newRow("sem nome") << "F" << "" << "" << "" << clientes::MsgNome << Campo::txtNome;
        QTest::newRow("nome em branco") << "F" << "   " << "" << "" << clientes::MsgNome << Campo::txtNome;
        // Type and name are both wrong here. Expecting the type's message and focus pins down
        // which check comes first.
        QTest::newRow("tipo antes do nome") << "Y" << "" << "" << "" << clientes::MsgTipo << Campo::cboTipo;
        // Only the last digit differs from the valid number. For 111.444.777 the weighted sum is
        // 162, remainder 8 modulo 11, giving 3; the second sum is 204, remainder 6, giving 5. The
        // ending must therefore be 35, and 36 fails.
        QTest::newRow("CPF inválido") << "F" << "ANA" << "111.444.777-36" << "" << clientes::MsgCpfInvalido
                                      << Campo::txtCNPJ;
        QTest::newRow("CPF parcial") << "F" << "ANA" << "111.444.7__-__" << "" << clientes::MsgCpfInvalido
                                     << Campo::txtCNPJ;
        // Nine zeros typed into the mask are still an incomplete number. This must not be mistaken
        // for the untouched mask of the later row, which has no digits and is approved.
        QTest::newRow("CPF de zeros parcial") << "F" << "ANA" << "000.000.000-__" << "" << clientes::MsgCpfInvalido
                                              << Campo::txtCNPJ;
        QTest::newRow("CNPJ inválido") << "J" << "ACME" << "11.222.333/0001-82" << "" << clientes::MsgCnpjInvalido
                                       << Campo::txtCNPJ;
        // This number is valid as a CPF, but type J selects the CNPJ rule, so it is refused with
        // the CNPJ message.
        QTest::newRow("CPF na máscara de CNPJ") << "J" << "ACME" << "111.444.777-35" << ""
                                                << clientes::MsgCnpjInvalido << Campo::txtCNPJ;
        QTest::newRow("CPF vazio na máscara") << "F" << "ANA" << "___.___.___-__" << "" << ok << Campo::Nenhum;
        QTest::newRow("data inválida") << "F" << "ANA" << "" << "31/02/1990" << clientes::MsgDataInvalida
                                       << Campo::txtNascimento;
        // A half-filled date mask is an error, while the empty text in earlier rows is accepted:
        // the date is optional, but not partly optional.
        QTest::newRow("data parcial") << "F" << "ANA" << "" << "12/05/____" << clientes::MsgDataInvalida
                                      << Campo::txtNascimento;
    }
    // The checks of "&Gravar" in their order, the CPF/CNPJ digits among them.
    void verifica()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, nome);
        QFETCH(QString, cpf);
        QFETCH(QString, nascimento);
        QFETCH(QString, mensagem);
        QFETCH(Campo, foco);
        clientes::Caixas c;
        c.tipo = tipo;
        c.nome = nome;
        c.cpf = cpf;
        // The choice between CPF and CNPJ is a separate input to the validation. Here it follows
        // the normalised type, so "j" and "Jurídica" both select CNPJ and other types leave CPF
        // selected.
        c.cnpj = clientes::TipoAoSair(tipo) == QLatin1String("J");
        c.nascimento = nascimento;
        const clientes::Verificacao v = clientes::VerificaCliente(c);
        QCOMPARE(v.aprovada, mensagem.isEmpty());
        QCOMPARE(v.mensagem, mensagem);
        QCOMPARE(v.foco, foco);
    }

    // Empty boxes write the empty text, but Null where the column refuses it; masks keep their
    // punctuation; a limit and a date are values.
    void colunas()
    {
        clientes::Caixas c;
        c.codigo = QStringLiteral("00000007");
        c.tipo = QStringLiteral("f");
        c.nome = QStringLiteral("ANA");
        c.cpf = QStringLiteral("111.444.777-35");
        // A partly filled mask loses its placeholders but not its punctuation, giving "(11)
        // 1234-". The next box has no digits at all, and its column is expected to be Null.
        c.telefone = QStringLiteral("(11) 1234-____");
        c.cTelefone = QStringLiteral("(__) ____-____");
        c.limite = QStringLiteral("R$ 1.250,50");
        c.nascimento = QStringLiteral("05/03/1980");
        // Lookup by name keeps the assertions independent of the order in which Colunas lists the
        // columns.
        QHash<QString, QVariant> r;
        for (const auto &[k, v] : clientes::Colunas(c))
            r.insert(k, v);
        QCOMPARE(r.value("CODIGO"), QVariant("00000007"));
        QCOMPARE(r.value("TIPO"), QVariant("F"));
        QCOMPARE(r.value("CPF"), QVariant("111.444.777-35"));
        QCOMPARE(r.value("TELEFONE"), QVariant("(11) 1234-"));
        QCOMPARE(r.value("CEP"), QVariant(QString()));
        // The currency sign and the thousands point are dropped and the decimal comma is honoured,
        // so "R$ 1.250,50" becomes the number 1250.5.
        QCOMPARE(r.value("LIMITE").toDouble(), 1250.5);
        QCOMPARE(r.value("NASCIMENTO").toDate(), QDate(1980, 3, 5));
        // Null is represented by an invalid QVariant. ENDERECO below is the contrast: its variant
        // must be valid and hold empty text.
        for (const char *nulo : {"FOTO", "INTERNET", "C_TELEFONE", "C_FAX", "C_CELULAR"})
            QVERIFY2(!r.value(nulo).isValid(), nulo);
        QVERIFY(r.value("ENDERECO").isValid() && r.value("ENDERECO").toString().isEmpty());
    }

    void rotulos()
    {
        const auto j = clientes::RotulosDoTipo(QStringLiteral("J"));
        QCOMPARE(j->mascara, QStringLiteral("##.###.###/####-##"));
        QCOMPARE(QStringList({j->cnpj, j->ie, j->nascimento, j->nome}),
                 QStringList({"&CNPJ", "&Inscrição Estadual", "&Fundação", "&Razão Social"}));
        // An unknown type gets the labels and mask of a person, even though the validation refuses
        // X. Only empty text yields no labels at all.
        const auto x = clientes::RotulosDoTipo(QStringLiteral("X"));
        QCOMPARE(x->mascara, QStringLiteral("###.###.###-##"));
        QCOMPARE(QStringList({x->cnpj, x->ie, x->nascimento, x->nome}),
                 QStringList({"&CPF", "&Carteira de Identidade", "&Nascimento", "&Nome"}));
        QVERIFY(!clientes::RotulosDoTipo(QString()));
        QCOMPARE(clientes::TipoAoSair(QStringLiteral("jota")), QStringLiteral("J"));
        QCOMPARE(clientes::Legenda("00000001", "ANA"), QStringLiteral("Arquivo de Clientes - 00000001 - ANA"));
        // Without a name the caption is the bare title, even when a code is given.
        QCOMPARE(clientes::Legenda("00000001", ""), QStringLiteral("Arquivo de Clientes"));
    }

    void carimbo()
    {
        // A fixed date and time makes the result repeatable. The single-digit values show the zero
        // padding, and December shows the Portuguese month abbreviation.
        const QString r = clientes::CarimboDataHora(QStringLiteral("visita"), QDateTime(QDate(2026, 12, 5), QTime(9, 7, 3)));
        QCOMPARE(r, QStringLiteral("visita\r\n\r\n05/dez/2026 - 09:07:03\r\n") + QString(82, QLatin1Char('-')));
    }

    // The next code counts on past orphan cheques and past 99 numerically; stray texts count not.
    void proximoCodigo()
    {
        // The database starts without clients or cheques, so the first code is 1. Every later
        // expectation depends on the rows inserted before it.
        DadosGravacao d;
        QCOMPARE(clientes::ProximoCodigo(d.banco), std::optional<int>(1));
        d.banco.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES ('00000099', 'A')"));
        QCOMPARE(clientes::ProximoCodigo(d.banco), std::optional<int>(100));
        QCOMPARE(clientes::FormataCodigo(100), QStringLiteral("00000100"));
        const QString cheque = QStringLiteral("INSERT INTO CHEQUES_RECEBIDOS (CODIGO, RESPONSAVEL) VALUES (?, ?)");
        d.banco.execute(cheque, {1, "00000250"});
        d.banco.execute(cheque, {2, "ABC"});
        // Were this short text counted, the next code would be 1000. The result 251 shows that
        // only the cheque holding 00000250 raised the number, above the client's 99.
        d.banco.execute(cheque, {3, "999"});
        d.banco.execute(cheque, {4, "0000031A"});
        QCOMPARE(clientes::ProximoCodigo(d.banco), std::optional<int>(251));
        // The highest eight-digit code is now taken. Its successor would need nine digits, so no
        // code is returned.
        d.banco.execute(cheque, {5, "99999999"});
        QVERIFY(!clientes::ProximoCodigo(d.banco));
    }

    void tamanhos_data()
    {
        QTest::addColumn<QSize>("imagem");
        QTest::addColumn<QSize>("mostrada");
        QTest::newRow("96x120 sem escala") << QSize(96, 120) << QSize(96, 120);
        QTest::newRow("193x193 sem escala") << QSize(193, 193) << QSize(193, 193);
        QTest::newRow("194x193 padrão") << QSize(194, 193) << QSize(193, 192);
        // Exceeding 193 in either direction triggers scaling. A picture taller than wide is fitted
        // to height 321, so this one grows: 193 × 321 / 194 = 319.35, cut to 319. Wide and square
        // ones are fitted to width 193, so 386x100 is halved to 193x50.
        QTest::newRow("193x194 padrão") << QSize(193, 194) << QSize(319, 321);
        QTest::newRow("386x100 paisagem") << QSize(386, 100) << QSize(193, 50);
        QTest::newRow("400x642 retrato") << QSize(400, 642) << QSize(200, 321);
        QTest::newRow("300x300 quadrada") << QSize(300, 300) << QSize(193, 193);
    }
    // The register's picture sizes (twips of the old screens: 15 to a pixel).
    void tamanhos()
    {
        QFETCH(QSize, imagem);
        QFETCH(QSize, mostrada);
        QCOMPARE(clientes::TamanhoNoCadastro(imagem), mostrada);
    }

    // Every kind the picker offers loads; what does not load is "not found", whatever its path.
    void carrega()
    {
        TempFolder p;
        QImage img(20, 30, QImage::Format_RGB32);
        img.fill(Qt::red);
        for (const char *f : {"jpg", "png", "bmp", "ico"})
            QVERIFY(img.save(p.file(QStringLiteral("f.") + QLatin1String(f)), f));
        // The GIF is written as bytes because Qt's own GIF plugin only reads the format. The
        // explicit length is essential: the data contains zero bytes, at which a plain C string
        // would end.
        p.write(QStringLiteral("f.gif"),
                QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00,"
                           "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                           43));
        p.write(QStringLiteral("texto.jpg"), "isto não é uma imagem");
        for (const char *f : {"f.jpg", "f.png", "f.bmp", "f.ico", "f.gif"})
            QVERIFY2(clientes::Carrega(p.file(QLatin1String(f))).estado == clientes::Estado::Carregada, f);
        QCOMPARE(clientes::Carrega(p.file("f.png")).imagem.size(), QSize(20, 30));
        // An empty path means that there is no photograph, a state kept apart from a path that
        // leads nowhere.
        QVERIFY(clientes::Carrega(QString()).estado == clientes::Estado::SemFoto);
        // A file that is there but no picture is told from a missing one, with its reason.
        const clientes::Foto ilegivel = clientes::Carrega(p.file("texto.jpg"));
        QVERIFY(ilegivel.estado == clientes::Estado::Ilegivel);
        QVERIFY2(ilegivel.erro.contains(p.file("texto.jpg")), qPrintable(ilegivel.erro));
        // The root and the temporary folder do exist, but a folder is not a file to load, so they
        // count as not found rather than unreadable.
        for (const QString &c : {p.file("falta.jpg"), QStringLiteral("\\\\servidor\\f.jpg"),
                                 QStringLiteral("/"), p.path()})
            QVERIFY2(clientes::Carrega(c).estado == clientes::Estado::NaoEncontrado, qPrintable(c));
    }

    void caminhos()
    {
        // The root already ends in a separator, so joining must not add a second one. With an
        // empty file name, Localizacao still closes any other folder with a slash.
        QCOMPARE(clientes::CaminhoFoto("/", "foto.jpg"), QStringLiteral("/foto.jpg"));
        QCOMPARE(clientes::CaminhoFoto("/fotos", "foto.jpg"), QStringLiteral("/fotos/foto.jpg"));
        QCOMPARE(clientes::Localizacao("/", ""), QStringLiteral("Localização: /"));
        QCOMPARE(clientes::Localizacao("/fotos", ""), QStringLiteral("Localização: /fotos/"));
    }

    // A bar in each direction in which the picture is larger than the view, ranging over what
    // does not fit; sizes far beyond 16 bits keep their range.
    void barras()
    {
        const QSize vista(225, 321);
        // Equality is the boundary: a picture exactly as large as the view needs no bar.
        clientes::Barras b = clientes::BarrasDaVista(QSize(225, 321), vista);
        QVERIFY(!b.horizontal && !b.vertical);
        b = clientes::BarrasDaVista(QSize(400, 600), vista);
        QVERIFY(b.horizontal && b.vertical);
        // The range is picture minus view: 400 - 225 = 175 across and 600 - 321 = 279 down. At the
        // maximum, the picture's far edge meets the view's edge.
        QCOMPARE(b.maximoH, 175);
        QCOMPARE(b.maximoV, 279);
        QCOMPARE(b.paginaH, 40);
        QCOMPARE(b.passoV, 30);
        b = clientes::BarrasDaVista(QSize(400, 100), vista);
        QVERIFY(b.horizontal && !b.vertical);
        b = clientes::BarrasDaVista(QSize(100, 50000), vista);
        QVERIFY(!b.horizontal && b.vertical);
        QCOMPARE(b.maximoV, 50000 - 321);
    }

    void formula_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("formula");
        QTest::newRow("5 a 120") << "00000005" << "00000120"
                                 << "{Clientes.Codigo}>='00000005' AND {Clientes.Codigo}<='00000120'";
        // Ends given in reverse are swapped, so the formula equals that of the row above.
        QTest::newRow("invertida") << "00000120" << "00000005"
                                   << "{Clientes.Codigo}>='00000005' AND {Clientes.Codigo}<='00000120'";
        // Short numbers are padded to the eight digits of stored codes. The formula compares text,
        // where an unpadded '7' would sort after '00000012'.
        QTest::newRow("sem zeros") << "7" << "7" << "{Clientes.Codigo}>='00000007' AND {Clientes.Codigo}<='00000007'";
        QTest::newRow("letras") << "00000001" << "12A" << "";
        QTest::newRow("aspas") << "1' OR '1" << "2" << "";
        // A leading minus is refused too, so the ends are limited to unsigned digits.
        QTest::newRow("negativo") << "-5" << "2" << "";
    }
    // The range's formula, or nothing for an end that is not a whole number.
    void formula()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, formula);
        // A missing formula is folded into empty text, which is how the table writes a refused
        // range.
        QCOMPARE(clientes::Formula(inicio, fim).value_or(QString()), formula);
    }

    void relatorios()
    {
        QCOMPARE(clientes::ArquivoDoTipo("Etiquetas para Mala-Direta"), QStringLiteral("cli003.rpt"));
        QCOMPARE(clientes::ArquivoDoTipo("Ficha Completa"), QStringLiteral("cli001.rpt"));
        QCOMPARE(clientes::ArquivoDoTipo("Lista Resumida"), QStringLiteral("cli002.rpt"));
        QCOMPARE(clientes::CampoOrdem(true), QStringLiteral("+{Clientes.Codigo}"));
        QCOMPARE(clientes::CampoOrdem(false), QStringLiteral("+{Clientes.Nome}"));
        DadosGravacao d;
        // With no clients there is no first or last code, so the result is empty and must be
        // tested before it is dereferenced.
        QVERIFY(!clientes::PrimeiroEUltimo(d.banco));
        d.banco.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES ('00000003', 'D''ÁVILA')"));
        d.banco.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES ('00000012', 'BIA')"));
        QCOMPARE(clientes::PrimeiroEUltimo(d.banco)->first, QStringLiteral("00000003"));
        QCOMPARE(clientes::PrimeiroEUltimo(d.banco)->second, QStringLiteral("00000012"));
        QCOMPARE(clientes::NomeDoCodigo(d.banco, "00000003"), QStringLiteral("D'ÁVILA"));
        // A quote inside the code must lead to the ordinary "not registered" text, not to a failed
        // query. An empty code gives an empty name instead of that text.
        QCOMPARE(clientes::NomeDoCodigo(d.banco, "0000'3"), clientes::TxtNaoCadastrado);
        QCOMPARE(clientes::NomeDoCodigo(d.banco, ""), QString());
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its generated moc code has to be included
// below, after the full definition.
QTEST_MAIN(tst_Regras)
#include "tst_Regras.moc"

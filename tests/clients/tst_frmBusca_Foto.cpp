#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "Filho.h"
#include "GravacaoApoio.h"
#include "platform/widgets/ListasArquivos.h"
#include "clients/Foto.h"
#include "clients/frmBusca_Foto.h"
#include "clients/frmClientes.h"

namespace
{

// Writes a one-colour picture of the given size and returns its full path; QImage picks the format
// from the ending of the name.
QString imagem(const TempFolder &p, const QString &nome, QSize tamanho)
{
    QImage img(tamanho, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    const QString c = p.file(nome);
    img.save(c);
    return c;
}

} // namespace

class tst_frmBusca_Foto : public QObject
{
    Q_OBJECT
    std::unique_ptr<DadosGravacao> d;
    // The picker writes into this form, so it must outlive the picker. Being declared after the
    // data, it is also destroyed before it.
    std::unique_ptr<frmClientes> cadastro;
    QString pasta;

    QLineEdit *txtfoto() const { return cadastro->txtfoto(); }

  private slots:
    void init()
    {
        d = std::make_unique<DadosGravacao>();
        d->banco.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, TIPO, NOME) VALUES ('00000001', 'F', 'ANA')"));
        QDir().mkpath(d->file(QStringLiteral("fotos/sub")));
        pasta = d->file(QStringLiteral("fotos"));
        // The sizes are chosen around the view of 225 by 321: larger both ways, larger in width
        // only, smaller, and exactly equal. The last two files cover a picture name with
        // unreadable content and an ending that the list must leave out.
        imagem(*d, QStringLiteral("fotos/grande.png"), {600, 800});
        imagem(*d, QStringLiteral("fotos/larga.png"), {600, 100});
        imagem(*d, QStringLiteral("fotos/pequena.png"), {50, 60});
        imagem(*d, QStringLiteral("fotos/vista.png"), {225, 321});
        d->write(QStringLiteral("fotos/ruim.jpg"), "não é imagem");
        d->write(QStringLiteral("fotos/notas.txt"), "texto");
        cadastro = std::make_unique<frmClientes>();
    }
    void cleanup()
    {
        // The form goes first, while the database it was opened on still exists.
        cadastro.reset();
        d.reset();
    }

    // The file list offers the pictures only; previewing one writes its path into the register.
    void listaEPrevia()
    {
        frmBusca_Foto p(cadastro.get());
        p.abreEm(pasta, QStringLiteral("pequena.png"));
        auto *lista = filho<ui::ListaArquivos>(p, "File1");
        QStringList nomes;
        for (int i = 0; i < lista->count(); ++i)
            nomes << lista->item(i)->text();
        // The unreadable ruim.jpg is listed, since the list goes by the file's ending; notas.txt
        // is not. Names come in alphabetical order.
        QCOMPARE(nomes, QStringList({"grande.png", "larga.png", "pequena.png", "ruim.jpg", "vista.png"}));
        QCOMPARE(txtfoto()->text(), pasta + QStringLiteral("/pequena.png"));
        QCOMPARE(filho<QLabel>(p, "lbllocal")->text(), QStringLiteral("Localização: ") + pasta + "/pequena.png");
        QCOMPARE(filho<QLabel>(p, "imgfoto")->size(), QSize(50, 60));
        // The dialog is not shown in this test, so isVisible() would be false for every child.
        // isHidden() tells whether the bar itself was hidden.
        QVERIFY(filho(p, "HscFoto")->isHidden() && filho(p, "VscFoto")->isHidden());
        // A picture exactly the view's size needs no bar.
        lista->selectFile(QStringLiteral("vista.png"));
        QVERIFY(filho(p, "HscFoto")->isHidden() && filho(p, "VscFoto")->isHidden());
    }

    // The register asks for the photograph's folder before the picker is shown: the showing's load
    // keeps it rather than going back to the current folder.
    void pastaPedidaAntesDeMostrar()
    {
        frmBusca_Foto p(cadastro.get());
        p.abreEm(pasta, QStringLiteral("vista.png"));
        p.show();
        QCOMPARE(filho<ui::ListaPastas>(p, "Dir1")->path(), pasta);
        QCOMPARE(filho<ui::ListaArquivos>(p, "File1")->fileName(), QStringLiteral("vista.png"));
        QVERIFY2(d->erros.isEmpty(), qPrintable(d->erros.join('\n')));
    }

    // A picture larger than the view in both directions gets both bars, and they bring its far
    // corner into view; one larger in width only gets the horizontal bar.
    void barras()
    {
        frmBusca_Foto p(cadastro.get());
        // A child counts as visible only while its window is shown, and the checks below use
        // isVisible().
        p.show();
        p.abreEm(pasta, QStringLiteral("grande.png"));
        auto *h = filho<QScrollBar>(p, "HscFoto");
        auto *v = filho<QScrollBar>(p, "VscFoto");
        auto *img = filho<QLabel>(p, "imgfoto");
        QVERIFY(h->isVisible() && v->isVisible() && filho(p, "Command3")->isVisible());
        QCOMPARE(img->pos(), QPoint(0, 0));
        h->setValue(h->maximum());
        v->setValue(v->maximum());
        // At both maxima the picture stands at x = 225 - 600 = -375 and y = 321 - 800 = -479. Its
        // last pixel is then -375 + 599 = 224 across and -479 + 799 = 320 down, the last pixel of
        // the view.
        const QRect vista(QPoint(0, 0), frmBusca_Foto::vista());
        QCOMPARE(img->geometry().bottomRight(), vista.bottomRight());
        QCOMPARE(img->size(), QSize(600, 800));
        // Command3 fits the picture box to the view. The bars must return to zero with it, or the
        // next movement would start from an old offset.
        filho<QPushButton>(p, "Command3")->click();
        QCOMPARE(img->geometry(), vista);
        QCOMPARE(h->value(), 0);
        // A new selection works the bars out afresh: at 600 by 100 only the width exceeds the
        // view, and Command3 goes away again.
        filho<ui::ListaArquivos>(p, "File1")->selectFile(QStringLiteral("larga.png"));
        QVERIFY(h->isVisible());
        QVERIFY(!v->isVisible());
        QVERIFY(!filho(p, "Command3")->isVisible());
        h->setValue(h->maximum());
        QCOMPARE(img->geometry().right(), vista.right());
    }

    // A file that cannot be read as a picture goes to the error reporter; the preview keeps the
    // previous picture and the register's box is not written.
    void naoCarrega()
    {
        frmBusca_Foto p(cadastro.get());
        p.show();
        p.abreEm(pasta, QStringLiteral("pequena.png"));
        const QString antes = txtfoto()->text();
        const QSize previa = filho<QLabel>(p, "imgfoto")->pixmap().size();
        filho<ui::ListaArquivos>(p, "File1")->selectFile(QStringLiteral("ruim.jpg"));
        QCOMPARE(d->erros.size(), 1);
        QVERIFY2(d->erros.at(0).startsWith(QStringLiteral("frmBusca_Foto - File1_Click")), qPrintable(d->erros.at(0)));
        QVERIFY(filho(p, "imgfoto")->isVisible());
        QCOMPARE(filho<QLabel>(p, "imgfoto")->pixmap().size(), previa);
        QVERIFY(!filho(p, "lblstatusfoto")->isVisible());
        QCOMPARE(txtfoto()->text(), antes);
        d->erros.clear();
    }

    // "Tamanho Padrão" fits the box to the view (twice acts once); pictures then get no bars.
    void tamanhoPadrao()
    {
        frmBusca_Foto p(cadastro.get());
        p.show();
        p.abreEm(pasta, QStringLiteral("pequena.png"));
        auto *padrao = p.findChild<QAction *>(QStringLiteral("mnupadrao"));
        auto *normal = p.findChild<QAction *>(QStringLiteral("mnunormal"));
        padrao->trigger();
        QVERIFY(padrao->isChecked() && !normal->isChecked());
        // A lone checkable action would switch itself off on a second trigger; this one must stay
        // checked.
        padrao->trigger();
        QVERIFY(padrao->isChecked() && !normal->isChecked());
        QCOMPARE(filho<QLabel>(p, "imgfoto")->size(), frmBusca_Foto::vista());
        QVERIFY(filho<QLabel>(p, "imgfoto")->hasScaledContents());
        // The fitted mode stays on for later selections: a 600 by 800 picture is also shown at the
        // size of the view, so nothing is left to scroll.
        filho<ui::ListaArquivos>(p, "File1")->selectFile(QStringLiteral("grande.png"));
        QVERIFY(!filho(p, "HscFoto")->isVisible() && !filho(p, "VscFoto")->isVisible());
        QCOMPARE(filho<QLabel>(p, "imgfoto")->size(), frmBusca_Foto::vista());
        normal->trigger();
        QVERIFY(normal->isChecked() && !padrao->isChecked());
        QVERIFY(!filho<QLabel>(p, "imgfoto")->hasScaledContents());
    }

    // "&Cancelar" puts back the remembered path after several previews; "&Ok" writes the
    // selection; Esc empties the photograph and leaves the dialog open.
    void botoes()
    {
        txtfoto()->setText(QStringLiteral("/antes/foto.jpg"));
        // Caminho holds the path that "&Cancelar" restores. It has to be set before the picker
        // opens, because previews overwrite the path box.
        cadastro->Caminho = txtfoto()->text();
        {
            frmBusca_Foto p(cadastro.get());
            p.show();
            p.abreEm(pasta, QStringLiteral("pequena.png"));
            // With two more previews, the restored path must be the one from before the dialog,
            // not that of the previous preview.
            filho<ui::ListaArquivos>(p, "File1")->selectFile(QStringLiteral("larga.png"));
            filho<ui::ListaArquivos>(p, "File1")->selectFile(QStringLiteral("grande.png"));
            QCOMPARE(txtfoto()->text(), pasta + QStringLiteral("/grande.png"));
            filho<QPushButton>(p, "cmdCancelar")->click();
            QVERIFY(!p.isVisible());
        }
        QCOMPARE(txtfoto()->text(), QStringLiteral("/antes/foto.jpg"));
        {
            frmBusca_Foto p(cadastro.get());
            p.show();
            // Key presses go to the active window, so the test waits until the picker is active.
            QVERIFY(QTest::qWaitForWindowActive(&p));
            p.abreEm(pasta, QStringLiteral("larga.png"));
            // A QDialog closes on Esc by default; here the key must empty the path box and leave
            // the dialog open.
            QTest::keyClick(&p, Qt::Key_Escape);
            QVERIFY(p.isVisible());
            QCOMPARE(txtfoto()->text(), QString());
            filho<QPushButton>(p, "cmdOk")->click(); // a file still selected: written again
        }
        QCOMPARE(txtfoto()->text(), pasta + QStringLiteral("/larga.png"));
    }

    // The path box takes the column's 200 characters; a longer path gets a message instead.
    void caminhoLongo()
    {
        QString funda = pasta + QLatin1Char('/');
        while (funda.size() < 185)
            funda += QStringLiteral("p/");
        QDir().mkpath(funda);
        const QString nome = QString(200 - funda.size() - 4, QLatin1Char('a')) + QStringLiteral(".png");
        QImage(10, 10, QImage::Format_RGB32).save(funda + nome);
        QImage(10, 10, QImage::Format_RGB32).save(funda + QLatin1Char('b') + nome);
        frmBusca_Foto p(cadastro.get());
        p.abreEm(funda, nome);
        QCOMPARE(txtfoto()->text(), funda + nome);
        QCOMPARE(txtfoto()->text().size(), 200);
        filho<ui::ListaArquivos>(p, "File1")->selectFile(QLatin1Char('b') + nome);
        QCOMPARE(ui::shownMessages().size(), 1);
        QCOMPARE(ui::shownMessages().at(0).text, clientes::MsgCaminhoLongo);
        QCOMPARE(txtfoto()->text(), funda + nome);
    }

    // A drive that cannot be opened gets its message and the list goes back to the previous one;
    // the root folder's location has one separator.
    void unidades()
    {
        frmBusca_Foto p(cadastro.get());
        auto *u = filho<ui::ListaUnidades>(p, "Drive1");
        u->setUnidades({QStringLiteral("/media/sem-midia-inexistente"), QStringLiteral("/")});
        // The root is chosen first so that there is a working drive to go back to when the other
        // one fails.
        u->setCurrentIndex(1);
        QCOMPARE(filho<QLabel>(p, "lbllocal")->text(), QStringLiteral("Localização: /"));
        u->setCurrentIndex(0);
        QCOMPARE(ui::shownMessages().size(), 1);
        QCOMPARE(ui::shownMessages().at(0).text,
                 QStringLiteral("A unidade selecionada está vazia ou sem mídia inserida!"));
        // The drive list and the folder list must both be back on the root, or they would show
        // different places.
        QCOMPARE(u->currentIndex(), 1);
        QCOMPARE(filho<ui::ListaPastas>(p, "Dir1")->path(), QStringLiteral("/"));
        // Entering a subfolder lists its pictures.
        p.abreEm(pasta, QString());
        auto *pastas = filho<ui::ListaPastas>(p, "Dir1");
        QVERIFY(pastas->setPath(pasta + QStringLiteral("/sub")));
        // The subfolder was made empty, so the file list must drop the parent's pictures. With no
        // file selected, the location ends in a separator.
        QCOMPARE(filho<ui::ListaArquivos>(p, "File1")->count(), 0);
        QCOMPARE(filho<QLabel>(p, "lbllocal")->text(), QStringLiteral("Localização: ") + pasta + "/sub/");
    }
};

QTEST_MAIN(tst_frmBusca_Foto)
#include "tst_frmBusca_Foto.moc"

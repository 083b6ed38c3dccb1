/*
 * Checks the values the shared Tessar globals hold before anything has touched them, then that the
 * two reset functions bring a dirtied filter and search request back to empty. The globals live
 * for the whole process and Qt Test runs slots in declaration order, so the start-up check has to
 * stay first: the later slots leave values behind, such as a count of 12.
 */
#include <QTest>

#include "shell/services/Tessar.h"

// The shared record and request as the program starts, and their resets.
class TstTessar : public QObject
{
    Q_OBJECT
  private slots:
    void inicioDoPrograma();
    void limpaFiltro();
    void limpaCamposBusca();
};

void TstTessar::inicioDoPrograma()
{
    QVERIFY(Tessar::PastaDados.isEmpty());
    QVERIFY(Tessar::NomeUsuario.isEmpty());
    QCOMPARE(Tessar::Limite, db::Currency());
    QCOMPARE(Tessar::IOF, db::Currency());
    QVERIFY(!Tessar::CMC7);
    QCOMPARE(Tessar::RetornoBusca, QString("XXX"));
    const Tessar::RegistroFiltro &f = Tessar::Filtro;
    QVERIFY(!f.Ativo);
    for (const QDate &d : {f.Desde1, f.Ate1, f.Desde2, f.Ate2, f.Desde3, f.Ate3})
        QCOMPARE(d, QDate(1900, 1, 1));
    QVERIFY(f.Texto1.isEmpty() && f.Texto2.isEmpty() && f.Texto3.isEmpty());
}

void TstTessar::limpaFiltro()
{
    // Dirties the first and last of the dates and texts, so a reset that skipped either end of a
    // group would show below.
    Tessar::Filtro.Ativo = true;
    Tessar::Filtro.Desde1 = QDate(2024, 1, 1);
    Tessar::Filtro.Ate3 = QDate(2024, 12, 31);
    Tessar::Filtro.Texto1 = "00000123";
    Tessar::Filtro.Texto3 = "123.456.789-09";
    Tessar::LimpaFiltro();
    const Tessar::RegistroFiltro &f = Tessar::Filtro;
    QVERIFY(!f.Ativo);
    for (const QDate &d : {f.Desde1, f.Ate1, f.Desde2, f.Ate2, f.Desde3, f.Ate3})
        QCOMPARE(d, Tessar::DataNaoInformada());
    QVERIFY(f.Texto1.isEmpty() && f.Texto2.isEmpty() && f.Texto3.isEmpty());
}

void TstTessar::limpaCamposBusca()
{
    // Fills the first and last places of the fixed array, so a reset loop that stopped one entry
    // short would be caught.
    Tessar::CamposBusca[0] = {"Nome", "nome", "50", false, false};
    Tessar::CamposBusca[Tessar::MaxCamposBusca - 1] = {"Valor", "VALOR", "12", true, true};
    Tessar::NumCamposBusca = 12;
    Tessar::TabelaBusca = "CLIENTES";
    Tessar::LimpaCamposBusca();
    for (const Tessar::CampoBusca &c : Tessar::CamposBusca)
        QVERIFY(c.Titulo.isEmpty() && c.Campo.isEmpty() && c.Tamanho.isEmpty() && !c.Numerico && !c.Moeda);
    // The count and the table are the caller's; clearing the entries leaves them.
    QCOMPARE(Tessar::NumCamposBusca, std::int16_t(12));
    QCOMPARE(Tessar::TabelaBusca, QString("CLIENTES"));
}

QTEST_APPLESS_MAIN(TstTessar)
#include "tst_Tessar.moc"

#include "platform/widgets/Grade.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

#include "platform/db/Recordset.h"
#include "platform/db/RecordsetModel.h"
#include "platform/widgets/Twips.h"

#include <cmath>

namespace ui
{

Grade::Grade(QWidget *pai, const QString &nome, db::RecordsetModel *modelo) : QTableView(pai)
{
    setObjectName(nome);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setTabKeyNavigation(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide(); // the highlighted row marks the current one
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A section going to 0 is being hidden, and its hidden flag is not set yet: let it go.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int coluna, int, int largura) {
        if (largura > 0) garanteLargura(coluna);
    });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, &Grade::rolagem);
    if (modelo) vincula(modelo);
}

QModelIndex Grade::moveCursor(CursorAction acao, Qt::KeyboardModifiers modificadores)
{
    // The grid moves through rows: Home and End mean the first and the last row, as Ctrl does.
    if (acao == MoveHome || acao == MoveEnd) modificadores |= Qt::ControlModifier;
    QModelIndex destino = QTableView::moveCursor(acao, modificadores);
    if (!m_modelo || !m_modelo->loading() || !destino.isValid()) return destino;
    const int ultima = m_modelo->rowCount() - 1;
    const bool alemDasLinhas = (acao == MoveEnd || acao == MovePageDown)
                                   ? destino.row() == ultima
                                   : (acao == MoveDown || acao == MoveNext) && currentIndex().row() == ultima;
    if (!alemDasLinhas) return destino;
    m_modelo->complete();
    return QTableView::moveCursor(acao, modificadores);
}

void Grade::rolagem(int acao)
{
    // The bar dragged or paged to its end while rows are still coming: the end is the whole set's.
    QScrollBar *barra = verticalScrollBar();
    if (acao == QAbstractSlider::SliderNoAction || !m_modelo || !m_modelo->loading()) return;
    if (barra->maximum() == 0 || barra->sliderPosition() < barra->maximum()) return;
    m_modelo->complete();
    barra->setSliderPosition(barra->maximum());
}

void Grade::vincula(db::RecordsetModel *modelo)
{
    m_modelo = modelo;
    setModel(modelo);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, modelo, [this](const QModelIndex &atual) {
        if (!m_sincronizando && atual.isValid()) m_modelo->setCurrentRow(atual.row());
    });
    // A new shape, captions or formats change what each column must hold.
    connect(modelo, &QAbstractItemModel::modelReset, this, &Grade::garanteLarguras);
    connect(modelo, &QAbstractItemModel::headerDataChanged, this, &Grade::garanteLarguras);
    garanteLarguras();
}

void Grade::mostraSomente(std::span<const ColunaGrade> colunas)
{
    if (!m_modelo || !m_modelo->recordset()) return;
    const db::Recordset &dados = *m_modelo->recordset();
    QStringList legendas(m_modelo->columnCount());
    for (int i = 0; i < m_modelo->columnCount(); ++i)
        setColumnHidden(i, true);
    int posicao = 0;
    for (const ColunaGrade &c : colunas) {
        const int i = dados.fieldIndex(QString::fromUtf8(c.campo));
        if (i < 0) continue;
        legendas[i] = QString::fromUtf8(c.legenda);
        setColumnHidden(i, false);
        setColumnWidth(i, twipsToPixels(c.largura));
        horizontalHeader()->moveSection(horizontalHeader()->visualIndex(i), posicao++);
    }
    m_modelo->setCaptions(legendas);
}

void Grade::defineColunas(std::span<const ColunaPosicional> colunas, Cabecalhos quando)
{
    if (!m_modelo) return;
    QStringList legendas;
    for (const ColunaPosicional &c : colunas)
        legendas << QString::fromUtf8(c.legenda);
    if (quando == Cabecalhos::AntesDasLarguras) m_modelo->setCaptions(legendas);
    for (int i = 0; i < int(colunas.size()); ++i) {
        setColumnWidth(i, twipsToPixels(colunas[size_t(i)].largura));
        if (colunas[size_t(i)].moeda) m_modelo->setColumnFormat(i, db::RecordsetModel::Format::Money);
    }
    if (quando == Cabecalhos::DepoisDasLarguras) m_modelo->setCaptions(legendas);
}

void Grade::mostraLinhaAtual(int coluna)
{
    if (!m_modelo) return;
    QObject::disconnect(m_aoCarregar);
    int linha = m_modelo->currentRow();
    if (linha >= m_modelo->rowCount() && m_modelo->loading()) {
        m_aoCarregar = connect(m_modelo, &db::RecordsetModel::loaded, this, [this, coluna] {
            QObject::disconnect(m_aoCarregar);
            mostraLinhaAtual(coluna);
        });
        linha = -1;
    }
    m_sincronizando = true;
    if (linha >= 0 && linha < m_modelo->rowCount()) {
        if (coluna < 0 || coluna >= m_modelo->columnCount()) coluna = currentIndex().column();
        if (coluna < 0 || isColumnHidden(coluna)) coluna = std::max(0, horizontalHeader()->logicalIndex(0));
        const QModelIndex indice = m_modelo->index(linha, coluna);
        selectionModel()->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(indice);
    } else {
        selectionModel()->clearCurrentIndex();
        clearSelection();
    }
    m_sincronizando = false;
}

int Grade::larguraMinima(int coluna) const
{
    if (!model() || coluna < 0 || coluna >= model()->columnCount()) return 0;
    int largura = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sectionSizeHint(coluna);
    QString amostra = model()->headerData(coluna, Qt::Horizontal, db::RecordsetModel::WidestTextRole).toString();
    if (amostra.isEmpty()) return largura;
    // Digits at the font's widest digit, so that no value of the kind is wider than the sample.
    // Advances are fractional on a real screen and the delegate elides a text wider by any
    // fraction, so the width is the exact advance rounded up.
    const QFontMetricsF fm(font());
    QChar digito = QLatin1Char('0');
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (fm.horizontalAdvance(QChar(d)) > fm.horizontalAdvance(digito)) digito = QChar(d);
    for (QChar &c : amostra)
        if (c.isDigit()) c = digito;
    // The cell's text margins, as the item delegate lays them out, and the grid line.
    const int margem = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int texto = int(std::ceil(fm.horizontalAdvance(amostra)));
    return std::max(largura, texto + 2 * margem + (showGrid() ? 1 : 0));
}

void Grade::changeEvent(QEvent *evento)
{
    QTableView::changeEvent(evento);
    if (evento->type() == QEvent::FontChange || evento->type() == QEvent::StyleChange) garanteLarguras();
}

void Grade::garanteLarguras()
{
    if (!model()) return;
    for (int c = 0; c < model()->columnCount(); ++c)
        garanteLargura(c);
}

void Grade::garanteLargura(int coluna)
{
    if (m_ajustando || isColumnHidden(coluna)) return;
    const int minima = larguraMinima(coluna);
    if (columnWidth(coluna) >= minima) return;
    m_ajustando = true;
    setColumnWidth(coluna, minima);
    m_ajustando = false;
}

} // namespace ui

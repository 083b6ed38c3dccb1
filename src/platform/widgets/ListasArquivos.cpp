/*
 * Three widgets for picking a file: a combo of volume roots, an indented tree of one folder with
 * its subfolders, and a list of that folder's files filtered by patterns. None of them calls
 * another; a change of folder is announced by pathChanged and a choice of file by fileClicked or
 * fileDoubleClicked. The refills run with the widget's signals blocked, so only a finished change
 * is told.
 */
#include "platform/widgets/ListasArquivos.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStyle>

#include <algorithm>

namespace ui
{

ListaUnidades::ListaUnidades(QWidget *parent) : QComboBox(parent)
{
    setUnidades(unidadesDoSistema());
}

QStringList ListaUnidades::unidadesDoSistema()
{
    QStringList r{QStringLiteral("/")};
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        const QString raiz = v.rootPath();
        const bool midia = raiz.startsWith(QLatin1String("/media/")) ||
                           raiz.startsWith(QLatin1String("/mnt/")) ||
                           raiz.startsWith(QLatin1String("/run/media/")) || raiz == QLatin1String("/home");
        if (midia && !r.contains(raiz)) r << raiz;
    }
    // The sort starts at the second entry, so "/" stays at index 0, which indiceDe falls back on.
    std::sort(r.begin() + 1, r.end());
    return r;
}

void ListaUnidades::setUnidades(const QStringList &raizes)
{
    const QSignalBlocker bloqueio(this);
    clear();
    addItems(raizes);
}

QString ListaUnidades::unidade() const
{
    return currentText();
}

// The longest root holding the folder wins: with "/" and "/media/usb", "/media/usb/fotos" gives
// the second. The slash added before comparing keeps "/media/usb2" from matching "/media/usb".
int ListaUnidades::indiceDe(const QString &pasta) const
{
    int melhor = 0;
    qsizetype tamanho = -1;
    const QString p = QDir::cleanPath(pasta);
    for (int i = 0; i < count(); ++i) {
        const QString raiz = itemText(i);
        const bool contem = raiz == QLatin1String("/") || p == raiz || p.startsWith(raiz + QLatin1Char('/'));
        if (contem && raiz.size() > tamanho) {
            melhor = i;
            tamanho = raiz.size();
        }
    }
    return melhor;
}

ListaPastas::ListaPastas(QWidget *parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { setPath(item->data(Qt::UserRole).toString()); });
}

bool ListaPastas::setPath(const QString &pasta)
{
    const QString limpo = QDir::cleanPath(QFileInfo(pasta).absoluteFilePath());
    const QDir dir(limpo);
    // A refused folder leaves the list and the path as they were, and pathChanged is not emitted.
    if (!dir.exists() || !dir.isReadable()) return false;
    m_path = limpo;
    {
        const QSignalBlocker bloqueio(this);
        clear();
        QStringList partes = limpo.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        QString caminho = QStringLiteral("/");
        // Two spaces of indent per level: for "/home/dados", "/" has none, "home" two, "dados"
        // four and its subfolders six. The full path travels in UserRole, since the text shown
        // holds only the indented name.
        auto entrada = [this](const QString &texto, const QString &caminho, int nivel) {
            auto *item = new QListWidgetItem(QString(nivel * 2, QLatin1Char(' ')) + texto, this);
            item->setData(Qt::UserRole, caminho);
            item->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
            return item;
        };
        QListWidgetItem *atual = entrada(QStringLiteral("/"), caminho, 0);
        int nivel = 1;
        for (const QString &parte : partes) {
            caminho =
                caminho.endsWith(QLatin1Char('/')) ? caminho + parte : caminho + QLatin1Char('/') + parte;
            atual = entrada(parte, caminho, nivel++);
        }
        for (const QString &sub :
             dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
            entrada(sub, QDir(limpo).filePath(sub), nivel);
        setCurrentItem(atual);
    }
    // Emitted after the block above ends, because the blocker would silence this signal too.
    emit pathChanged(m_path);
    return true;
}

ListaArquivos::ListaArquivos(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this](int linha) {
        if (linha >= 0) emit fileClicked();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit fileDoubleClicked(); });
}

void ListaArquivos::setPatterns(const QStringList &padroes)
{
    // The patterns may be set before any folder: the list is then filled by the first setPath.
    // With no patterns it stays empty.
    m_padroes = padroes;
    if (!m_path.isEmpty()) setPath(m_path);
}

void ListaArquivos::setPath(const QString &pasta)
{
    m_path = pasta;
    const QSignalBlocker bloqueio(this);
    clear();
    const QDir dir(pasta);
    // The patterns match without regard to case: FOTO.JPG is a picture as foto.jpg is.
    QStringList nomes;
    for (const QFileInfo &f : dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        for (const QString &padrao : m_padroes) {
            if (QDir::match(padrao, f.fileName())) {
                nomes << f.fileName();
                // A name that matches several patterns is listed once.
                break;
            }
        }
    }
    addItems(nomes);
    setCurrentRow(-1);
}

QString ListaArquivos::fileName() const
{
    const QListWidgetItem *item = currentItem();
    return item && currentRow() >= 0 ? item->text() : QString();
}

bool ListaArquivos::selectFile(const QString &nome)
{
    for (int i = 0; i < count(); ++i) {
        if (item(i)->text() == nome) {
            // Selecting the row already current raises no currentRowChanged, so fileClicked is
            // emitted by hand; otherwise the constructor's connection emits it.
            if (currentRow() == i)
                emit fileClicked();
            else
                setCurrentRow(i);
            return true;
        }
    }
    return false;
}

} // namespace ui

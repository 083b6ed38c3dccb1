/*
 * Loads a client's picture from disk, or says why it could not, and works out in whole pixels the
 * box that shows it and the ranges of the preview's scroll bars. The functions share no state:
 * TamanhoNoCadastro hands a picture that is too large to TamanhoPadrao, and Localizacao builds on
 * CaminhoFoto.
 */
#include "clients/Foto.h"

#include <QFileInfo>
#include <QImageReader>

#include <cmath>

namespace clientes
{

namespace
{

constexpr int TwipsPorPixel = 15;
constexpr int LimiteTwips = 2895; // 193 pixels
constexpr int AlturaPadraoTwips = 4815;

int pixels(double twips)
{
    return int(std::lround(twips / TwipsPorPixel));
}

} // namespace

Foto Carrega(const QString &caminho)
{
    Foto f;
    if (caminho.isEmpty()) return f;
    f.estado = Estado::NaoEncontrado;
    const QFileInfo info(caminho);
    if (!info.isFile()) return f;
    QImageReader leitor(caminho);
    // The format is taken from the content, so a PNG named .jpg still loads.
    leitor.setDecideFormatFromContent(true);
    QImage imagem = leitor.read();
    if (imagem.isNull()) {
        f.estado = Estado::Ilegivel;
        f.erro = QStringLiteral("O arquivo \"%1\" não pôde ser lido como imagem (%2).").arg(caminho, leitor.errorString());
        return f;
    }
    f.estado = Estado::Carregada;
    f.imagem = std::move(imagem);
    return f;
}

QSize TamanhoNoCadastro(QSize imagem)
{
    // 193 pixels make 2895 twips and pass; 194 make 2910 and go to the standard size.
    if (imagem.width() * TwipsPorPixel > LimiteTwips || imagem.height() * TwipsPorPixel > LimiteTwips)
        return TamanhoPadrao(imagem);
    return imagem;
}

QSize TamanhoPadrao(QSize imagem)
{
    const double w = double(imagem.width()) * TwipsPorPixel;
    const double h = double(imagem.height()) * TwipsPorPixel;
    // A 100 × 200 picture becomes 161 × 321 (160.5 rounded up): smaller pictures grow too.
    if (h > w) return {pixels(w * AlturaPadraoTwips / h), pixels(AlturaPadraoTwips)};
    if (w > h) return {pixels(LimiteTwips), pixels(h * LimiteTwips / w)};
    return {pixels(LimiteTwips), pixels(LimiteTwips)};
}

QString CaminhoFoto(const QString &pasta, const QString &arquivo)
{
    if (pasta.endsWith(QLatin1Char('/'))) return pasta + arquivo;
    return pasta + QLatin1Char('/') + arquivo;
}

QString Localizacao(const QString &pasta, const QString &arquivo)
{
    return QStringLiteral("Localização: ") + CaminhoFoto(pasta, arquivo);
}

Barras BarrasDaVista(QSize imagem, QSize vista)
{
    Barras b;
    b.horizontal = imagem.width() > vista.width();
    b.vertical = imagem.height() > vista.height();
    // A 625 × 300 picture in a 225 × 321 view gets this bar alone: maximum 400, large step 62,
    // small step 31.
    if (b.horizontal) {
        b.maximoH = imagem.width() - vista.width();
        b.paginaH = std::max(1, imagem.width() / 10);
        b.passoH = std::max(1, imagem.width() / 20);
    }
    if (b.vertical) {
        b.maximoV = imagem.height() - vista.height();
        b.paginaV = std::max(1, imagem.height() / 10);
        b.passoV = std::max(1, imagem.height() / 20);
    }
    return b;
}

} // namespace clientes

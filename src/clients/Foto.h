#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <stdexcept>

// The client's photograph: how a path is shown in the register, the sizes the picture box
// takes, and the picker's paths and scroll bars. Sizes are in pixels (15 twips to a pixel).
namespace clientes
{

inline const QString TxtSemFoto = QStringLiteral("Nenhuma foto selecionada");
inline const QString TxtNaoEncontrado = QStringLiteral("Arquivo não encontrado");
inline const QString MsgCaminhoLongo =
    QStringLiteral("O caminho da foto tem mais de 200 caracteres e não pode ser gravado!");
// CLIENTES.FOTO holds at most this many characters.
constexpr int TamanhoCaminho = 200;

// The kinds the picker lists. WMF is not read by the toolkit; PNG is.
inline const QStringList Padroes = {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png"),
                                    QStringLiteral("*.gif"), QStringLiteral("*.bmp"), QStringLiteral("*.ico")};

enum class Estado {
    SemFoto,       // empty path
    NaoEncontrado, // no such file, or a malformed path
    Ilegivel,      // a file that exists but cannot be read as a picture (damaged, or no picture)
    Carregada,
};

struct Foto {
    Estado estado = Estado::SemFoto;
    QImage imagem;
    QString erro; // why an existing file could not be read as a picture
};

// A file that exists but cannot be read as a picture: an error for the central reporter.
class ImagemIlegivel : public std::runtime_error
{
  public:
    explicit ImagemIlegivel(const Foto &foto) : std::runtime_error(foto.erro.toStdString()) {}
};
// Reads the picture of a path. Every path is tested the same way, one beginning with "\" or "/"
// included: it is shown only when a picture loads from it.
Foto Carrega(const QString &caminho);

// The register's picture box for a picture of this size: its own size up to 193 × 193 pixels,
// else the standard size.
QSize TamanhoNoCadastro(QSize imagem);
// Portrait pictures 321 pixels high, landscape ones 193 wide, square ones 193 × 193, keeping
// their proportions (the frame shows what lies inside it).
QSize TamanhoPadrao(QSize imagem);

// The picker's picture path: the folder, "/" unless the folder already ends with one, the file.
QString CaminhoFoto(const QString &pasta, const QString &arquivo);
// "Localização: " and the picture path (the folder and its separator when no file is chosen).
QString Localizacao(const QString &pasta, const QString &arquivo);

// The preview's scroll bars for a picture shown at its own size in the preview view: a bar in
// each direction in which the picture is larger than the view, ranging over what does not fit,
// so the far edge can be brought into view.
struct Barras {
    bool horizontal = false, vertical = false;
    int maximoH = 0, maximoV = 0;     // minimum 0; the value is how far the picture is moved
    int paginaH = 0, paginaV = 0;     // large step: a tenth of the picture
    int passoH = 0, passoV = 0;       // small step: a twentieth
};
Barras BarrasDaVista(QSize imagem, QSize vista);

} // namespace clientes

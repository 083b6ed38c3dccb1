#pragma once

#include <QSize>
#include <QString>

#include "platform/widgets/Janela.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class frmClientes;

namespace ui
{
class ListaArquivos;
class ListaPastas;
class ListaUnidades;
} // namespace ui

// "Localização da foto": the drive, folder and file lists of the pictures, a preview with scroll
// bars and a view menu. It writes the chosen path straight into the client register's photograph
// box as each picture is previewed, again on "&Ok", empties it on "&Excluir Foto" (which Esc
// presses) and puts back the register's remembered path on "&Cancelar".
class frmBusca_Foto : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmBusca_Foto(frmClientes *cadastro);
    ~frmBusca_Foto() override;

    // Before the window is shown: the folder list on this folder and the file of this name
    // selected in it, as the user's own choice would.
    void abreEm(const QString &pasta, const QString &arquivo);

    // The view pictures are measured against: 3375 × 4815 twips.
    static QSize vista();

  public slots:
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void HscFoto_Change(int valor);
    void VscFoto_Change(int valor);
    void Command3_Click();
    void mnunormal_Click();
    void mnupadrao_Click();
    void cmdOk_Click();
    void cmdCancelar_Click();
    void cmdLimpar_Click();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void carrega() override;
    // Box at rest, as large as the view, with the scaling given; the ticks follow.
    void modoVista(bool padrao);
    QString caminho() const;
    void escreve(const QString &caminho);

    frmClientes *m_cadastro;
    int UnidadeAnterior = 0;
    bool m_pastaPedida = false; // abreEm chose the folder: the load keeps it
    ui::ListaUnidades *m_Drive1 = nullptr;
    ui::ListaPastas *m_Dir1 = nullptr;
    ui::ListaArquivos *m_File1 = nullptr;
    QGroupBox *m_fraVista = nullptr;
    QWidget *m_vista = nullptr;
    QLabel *m_imgfoto = nullptr;
    QLabel *m_lblstatus = nullptr;
    QScrollBar *m_VscFoto = nullptr;
    QScrollBar *m_HscFoto = nullptr;
    QPushButton *m_Command3 = nullptr;
    QLabel *m_lbllocal = nullptr;
    QPushButton *m_cmdLimpar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;
    QPushButton *m_cmdOk = nullptr;
    QMenu *m_mnuexibicao = nullptr;
    QAction *m_mnunormal = nullptr;
    QAction *m_mnupadrao = nullptr;
};

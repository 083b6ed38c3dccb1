#pragma once

#include "platform/widgets/Janela.h"

class QComboBox;
class QPushButton;

// "Filtragem de Mala Direta": one classification of the mailing list, or all of them. The choice
// stays in classif and Ativo after the dialog closes, until it is shown again.
class frmFiltroMala : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmFiltroMala(QWidget *parent = nullptr);

    // Read by the mailing-list window after the dialog has closed.
    static inline QString classif;
    static inline bool Ativo = false;

  public slots:
    void cmdOk_Click();
    void cmdCancelar_Click();

  protected:
    void carrega() override;

  private:

    QComboBox *m_cboclassif;
    QPushButton *m_cmdOk;
    QPushButton *m_cmdCancelar;
};

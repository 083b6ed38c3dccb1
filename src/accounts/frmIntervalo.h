#pragma once

#include <QDate>

#include <QAbstractButton>

#include "platform/widgets/Janela.h"

class QPushButton;

namespace ui
{
class MaskedEdit;
}

// The interval within which the movements window accepts new movements.
struct IntervaloDatas {
    QDate Data_Ini;
    QDate Data_Fim;
};

// "Intervalo de Datas": proposes the current month and writes what the user confirms into the
// movements window's interval; "[ESC]  &Cancelar" opens the interval to 01/01/9999, the close box
// changes nothing.
class frmIntervalo : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmIntervalo(IntervaloDatas &intervalo, QWidget *parent = nullptr);

  private slots:
    void cmdOk_Click();
    void cmdCancelar_Click();

  private:
    void carrega() override;

    IntervaloDatas &m_intervalo;
    ui::MaskedEdit *m_txtDesde;
    ui::MaskedEdit *m_txtAte;
    QPushButton *m_cmdCancelar;
    QPushButton *m_cmdOk;
};

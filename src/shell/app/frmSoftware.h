#pragma once

#include "platform/widgets/Janela.h"

class QLabel;

// The about box: the product's title and the program's version in three parts.
class frmSoftware : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmSoftware(QWidget *parent = nullptr);

  public slots:
    void Command1_Click();

  private:
    void carrega() override;
    QLabel *lblVer = nullptr;
    QLabel *lblAtu = nullptr;
    QLabel *lblRev = nullptr;
};

// The revision as the box shows it: 6 -> "6", 12 -> "1.2", 105 -> "1.05".
QString revisaoFormatada(int revision);

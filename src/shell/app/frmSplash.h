#pragma once

#include "platform/widgets/Janela.h"

class QLabel;

// The splash: shown modally during start-up; it waits, runs the upgrade the marker asks for,
// loads the configuration row and closes itself.
class frmSplash : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmSplash(QWidget *parent = nullptr);

  public slots:
    void Image1_Click();

  protected:
    // Once in its life, when it has been painted and its modal loop runs: the start-up's work.
    void carrega() override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

  private:
    void trabalha();

    QLabel *m_image1 = nullptr;
};

#pragma once

#include "platform/widgets/Janela.h"

class QLabel;
class QGroupBox;

// The upgrade window: shown modally, it brings "dados.mdb" to the current schema as soon as
// it appears, shows which table or saved query is being worked on, and closes by itself when
// the work ends or fails. It offers nothing to click; while it works, Esc and the window's
// close do nothing.
class frmAtzMdb : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmAtzMdb(QWidget *parent = nullptr);

  public slots:
    void reject() override;

  protected:
    // Once in its life, on its first showing: the work starts as soon as the modal loop runs.
    void carrega() override;
    void closeEvent(QCloseEvent *event) override;

  private slots:
    void atualiza();

  private:
    QGroupBox *m_frame1;
    QLabel *m_image1;
    QLabel *m_label1;
    QLabel *m_label3;
    QLabel *m_lblDescricaoAtz;
    bool m_trabalhando = false;
};

#pragma once

#include <QDialog>

class QLabel;

// The splash: shown modally during start-up; it waits, runs the upgrade the marker asks for,
// loads the configuration row and closes itself.
class frmSplash : public QDialog
{
    Q_OBJECT
  public:
    explicit frmSplash(QWidget *parent = nullptr);

  public slots:
    void Form_Load();
    void Form_Activate();
    void Image1_Click();

  protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

  private:
    QLabel *m_image1 = nullptr;
    bool m_ativado = false;
};

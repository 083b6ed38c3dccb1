#pragma once

#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QStyle>

#include <functional>
#include <map>

class QAction;
class QLabel;
class QMdiArea;
class QToolBar;

#include "platform/report/ReportControl.h"

// The main window: start-up, the menus and toolbars that open every other window, and shut-down.
class frmPrincipal : public QMainWindow
{
    Q_OBJECT
  public:
    explicit frmPrincipal(QWidget *parent = nullptr);
    ~frmPrincipal() override;

    // A window of a later subsystem registers how it is opened; its menu item and button are
    // enabled from then on.
    using Opener = std::function<void(QWidget *parent)>;
    static void registerWindow(const QString &name, Opener opener);

    QAction *action(const QString &name) const; // by menu item name ("mnusair") or tag ("compact")
    QLabel *statusPanel(int index) const;       // 1-based, as the panels are numbered

    // True when the program may go on to show the window (the load ran to its end).
    bool MDIForm_Load();

  public slots:
    void MDIForm_Activate();

    void mnucontas_Click();
    void mnuclientes_Click();
    void mnurelclientes_Click();
    void mnuferiados_Click();
    void mnusair_Click();
    void mnuchequesrecebidos_Click();
    void mnufluxocontas_Click();
    void mnusimulacao_Click();
    void mnucalculadora_Click();
    void mnucalfin_Click();
    void mnualtdata_Click();
    void mnuconfigsys_Click();
    void mnugerenciamentousuarios_Click();
    void mnualtsenhas_Click();
    void mnubackup_Click();
    void mnurestore_Click();
    void mnuimprecibo_Click();
    void mnumala_Click();
    void mnuobtersuporte_Click();
    void mnutalvo_Click();
    void mnusobre2_Click();
    void mnucompact_Click();
    void tbFinanceiro_ButtonClick(const QString &tag);
    void tbVardo_ButtonClick(const QString &tag);

  protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

  private:
    void criaMenus();
    void criaBarras();
    QIcon iconeDaBarra(QStyle::StandardPixmap icone) const;
    void criaStatus();
    void abreJanela(const QString &name);
    void atualizaHora();
    // The exit question and the log-off; false keeps the window open.
    bool MDIForm_Unload();

    // The report control every shared print goes through.
    report::ReportControl Report;

  private:
    QMdiArea *m_area = nullptr;
    std::map<QString, QAction *> m_actions;
    QList<QLabel *> m_panels;
    QToolBar *m_tbFinanceiro = nullptr;
    QToolBar *m_tbVardo = nullptr;
    bool m_confirmedExit = false;
};

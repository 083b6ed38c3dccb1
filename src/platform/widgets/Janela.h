#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

#include "platform/widgets/MessageBox.h"

class QFocusEvent;
class QLineEdit;

namespace ui
{

// What a record window is doing: looking through its rows, or typing a new row or changes to one.
enum class Modo { Consulta, Novo, Alteracao };

// What the close box does while an entry is open.
enum class FechoEmEdicao {
    Pergunta,   // asks the cancel question; Yes abandons the entry and the window stays open
    Cancela,    // presses the cancel button, as Esc does
    GravaAntes, // runs the save (Gravar); when it stored the row the window closes
    Fecha,      // closes without asking
};

// Thrown inside a handler's body after the failure has already been reported: the body stops and
// nothing is reported twice.
struct ErroInformado {
};

// A key filter: answers the key to let through, or 0 to drop it (the shell's filter by field kind,
// Tessar::FiltroTecla("N")).
using FiltroTecla = std::function<char16_t(char16_t tecla)>;

// Turns a box's text to upper case, setting it only when it changes, so a box that keeps the focus
// keeps its cursor: the rule of every box that upper-cases on leaving.
void maiusculas(QLineEdit *linha);

// The base of the system's windows and dialogs. It gives each window, once: the error context
// ("<window> - <routine>") and the trap bound to it; the mode, which drives the declared buttons'
// captions; the cancel button that Esc presses, the cancel question and the close box during an
// entry; one rule for when a loss or gain of focus counts; key filters by kind; and activation
// that counts only the first showing and a real return from another of the system's windows, not
// the re-activation after a message box closes.
class Janela : public QDialog
{
    Q_OBJECT
  public:
    // nome is the window's name in error contexts ("frmChequesRecebidos").
    explicit Janela(const QString &nome, QWidget *parent = nullptr);
    ~Janela() override;

    const QString &nome() const { return m_nome; }
    QString contexto(const QString &rotina) const; // "<nome> - <rotina>"

    // Whether Esc presses the cancel button (see setBotaoCancelar).
    enum class TeclaEsc { Pressiona, Ignora };

    Modo modo() const { return m_modo; }
    bool emEdicao() const { return m_modo != Modo::Consulta; }

  public slots:
    void reject() override; // the close box and Esc: see FechoEmEdicao

  protected:
    // Runs a handler's body under ui::trap with this window's context; ErroInformado stops the body
    // quietly. True when the body ran to its end.
    bool trata(const QString &rotina, const std::function<void()> &corpo);

    // Sets the mode: the buttons declared with legendas() take their caption for it, then
    // aplicaModo() enables or hides what the mode needs.
    void setModo(Modo modo);
    // What the window enables, shows or hides in a mode; a window calls it itself for the mode it
    // starts in, since a constructor cannot reach an override.
    virtual void aplicaModo(Modo) {}
    // The captions of a button in each mode ("&Novo", "&Gravar", "&Novo").
    void legendas(QAbstractButton *botao, const QString &consulta, const QString &novo,
                  const QString &alteracao);
    // A record window's three buttons: "&Novo" and "&Alterar" become "&Gravar" in their own entry,
    // "&Fechar" becomes "&Cancelar" in either.
    void legendasRegistro(QAbstractButton *novo, QAbstractButton *alterar, QAbstractButton *fechar);

    // Esc presses this button (when enabled), unless esc is Ignora; with none, Esc does nothing.
    // Moving the focus to it abandons the entry: the box left behind is not checked.
    void setBotaoCancelar(QAbstractButton *botao, TeclaEsc esc = TeclaEsc::Pressiona);
    QAbstractButton *botaoCancelar() const; // out of line: QPointer needs the complete type
    // What the close box does during an entry, and the cancel question's text.
    void setFechoEmEdicao(FechoEmEdicao fecho) { m_fecho = fecho; }
    void setPerguntaCancelar(const QString &texto) { m_pergunta = texto; }
    // Asks a yes/no question titled with the window's caption; true on Yes.
    bool confirma(const QString &pergunta);
    // Asks the cancel question (see setPerguntaCancelar).
    bool confirmaCancelar() { return confirma(m_pergunta); }
    // A message of information titled with the window's caption.
    void informa(const QString &texto);
    // Whether a command that acts on the current row can go on: with no rows, or no current one,
    // the message that says which, and false.
    bool haLinhaPara(bool haLinhas, bool haAtual, const QString &semLinhas, const QString &semAtual);
    // The entry is abandoned after the question (FechoEmEdicao::Pergunta): back to browsing.
    virtual void abandonaEdicao();
    // A record window's "&Fechar": outside an entry the window closes; during one, the cancel
    // question, and the entry abandoned on Yes.
    void fechaOuAbandona();
    // The save's checks and writes (FechoEmEdicao::GravaAntes); true when the row was stored.
    virtual bool gravaEdicao() { return false; }
    // Closes the window (the close box outside an entry, or after it was dealt with).
    virtual void fecha() { QDialog::reject(); }

    // A box's focus-loss and focus-gain handlers, run only when the change counts: the focus moves
    // inside this window (not to a message box, a popup or another window), no correction is being
    // shown, and the focus is not going to the cancel button (the entry is being abandoned).
    void aoPerderFoco(QWidget *campo, std::function<void()> rotina);
    void aoGanharFoco(QWidget *campo, std::function<void()> rotina);
    // A box's normalisation on leaving (upper case, formatting): it runs whenever the box loses the
    // focus, a correction's moves included, and on the box holding the focus when one of the
    // window's buttons is pressed (its access key does not move the focus) or the close box saves,
    // so what is stored equals what leaving each box makes of it. Before the box's leaving handler.
    void normalizaAoSair(QWidget *campo, std::function<void()> regra);
    // The normalisation that turns a box's text to upper case (line, multi-line or editable combo).
    void maiusculasAoSair(QWidget *campo);
    // Runs the normalisation of the box of this window that holds the focus.
    void normalizaCaixaAtual();
    // Only the keys the filter lets through reach the box (typed printable characters; editing
    // keys always pass).
    void filtraTeclas(QWidget *campo, FiltroTecla filtro);
    // Shows a validation message titled with the window's caption and gives the focus back to the
    // box, without that change of focus running any handler.
    void corrige(QWidget *campo, const QString &mensagem, Icon icone = Icon::Exclamation);
    // Gives the focus back to a box after a message about it, without that change of focus running
    // any handler; a text box's text is selected from its first position, so typing replaces it.
    void devolveFoco(QWidget *campo);
    // While it lives, losses and gains of focus do not count (a correction is being shown).
    class Corrigindo
    {
      public:
        explicit Corrigindo(Janela *janela);
        ~Corrigindo();
        Corrigindo(const Corrigindo &) = delete;
        Corrigindo &operator=(const Corrigindo &) = delete;

      private:
        QPointer<Janela> m_janela;
    };
    bool corrigindo() const { return m_corrigindo > 0; }

    // Called on each showing of the window (the first, or again after it was hidden) and on each
    // real return to it (a window of the system opened from it has closed); not when a message box
    // closes. primeiraAtivacao() tells a showing from a return.
    virtual void Form_Activate() {}
    bool primeiraAtivacao() const { return m_primeira; }
    // Called once in the window's life, on its first showing, before it is painted and before that
    // showing's Form_Activate: what the window loads once and keeps when it is shown again (its
    // Form_Load, the name its errors are reported under). No window calls it itself.
    virtual void carrega() {}

    bool event(QEvent *evento) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    friend class Corrigindo;
    void fixaTamanho();
    bool m_tamanhoFixo = false;
    bool mudancaConta(QFocusEvent *evento) const;
    void ativada(bool deOutraJanela);
    void observa(QWidget *campo);
    void ligaBotoes();

    struct Legendas {
        QPointer<QAbstractButton> botao;
        QString textos[3];
    };

    QString m_nome;
    Modo m_modo = Modo::Consulta;
    QList<Legendas> m_legendas;
    QPointer<QAbstractButton> m_cancelar;
    bool m_escPressiona = true;
    FechoEmEdicao m_fecho = FechoEmEdicao::Pergunta;
    QString m_pergunta = QStringLiteral("Deseja realmente cancelar a alteração neste registro?");
    QHash<QObject *, std::function<void()>> m_perdas;
    QHash<QObject *, std::function<void()>> m_ganhos;
    QHash<QObject *, std::function<void()>> m_normas;
    QHash<QObject *, FiltroTecla> m_filtros;
    int m_corrigindo = 0;
    bool m_mostrada = false;
    bool m_carregada = false;
    bool m_jaAtiva = false;
    bool m_primeira = false;
    bool m_fechando = false;
    friend class RastreadorAtivacao;
};

} // namespace ui

#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

class QWidget;

namespace useraccess
{

// A refusal or failure of the component, with the Portuguese text the user sees.
// It never carries a password or a password hash.
class AccessError : public std::runtime_error
{
  public:
    explicit AccessError(const QString &message);
    QString message() const { return m_message; }

  private:
    QString m_message;
};

// The right letters: "C" create, "A" alter, "E" delete, "R" report.
inline const QStringList &rightLetters()
{
    static const QStringList letters{"C", "A", "E", "R"};
    return letters;
}

// The refusal that user management gives to a user who is no administrator.
inline QString managementRefusal()
{
    return QStringLiteral("Acesso negado à Manutenção de Senhas!");
}

// The user-access component: users, their rights per area and letter, log-on and log-off.
// Users live in "acesso.db", a SQLite file of the folder handed to Inicializa; a password is
// stored only as its Argon2id hash.
class ControleAcesso
{
  public:
    ControleAcesso();
    virtual ~ControleAcesso();
    ControleAcesso(const ControleAcesso &) = delete;
    ControleAcesso &operator=(const ControleAcesso &) = delete;

    // The calls the system makes, in the order of the component's interface.
    virtual void Inicializa(const QString &pasta); // throws AccessError when the folder cannot hold the file
    virtual bool Login(bool opcao, const QString &programa);
    virtual QString NomeUsuario() const;
    virtual bool Administrador() const;
    virtual void GerenciaUsuarios();
    virtual void AlteraSenha();
    virtual void Logoff();
    // Logs off and lets go of the store's file (a restore replaced it); every later call is
    // refused as before Inicializa, so nothing is written to the replaced file.
    virtual void Finaliza();
    virtual void AcessoNegado();
    virtual void MensagemAcessoNegado(const QString &mensagem);
    virtual bool TemPermissao(const QString &area, const QString &letra);

    // The store's file in the folder, and its table of users (a sound store has rows in it).
    static QString storeFileName();
    static QString usersTable();

    // The non-interactive entries under the windows (also used by the tests). Changes to users
    // and rights need an administrator logged on; each refusal is an AccessError.
    bool isInitialised() const;
    QString storePath() const;
    bool hasUsers() const;
    bool logOn(const QString &name, const QString &password);
    // First start only: refused once any user exists. Logs the new administrator on.
    void createAdministrator(const QString &name, const QString &password);
    void addUser(const QString &name, const QString &password, bool administrator);
    void removeUser(const QString &name);
    void setPassword(const QString &name, const QString &password);
    // The logged-on user's own password, which needs the current one.
    void changePassword(const QString &current, const QString &newPassword);
    void setAdministrator(const QString &name, bool administrator);
    void setRight(const QString &name, const QString &area, const QString &letter, bool granted);
    bool hasRight(const QString &name, const QString &area, const QString &letter) const;
    bool isAdministrator(const QString &name) const;
    QStringList users() const;
    QStringList areas() const; // every area asked for or added, in alphabetical order
    void addArea(const QString &area);

    // Parent of the component's windows and message boxes.
    void setParentWidget(QWidget *parent) { m_parent = parent; }

  private:
    struct Store;
    Store &store() const;
    void requireAdministrator() const;

    std::unique_ptr<Store> m_store;
    QString m_user;  // stored spelling of the logged-on user's name; empty when nobody is
    QString m_title; // caption of the windows, from the program's name
    QWidget *m_parent = nullptr;
};

} // namespace useraccess

#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace useraccess
{

class ControleAcesso;

// The windows of the user-access component. Each modal window is run by one function; the
// controls carry object names so that tests can reach them through the active modal widget.

// First start: asks for the administrator's name and the password twice. True when the
// administrator was created (and is logged on).
bool runFirstStartDialog(ControleAcesso &access, const QString &title, QWidget *parent);
// Log-on: name and password, three attempts. True when a user is logged on.
bool runLogonDialog(ControleAcesso &access, const QString &title, QWidget *parent);
void runChangePasswordDialog(ControleAcesso &access, const QString &title, QWidget *parent);
void runUserManagementDialog(ControleAcesso &access, const QString &title, QWidget *parent);

// A name (editable or fixed), a password and its confirmation, an optional administrator box.
// "OK" hands the values to the accept function; an AccessError it throws is shown and the
// window stays open.
class UserEntryDialog : public QDialog
{
    Q_OBJECT
  public:
    using AcceptFn = std::function<void(const QString &name, const QString &password, bool administrator)>;
    UserEntryDialog(const QString &title, const QString &intro, const QString &fixedName,
                    bool askAdministrator, AcceptFn accept, QWidget *parent);

  private:
    void confirm();
    AcceptFn m_accept;
    QLineEdit *m_name;
    QLineEdit *m_password;
    QLineEdit *m_confirmation;
    QCheckBox *m_administrator = nullptr;
};

class LogonDialog : public QDialog
{
    Q_OBJECT
  public:
    LogonDialog(ControleAcesso &access, const QString &title, QWidget *parent);

  private:
    void confirm();
    ControleAcesso &m_access;
    QLineEdit *m_name;
    QLineEdit *m_password;
    int m_failures = 0;
};

class ChangePasswordDialog : public QDialog
{
    Q_OBJECT
  public:
    ChangePasswordDialog(ControleAcesso &access, const QString &title, QWidget *parent);

  private:
    void confirm();
    ControleAcesso &m_access;
    QLineEdit *m_current;
    QLineEdit *m_password;
    QLineEdit *m_confirmation;
};

// Users on the left; the chosen user's administrator flag and rights (areas by C, A, E, R)
// on the right. Every change is written at once.
class UserManagementDialog : public QDialog
{
    Q_OBJECT
  public:
    UserManagementDialog(ControleAcesso &access, const QString &title, QWidget *parent);

  private:
    void reloadUsers(const QString &select = {});
    void showUser();
    void fitRights();
    void newUser();
    void removeUser();
    void resetPassword();
    void newArea();
    void administratorToggled(bool on);
    void rightToggled(int row, int column);
    QString currentUser() const;
    bool guarded(const std::function<void()> &body);

    ControleAcesso &m_access;
    QListWidget *m_users;
    QCheckBox *m_administrator;
    QTableWidget *m_rights;
    QLabel *m_note;
    bool m_loading = false;
};

} // namespace useraccess

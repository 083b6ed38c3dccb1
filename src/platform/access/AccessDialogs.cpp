/*
 * Builds and runs the modal windows for first start, log-on, password change and user management.
 * The windows check what can be judged from the typed text and leave names, rights and stored
 * passwords to ControleAcesso, whose refusals arrive as AccessError and are shown as a message.
 * The run functions create a dialog on the stack and block in exec(); first start and log-on count
 * as successful only if a user name is set afterwards. In the management window m_loading
 * separates changes made by the code from clicks, because both raise the same signals.
 */
#include "platform/access/AccessDialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/access/ControleAcesso.h"
#include "platform/widgets/MessageBox.h"

namespace useraccess
{

namespace
{

constexpr int kLogonAttempts = 3; // then the log-on counts as refused

// The parent owns the box, so callers keep a plain pointer and never delete it.
QLineEdit *passwordBox(const QString &objectName, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(128);
    return box;
}

// "&OK" and "&Cancelar" at the foot of a dialog; OK is the default button.
QHBoxLayout *okCancel(QDialog *dialog, const std::function<void()> &onOk)
{
    // The row has no parent yet; it gets one when the caller adds it to the dialog's layout, so
    // the result must not be dropped.
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *ok = new QPushButton(QStringLiteral("&OK"), dialog);
    ok->setObjectName("cmdOk");
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancelar"), dialog);
    cancel->setObjectName("cmdCancelar");
    row->addWidget(ok);
    row->addWidget(cancel);
    // The dialog is the context object of the connection, so the callback, which captures the
    // dialog's this pointer, is disconnected when the dialog is destroyed. OK does not close the
    // window by itself: onOk has to call accept().
    QObject::connect(ok, &QPushButton::clicked, dialog, onOk);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}

void warn(const QString &text, const QString &title, QWidget *parent)
{
    ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Exclamation, title, 1, parent);
}

} // namespace

// A non-empty fixedName locks the name field, and an empty one leaves it editable. The
// administrator box exists only when asked for; otherwise m_administrator stays null and confirm()
// passes false. An empty intro adds no label.
UserEntryDialog::UserEntryDialog(const QString &title, const QString &intro, const QString &fixedName,
                                 bool askAdministrator, AcceptFn accept, QWidget *parent)
    : QDialog(parent), m_accept(std::move(accept))
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    if (!intro.isEmpty()) {
        auto *label = new QLabel(intro, this);
        label->setObjectName("lblMensagem");
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto *form = new QFormLayout;
    m_name = new QLineEdit(fixedName, this);
    m_name->setObjectName("txtUsuario");
    m_name->setMaxLength(50);
    m_name->setReadOnly(!fixedName.isEmpty());
    m_password = passwordBox("txtSenha", this);
    m_confirmation = passwordBox("txtConfirmacao", this);
    form->addRow(QStringLiteral("&Usuário:"), m_name);
    form->addRow(QStringLiteral("&Senha:"), m_password);
    form->addRow(QStringLiteral("&Confirmação:"), m_confirmation);
    if (askAdministrator) {
        m_administrator = new QCheckBox(QStringLiteral("&Administrador"), this);
        m_administrator->setObjectName("chkAdministrador");
        form->addRow(QString(), m_administrator);
    }
    layout->addLayout(form);
    layout->addLayout(okCancel(this, [this] { confirm(); }));
    // The locked name needs no typing, so the cursor starts in the password.
    if (!fixedName.isEmpty()) m_password->setFocus();
}

// The checks run from top to bottom and stop at the first failure, with the focus on the field to
// correct. The window closes only after m_accept has returned without throwing.
void UserEntryDialog::confirm()
{
    // A name made of blanks counts as missing, but a password made of blanks passes the next
    // check, since passwords are not trimmed.
    if (m_name->text().trimmed().isEmpty()) {
        warn(QStringLiteral("Informe o nome do usuário."), windowTitle(), this);
        m_name->setFocus();
        return;
    }
    if (m_password->text().isEmpty()) {
        warn(QStringLiteral("Informe a senha."), windowTitle(), this);
        m_password->setFocus();
        return;
    }
    if (m_password->text() != m_confirmation->text()) {
        warn(QStringLiteral("A senha e a confirmação não conferem."), windowTitle(), this);
        // Both boxes are masked, so the user cannot see which one was mistyped; both are emptied
        // and typed again.
        m_confirmation->clear();
        m_password->clear();
        m_password->setFocus();
        return;
    }
    // Only AccessError is caught. After a refusal, such as a user name that is already taken, the
    // fields keep their text, so the user can change the name and press OK again.
    try {
        m_accept(m_name->text().trimmed(), m_password->text(),
                 m_administrator && m_administrator->isChecked());
    } catch (const AccessError &e) {
        warn(e.message(), windowTitle(), this);
        return;
    }
    m_password->clear();
    m_confirmation->clear();
    accept();
}

// The dialog holds access by reference, so that object must outlive it.
LogonDialog::LogonDialog(ControleAcesso &access, const QString &title, QWidget *parent)
    : QDialog(parent), m_access(access)
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName("txtUsuario");
    m_name->setMaxLength(50);
    m_password = passwordBox("txtSenha", this);
    form->addRow(QStringLiteral("&Usuário:"), m_name);
    form->addRow(QStringLiteral("&Senha:"), m_password);
    layout->addLayout(form);
    layout->addLayout(okCancel(this, [this] { confirm(); }));
}

// logOn gives three outcomes: true closes the window as accepted, false counts as a failed
// attempt, and an AccessError ends the log-on at once without being counted, since another
// password would not cure it.
void LogonDialog::confirm()
{
    bool ok = false;
    try {
        // The name goes in as typed, because the lookup in ControleAcesso trims it and ignores
        // case.
        ok = m_access.logOn(m_name->text(), m_password->text());
    } catch (const AccessError &e) {
        warn(e.message(), windowTitle(), this);
        reject();
        return;
    }
    m_password->clear();
    if (ok) {
        accept();
        return;
    }
    // The counter is raised before the comparison: failures 1 and 2 show the short message and let
    // the user try again, and failure 3 reaches kLogonAttempts and rejects the dialog. The count
    // belongs to this dialog object, so a new dialog starts again at 0.
    if (++m_failures >= kLogonAttempts) {
        warn(QStringLiteral("Usuário ou senha inválidos.\nNúmero máximo de tentativas excedido."),
             windowTitle(), this);
        reject();
        return;
    }
    warn(QStringLiteral("Usuário ou senha inválidos."), windowTitle(), this);
    m_password->setFocus();
}

// The label takes the name from access when the window is built, so a user should already be
// logged on.
ChangePasswordDialog::ChangePasswordDialog(ControleAcesso &access, const QString &title, QWidget *parent)
    : QDialog(parent), m_access(access)
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    auto *label =
        new QLabel(QStringLiteral("Alteração da senha do usuário %1").arg(access.NomeUsuario()), this);
    label->setObjectName("lblMensagem");
    layout->addWidget(label);
    auto *form = new QFormLayout;
    m_current = passwordBox("txtSenhaAtual", this);
    m_password = passwordBox("txtNovaSenha", this);
    m_confirmation = passwordBox("txtConfirmacao", this);
    form->addRow(QStringLiteral("Senha &atual:"), m_current);
    form->addRow(QStringLiteral("&Nova senha:"), m_password);
    form->addRow(QStringLiteral("&Confirmação:"), m_confirmation);
    layout->addLayout(form);
    layout->addLayout(okCancel(this, [this] { confirm(); }));
}

// Only the match of the two new entries is tested here. Whether the current password is right and
// the new one is not empty is decided by changePassword, which reports either through AccessError.
void ChangePasswordDialog::confirm()
{
    if (m_password->text() != m_confirmation->text()) {
        warn(QStringLiteral("A nova senha e a confirmação não conferem."), windowTitle(), this);
        m_password->clear();
        m_confirmation->clear();
        m_password->setFocus();
        return;
    }
    try {
        m_access.changePassword(m_current->text(), m_password->text());
    } catch (const AccessError &e) {
        warn(e.message(), windowTitle(), this);
        // The new password and its confirmation stay filled in, so after a wrong current password
        // only that field has to be typed again.
        m_current->clear();
        m_current->setFocus();
        return;
    }
    m_current->clear();
    m_password->clear();
    m_confirmation->clear();
    ui::msgBox(QStringLiteral("Senha alterada com sucesso."), ui::Buttons::Ok, ui::Icon::Information,
               windowTitle(), 1, this);
    accept();
}

UserManagementDialog::UserManagementDialog(ControleAcesso &access, const QString &title, QWidget *parent)
    : QDialog(parent), m_access(access)
{
    setWindowTitle(QStringLiteral("Gerenciamento de Usuários"));
    resize(720, 420);
    auto *layout = new QHBoxLayout(this);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Usuários:"), this));
    m_users = new QListWidget(this);
    m_users->setObjectName("lstUsuarios");
    left->addWidget(m_users);
    auto *userButtons = new QHBoxLayout;
    auto *add = new QPushButton(QStringLiteral("&Novo..."), this);
    add->setObjectName("cmdNovo");
    auto *remove = new QPushButton(QStringLiteral("&Excluir"), this);
    remove->setObjectName("cmdExcluir");
    auto *password = new QPushButton(QStringLiteral("&Senha..."), this);
    password->setObjectName("cmdSenha");
    userButtons->addWidget(add);
    userButtons->addWidget(remove);
    userButtons->addWidget(password);
    left->addLayout(userButtons);
    layout->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    m_administrator = new QCheckBox(QStringLiteral("&Administrador (todos os direitos)"), this);
    m_administrator->setObjectName("chkAdministrador");
    right->addWidget(m_administrator);
    m_rights = new QTableWidget(0, 4, this);
    m_rights->setObjectName("grdDireitos");
    // The headings must stay in the order of rightLetters(), because showUser() and rightToggled()
    // use the column number as an index into that list. A new right needs a heading, a column and
    // a letter here, and the letter must also pass the CHECK on the direitos table.
    m_rights->setHorizontalHeaderLabels({QStringLiteral("Incluir (C)"), QStringLiteral("Alterar (A)"),
                                         QStringLiteral("Excluir (E)"), QStringLiteral("Relatório (R)")});
    m_rights->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // This stops text editing only; the check boxes in the cells still react to clicks.
    m_rights->setEditTriggers(QAbstractItemView::NoEditTriggers);
    right->addWidget(m_rights);
    m_note = new QLabel(this);
    m_note->setObjectName("lblObservacao");
    m_note->setWordWrap(true);
    right->addWidget(m_note);
    auto *bottom = new QHBoxLayout;
    auto *area = new QPushButton(QStringLiteral("Nova á&rea..."), this);
    area->setObjectName("cmdNovaArea");
    auto *close = new QPushButton(QStringLiteral("&Fechar"), this);
    close->setObjectName("cmdFechar");
    bottom->addWidget(area);
    bottom->addStretch();
    bottom->addWidget(close);
    right->addLayout(bottom);
    layout->addLayout(right, 2);

    connect(m_users, &QListWidget::currentRowChanged, this, [this] { showUser(); });
    connect(add, &QPushButton::clicked, this, [this] { newUser(); });
    connect(remove, &QPushButton::clicked, this, [this] { removeUser(); });
    connect(password, &QPushButton::clicked, this, [this] { resetPassword(); });
    connect(area, &QPushButton::clicked, this, [this] { newArea(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // toggled and cellChanged also fire when the code sets a check mark, which is why both
    // handlers return early while m_loading is true.
    connect(m_administrator, &QCheckBox::toggled, this, [this](bool on) { administratorToggled(on); });
    connect(m_rights, &QTableWidget::cellChanged, this, [this](int r, int c) { rightToggled(r, c); });

    // This has to come last: selecting a row fires currentRowChanged, and showUser() then uses the
    // grid, the check box and the note created above.
    reloadUsers(access.NomeUsuario());
}

// Turns an AccessError into a message and a false result, so that no such exception leaves a Qt
// slot. Variables that the body was to fill keep their earlier values on failure, so callers set
// them to a harmless default first.
bool UserManagementDialog::guarded(const std::function<void()> &body)
{
    try {
        body();
        return true;
    } catch (const AccessError &e) {
        warn(e.message(), windowTitle(), this);
        return false;
    }
}

// An empty string means that no user is selected, and the methods below test for it before they
// write.
QString UserManagementDialog::currentUser() const
{
    const QListWidgetItem *item = m_users->currentItem();
    return item ? item->text() : QString();
}

// Refills the list and selects the given name without regard to case. With Ana, Bruno and Carla,
// "bruno" selects row 1; an unknown or empty name, as after a deletion, falls back to row 0.
void UserManagementDialog::reloadUsers(const QString &select)
{
    QStringList names;
    guarded([&] { names = m_access.users(); });
    // clear() can change the current row and fire currentRowChanged; the flag keeps showUser()
    // from running on a half-filled list.
    m_loading = true;
    m_users->clear();
    m_users->addItems(names);
    m_loading = false;
    int row = 0;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(select, Qt::CaseInsensitive) == 0) row = i;
    // An empty list has no row to select and so fires no signal, hence the direct call that
    // empties and disables the right side. Otherwise setCurrentRow moves from no row to a row, and
    // the signal calls showUser().
    if (names.isEmpty())
        showUser();
    else
        m_users->setCurrentRow(row);
}

// Rebuilds the right side from the stored data rather than from what the controls show, so it also
// serves to take back a click that was refused.
void UserManagementDialog::showUser()
{
    if (m_loading) return;
    const QString user = currentUser();
    QStringList areas;
    bool admin = false;
    // If either query fails, admin stays false, and a failure in areas() also leaves the grid
    // without rows.
    guarded([&] {
        areas = m_access.areas();
        admin = !user.isEmpty() && m_access.isAdministrator(user);
    });
    // From here on setChecked and setItem raise the same signals as a click. Without the flag,
    // merely showing a user would write that user's rights back to the file.
    m_loading = true;
    m_administrator->setEnabled(!user.isEmpty());
    m_administrator->setChecked(admin);
    m_rights->setRowCount(int(areas.size()));
    // These labels are more than decoration: rightToggled() reads the area's name back from the
    // row header.
    m_rights->setVerticalHeaderLabels(areas);
    for (int r = 0; r < areas.size(); ++r) {
        for (int c = 0; c < rightLetters().size(); ++c) {
            auto *item = new QTableWidgetItem;
            Qt::ItemFlags flags = Qt::ItemIsUserCheckable;
            // The cells can be clicked only for a selected user who is not an administrator. For
            // an administrator hasRight() is true everywhere, so the boxes appear ticked but
            // greyed.
            if (!user.isEmpty() && !admin) flags |= Qt::ItemIsEnabled;
            item->setFlags(flags);
            bool has = false;
            // A right that cannot be read is shown as not granted.
            if (!user.isEmpty()) guarded([&] { has = m_access.hasRight(user, areas[r], rightLetters()[c]); });
            item->setCheckState(has ? Qt::Checked : Qt::Unchecked);
            m_rights->setItem(r, c, item);
        }
    }
    // The widths depend on the area names and the columns, so they are measured after the grid is
    // filled.
    fitRights();
    m_note->setText(admin ? QStringLiteral("O administrador tem todos os direitos em todas as áreas.")
                    : areas.isEmpty()
                        ? QStringLiteral("As áreas aparecem aqui quando o sistema as usa pela primeira vez.")
                        : QString());
    m_loading = false;
}

void UserManagementDialog::fitRights()
{
    // Every right's column in view, beside the areas' names: the grid is never narrower than
    // them, with room for a vertical scroll bar when the areas outgrow its height.
    int width = 2 * m_rights->frameWidth() + m_rights->verticalHeader()->sizeHint().width() +
                m_rights->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_rights);
    // The sections are brought to their final size before they are summed; otherwise the loop
    // would add up old widths.
    m_rights->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    for (int c = 0; c < m_rights->columnCount(); ++c)
        width += m_rights->horizontalHeader()->sectionSize(c);
    // For example, a frame of 1 on both sides, names 80 wide, a scroll bar of 16 and four columns
    // of 70 give 2 + 80 + 16 + 280 = 378 pixels as the minimum.
    m_rights->setMinimumWidth(width);
}

// The name is recorded only after addUser() has returned, and the dialog is accepted only then, so
// the reload selects the user just created. The lambda captures locals by reference, which works
// because exec() blocks until the dialog closes.
void UserManagementDialog::newUser()
{
    QString created;
    UserEntryDialog dialog(
        QStringLiteral("Novo Usuário"), {}, {}, true,
        [&](const QString &name, const QString &password, bool admin) {
            m_access.addUser(name, password, admin);
            created = name;
        },
        this);
    if (dialog.exec() == QDialog::Accepted) reloadUsers(created);
}

void UserManagementDialog::removeUser()
{
    const QString user = currentUser();
    if (user.isEmpty()) return;
    if (ui::msgBox(QStringLiteral("Deseja realmente excluir o usuário %1?").arg(user), ui::Buttons::YesNo,
                   ui::Icon::Question, windowTitle(), 2, this) != ui::Answer::Yes)
        return;
    // The list is reloaded only if the deletion went through; a refusal, such as deleting oneself,
    // leaves the selection alone.
    if (guarded([&] { m_access.removeUser(user); })) reloadUsers();
}

// Reuses the entry dialog with the name locked. The early return matters, because an empty name
// would make the field editable.
void UserManagementDialog::resetPassword()
{
    const QString user = currentUser();
    if (user.isEmpty()) return;
    UserEntryDialog dialog(
        QStringLiteral("Senha do Usuário"), {}, user, false,
        [&](const QString &name, const QString &password, bool) { m_access.setPassword(name, password); },
        this);
    dialog.exec();
}

void UserManagementDialog::newArea()
{
    bool ok = false;
    const QString area = QInputDialog::getText(this, QStringLiteral("Nova Área"),
                                               QStringLiteral("Nome da área:"), QLineEdit::Normal, {}, &ok);
    // ok tells Cancel apart from an empty entry, but both end without a message.
    if (!ok || area.trimmed().isEmpty()) return;
    // The new area becomes a row of the grid, so the right side is rebuilt for the same user.
    if (guarded([&] { m_access.addArea(area); })) showUser();
}

// The click has already changed the box when this runs. Removing the flag from the last
// administrator, for instance, is refused, and the box is then ticked again from the stored value.
void UserManagementDialog::administratorToggled(bool on)
{
    if (m_loading) return;
    const QString user = currentUser();
    if (user.isEmpty()) return;
    guarded([&] { m_access.setAdministrator(user, on); });
    showUser(); // shows the stored state, also after a refusal
}

// Writes the one right behind the clicked cell: the area comes from the row header, the letter
// from the column. After success the cell already shows the new state, so the grid is rebuilt only
// after a refusal.
void UserManagementDialog::rightToggled(int row, int column)
{
    if (m_loading) return;
    const QString user = currentUser();
    const QTableWidgetItem *header = m_rights->verticalHeaderItem(row);
    const QTableWidgetItem *item = m_rights->item(row, column);
    if (user.isEmpty() || !header || !item) return;
    const bool on = item->checkState() == Qt::Checked;
    if (!guarded([&] { m_access.setRight(user, header->text(), rightLetters()[column], on); })) showUser();
}

// The administrator box is left out and its value ignored, because createAdministrator() always
// stores the flag as set. That call also logs the new user on, which the final test of
// NomeUsuario() confirms.
bool runFirstStartDialog(ControleAcesso &access, const QString &title, QWidget *parent)
{
    UserEntryDialog dialog(
        title,
        QStringLiteral(
            "Nenhum usuário está cadastrado.\nInforme o nome e a senha do administrador do sistema."),
        {}, false,
        [&](const QString &name, const QString &password, bool) {
            access.createAdministrator(name, password);
        },
        parent);
    return dialog.exec() == QDialog::Accepted && !access.NomeUsuario().isEmpty();
}

bool runLogonDialog(ControleAcesso &access, const QString &title, QWidget *parent)
{
    LogonDialog dialog(access, title, parent);
    // Closing the window, Cancel and the third failure all end in reject(), so they return false
    // here.
    return dialog.exec() == QDialog::Accepted && !access.NomeUsuario().isEmpty();
}

void runChangePasswordDialog(ControleAcesso &access, const QString &title, QWidget *parent)
{
    ChangePasswordDialog dialog(access, title, parent);
    dialog.exec();
}

void runUserManagementDialog(ControleAcesso &access, const QString &title, QWidget *parent)
{
    UserManagementDialog dialog(access, title, parent);
    dialog.exec();
}

} // namespace useraccess

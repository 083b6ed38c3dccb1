/*
 * Keeps users and their rights in a SQLite file and decides what the logged-on user may do.
 * Inicializa opens the file into m_store and must come before Login; a successful log-on sets
 * m_user, on which the permission checks rest. Methods that change data check the caller and the
 * input, hash a password where there is one, then write through Store, which turns engine errors
 * into AccessError. Where a check on the data decides a write, both share one write transaction.
 * Rights and the administrator flag are not cached, so a change in the file counts at the next
 * check.
 */
#include "platform/access/ControleAcesso.h"

#include <QDir>
#include <QFileInfo>

#include <sodium.h>

#include "platform/access/AccessDialogs.h"
#include "platform/db/EngineError.h"
#include "platform/db/SqliteFile.h"
#include "platform/widgets/MessageBox.h"

namespace useraccess
{

// The base class gets the text as UTF-8 for what(); the QString is kept beside it so that the
// windows show it without converting back.
AccessError::AccessError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

namespace
{

const QString kTitle = QStringLiteral("Controle de Acesso");

// Names of users and areas match without regard to case, accented letters included.
QString keyOf(const QString &name)
{
    // The key, not the typed name, is what the tables compare: " ADMIN " and "admin" both give
    // "admin". Each lookup and insert must go through here, or the same user could be stored
    // twice.
    return name.trimmed().toCaseFolded();
}

// Gives the letter in its stored form, or an empty string that callers treat as invalid: " c "
// gives "C", while "X", "CA" and "" give nothing.
QString normalLetter(const QString &letter)
{
    const QString l = letter.trimmed().toUpper();
    return rightLetters().contains(l) ? l : QString();
}

// Expects a letter already passed through normalLetter, since whatever is not C, A or E reads as
// the report right.
QString letterName(const QString &letter)
{
    if (letter == "C") return QStringLiteral("inclusão");
    if (letter == "A") return QStringLiteral("alteração");
    if (letter == "E") return QStringLiteral("exclusão");
    return QStringLiteral("relatório");
}

// Argon2id through libsodium; the plain text is wiped from memory once hashed.
QString hashPassword(const QString &password)
{
    QByteArray plain = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The result is a terminated ASCII string that holds the salt and the cost settings besides
    // the hash. The salt is random, so hashing one password twice gives two different strings.
    const int rc = crypto_pwhash_str(out, plain.constData(), quint64(plain.size()),
                                     crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // Wiped before the result is tested, so the failure path clears the buffer too.
    sodium_memzero(plain.data(), size_t(plain.size()));
    if (rc != 0) throw AccessError(QStringLiteral("Memória insuficiente para proteger a senha."));
    const QString hash = QString::fromLatin1(out);
    sodium_memzero(out, sizeof out);
    return hash;
}

bool verifyPassword(const QString &hash, const QString &password)
{
    QByteArray plain = password.toUtf8();
    const QByteArray h = hash.toLatin1();
    // The salt and costs are read from the stored string, which is why hashes cannot simply be
    // compared for equality. A malformed stored string fails like a wrong password.
    const bool ok = crypto_pwhash_str_verify(h.constData(), plain.constData(), quint64(plain.size())) == 0;
    sodium_memzero(plain.data(), size_t(plain.size()));
    return ok;
}

void checkName(const QString &name)
{
    if (name.trimmed().isEmpty()) throw AccessError(QStringLiteral("Informe o nome do usuário."));
    // The length is taken after trimming, as the name is stored: 50 characters pass, 51 are
    // refused.
    if (name.trimmed().size() > 50)
        throw AccessError(QStringLiteral("O nome do usuário tem mais de 50 caracteres."));
}

void checkPassword(const QString &password)
{
    if (password.isEmpty()) throw AccessError(QStringLiteral("A senha não pode ficar em branco."));
}

} // namespace

// The SQLite file of users and rights. Values always go in as bound parameters.
struct ControleAcesso::Store {
    db::SqliteFile file;
    QString path;

    // Marked noreturn so that rows and run may end in their catch blocks without returning a
    // value.
    [[noreturn]] void fail(const db::EngineError &e) const
    {
        throw AccessError(QStringLiteral("Erro no arquivo de controle de acesso %1: %2")
                              .arg(QDir::toNativeSeparators(path), e.description()));
    }

    // Parameters are bound as strings, flags included; see the "1" and "0" that addUser passes.
    static QVariantList values(const QStringList &params)
    {
        QVariantList v;
        for (const QString &p : params)
            v << p;
        return v;
    }

    QList<QVariantList> rows(const char *sql, const QStringList &params = {}) const
    {
        try {
            // The cast lets const queries such as hasRight use the connection. It is valid because
            // Inicializa creates the Store as a non-const object.
            return const_cast<db::SqliteFile &>(file).query(QString::fromUtf8(sql), values(params));
        } catch (const db::EngineError &e) {
            fail(e);
        }
    }

    int run(const char *sql, const QStringList &params = {}) const
    {
        try {
            return const_cast<db::SqliteFile &>(file).execute(QString::fromUtf8(sql), values(params));
        } catch (const db::EngineError &e) {
            fail(e);
        }
    }

    // One transaction that takes the write lock at once, so two copies of the program
    // cannot both pass a check and then both write.
    template <class F> void writeTransaction(F body) const
    {
        auto &f = const_cast<db::SqliteFile &>(file);
        try {
            // Begun in a try of its own: when the start fails there is no transaction to roll
            // back.
            f.beginTransaction();
        } catch (const db::EngineError &e) {
            fail(e);
        }
        try {
            body();
            // Calls through rows and run have already turned their engine errors into AccessError,
            // so the handler below mainly serves a failed commit, and the catch-all serves
            // refusals thrown by the body.
            f.commit();
        } catch (const db::EngineError &e) {
            if (f.isValid()) try {
                    f.rollback();
                } catch (const db::EngineError &) {
                }
            fail(e);
        } catch (...) {
            // A failing rollback is swallowed so that the caller still receives the refusal or
            // error that stopped the body.
            try {
                f.rollback();
            } catch (const db::EngineError &) {
            }
            throw;
        }
    }

    struct User {
        QString name;
        QString hash;
        bool administrator = false;
        // Tells a missing user from a real one; the other fields then keep their empty defaults.
        bool found = false;
    };

    User user(const QString &name) const
    {
        // chave is the primary key, so at most one row comes back. The name returned is the stored
        // spelling, not the one asked for.
        const auto r = rows("SELECT nome, senha, administrador FROM usuarios WHERE chave = ?", {keyOf(name)});
        User u;
        if (!r.isEmpty()) {
            u.name = r[0][0].toString();
            u.hash = r[0][1].toString();
            u.administrator = r[0][2].toLongLong() != 0;
            u.found = true;
        }
        return u;
    }

    qint64 count(const char *sql) const
    {
        const auto r = rows(sql);
        return r.isEmpty() ? 0 : r[0][0].toLongLong();
    }

    void ensureArea(const QString &area) const
    {
        // A known key is left untouched, so the first spelling stays: after "Clientes", adding
        // "CLIENTES" changes nothing.
        run("INSERT OR IGNORE INTO areas (chave, nome) VALUES (?, ?)", {keyOf(area), area.trimmed()});
    }
};

ControleAcesso::ControleAcesso()
{
    // sodium_init answers 1 when the library was already started, so only a negative value is a
    // failure. It has to run before the first password is hashed.
    if (sodium_init() < 0)
        throw AccessError(QStringLiteral("Não foi possível iniciar a proteção de senhas."));
}

// Defined here, where Store is a complete type, as the unique_ptr needs that to delete it.
ControleAcesso::~ControleAcesso() = default;

ControleAcesso::Store &ControleAcesso::store() const
{
    // Reached before Inicializa or after Finaliza. Methods that must not throw in that state test
    // m_store themselves first.
    if (!m_store) throw AccessError(QStringLiteral("O controle de acesso não foi inicializado."));
    return *m_store;
}

QString ControleAcesso::storeFileName()
{
    return QStringLiteral("acesso.db");
}

QString ControleAcesso::usersTable()
{
    return QStringLiteral("usuarios");
}

void ControleAcesso::Inicializa(const QString &pasta)
{
    // The old state goes first, so a call that fails leaves the component uninitialised with
    // nobody logged on, never half tied to the earlier folder.
    m_store.reset();
    m_user.clear();
    const QFileInfo folder(pasta);
    if (pasta.trimmed().isEmpty() || !folder.isDir())
        throw AccessError(QStringLiteral("A pasta do controle de acesso não foi encontrada: %1")
                              .arg(QDir::toNativeSeparators(pasta)));
    auto s = std::make_unique<Store>();
    // Set before the file is opened, because fail puts the path in its message.
    s->path = QDir(folder.absoluteFilePath()).filePath(storeFileName());
    try {
        s->file = db::SqliteFile::openOrCreate(s->path);
    } catch (const db::EngineError &e) {
        s->fail(e);
    }
    // SQLite applies this per connection and not to the file, so it must be repeated at each
    // opening. Without it, deleting a user would leave that user's rights behind for a later user
    // of the same name.
    s->run("PRAGMA foreign_keys = ON");
    // A row in direitos is one granted letter in one area; a missing row means no right. Its area
    // column does not reference areas, so setRight registers the area itself.
    s->run("CREATE TABLE IF NOT EXISTS usuarios (chave TEXT PRIMARY KEY, nome TEXT NOT NULL, senha TEXT NOT "
           "NULL,"
           " administrador INTEGER NOT NULL DEFAULT 0);"
           "CREATE TABLE IF NOT EXISTS areas (chave TEXT PRIMARY KEY, nome TEXT NOT NULL);"
           "CREATE TABLE IF NOT EXISTS direitos (usuario TEXT NOT NULL REFERENCES usuarios (chave) ON "
           "DELETE CASCADE,"
           " area TEXT NOT NULL, letra TEXT NOT NULL CHECK (letra IN ('A', 'C', 'E', 'R')),"
           " PRIMARY KEY (usuario, area, letra));");
    // Handed over only once the tables exist; an exception above discards the new store.
    m_store = std::move(s);
}

// The first argument is always False in this system and changes nothing; the program's name
// only titles the windows.
bool ControleAcesso::Login(bool opcao, const QString &programa)
{
    Q_UNUSED(opcao);
    if (!m_store) return false; // never initialised: the log-on is refused and the program ends
    m_title = programa.isEmpty() ? kTitle : QStringLiteral("%1 - %2").arg(kTitle, programa);
    try {
        // An empty user table selects the first-start window, which creates the administrator and
        // logs them on, so no separate log-on follows.
        if (!hasUsers()) return runFirstStartDialog(*this, m_title, m_parent);
        return runLogonDialog(*this, m_title, m_parent);
    } catch (const AccessError &e) {
        ui::msgBox(e.message(), ui::Buttons::Ok, ui::Icon::Critical, m_title, 1, m_parent);
        return false;
    }
}

QString ControleAcesso::NomeUsuario() const
{
    return m_user;
}

bool ControleAcesso::Administrador() const
{
    // Without a user or a store the answer is a plain false, where isAdministrator would throw.
    // The flag is read from the file at each call, so a demoted user loses access at once.
    if (m_user.isEmpty() || !m_store) return false;
    return isAdministrator(m_user);
}

void ControleAcesso::GerenciaUsuarios()
{
    if (!Administrador()) {
        MensagemAcessoNegado(managementRefusal());
        return;
    }
    runUserManagementDialog(*this, kTitle, m_parent);
}

void ControleAcesso::AlteraSenha()
{
    if (m_user.isEmpty() || !m_store) {
        ui::msgBox(QStringLiteral("Nenhum usuário está conectado."), ui::Buttons::Ok, ui::Icon::Exclamation,
                   kTitle, 1, m_parent);
        return;
    }
    runChangePasswordDialog(*this, kTitle, m_parent);
}

void ControleAcesso::Logoff()
{
    // The store stays open, so another log-on can follow without a new Inicializa; Finaliza closes
    // it as well.
    m_user.clear();
}

void ControleAcesso::Finaliza()
{
    m_user.clear();
    m_store.reset();
}

// The system has already told the user "Acesso negado!" and nothing was changed, so there is
// nothing left to undo here; the text follows in MensagemAcessoNegado.
void ControleAcesso::AcessoNegado() {}

void ControleAcesso::MensagemAcessoNegado(const QString &mensagem)
{
    ui::msgBox(mensagem, ui::Buttons::Ok, ui::Icon::Exclamation, kTitle, 1, m_parent);
}

bool ControleAcesso::TemPermissao(const QString &area, const QString &letra)
{
    // These refusals, like an invalid letter below, return without a message; only a missing right
    // is explained to the user.
    if (m_user.isEmpty() || !m_store || area.trimmed().isEmpty()) return false;
    const QString letter = normalLetter(letra);
    if (letter.isEmpty()) return false;
    // An area becomes known the first time it is asked for, so user management can list it; a
    // file that cannot be written just leaves the list as it was.
    try {
        // Looking first spares a write each time a known area is asked for.
        if (!areas().contains(area.trimmed(), Qt::CaseInsensitive)) store().ensureArea(area);
    } catch (const AccessError &) {
    }
    // Outside the try on purpose of the result: an error while reading the rights reaches the
    // caller as AccessError and is not taken for a yes or a no.
    if (hasRight(m_user, area, letter)) return true;
    // The caller stops without a word of its own, so the user learns here why nothing happened.
    ui::msgBox(QStringLiteral("Acesso negado!\nO usuário %1 não tem permissão de %2 em \"%3\".")
                   .arg(m_user, letterName(letter), area.trimmed()),
               ui::Buttons::Ok, ui::Icon::Exclamation, kTitle, 1, m_parent);
    return false;
}

bool ControleAcesso::isInitialised() const
{
    return bool(m_store);
}

QString ControleAcesso::storePath() const
{
    // Empty while no store is open, unlike the queries that throw.
    return m_store ? m_store->path : QString();
}

bool ControleAcesso::hasUsers() const
{
    return store().count("SELECT COUNT(*) FROM usuarios") > 0;
}

bool ControleAcesso::logOn(const QString &name, const QString &password)
{
    const Store::User u = store().user(name);
    // An unknown name and a wrong password give the same answer, and m_user keeps its value. The
    // count of attempts belongs to the log-on window.
    if (!u.found || !verifyPassword(u.hash, password)) return false;
    // Takes the stored spelling: typing "ADMIN" for a user stored as "Admin" logs on "Admin".
    m_user = u.name;
    return true;
}

void ControleAcesso::createAdministrator(const QString &name, const QString &password)
{
    checkName(name);
    checkPassword(password);
    // Hashed before the transaction, since Argon2 is slow by design and the write lock would be
    // held meanwhile.
    const QString hash = hashPassword(password);
    const Store &s = store();
    s.writeTransaction([&] {
        // Counted again under the write lock, because another copy of the program may have created
        // its administrator after Login found the table empty.
        if (s.count("SELECT COUNT(*) FROM usuarios") > 0)
            throw AccessError(QStringLiteral("O administrador já foi cadastrado."));
        s.run("INSERT INTO usuarios (chave, nome, senha, administrador) VALUES (?, ?, ?, 1)",
              {keyOf(name), name.trimmed(), hash});
    });
    // Set only after the commit, so a refused or failed insert logs nobody on.
    m_user = name.trimmed();
}

void ControleAcesso::requireAdministrator() const
{
    // Called first in the methods that change users, rights and areas, so a user without the flag
    // is refused before the input is even looked at.
    if (!Administrador()) throw AccessError(managementRefusal());
}

void ControleAcesso::addUser(const QString &name, const QString &password, bool administrator)
{
    requireAdministrator();
    checkName(name);
    checkPassword(password);
    const QString hash = hashPassword(password);
    const Store &s = store();
    s.writeTransaction([&] {
        // Compared by key, so "ana" is refused when "Ana" exists. Testing here gives a clear
        // message in place of a primary key error.
        if (s.user(name).found)
            throw AccessError(QStringLiteral("Já existe um usuário chamado %1.").arg(name.trimmed()));
        // The flag is bound as text; the column's INTEGER affinity stores it as the number 1 or 0.
        s.run("INSERT INTO usuarios (chave, nome, senha, administrador) VALUES (?, ?, ?, ?)",
              {keyOf(name), name.trimmed(), hash, administrator ? "1" : "0"});
    });
}

void ControleAcesso::removeUser(const QString &name)
{
    requireAdministrator();
    // Compared by key, so another spelling of the own name is refused too. The administrator who
    // deletes others thus stays in the table.
    if (keyOf(name) == keyOf(m_user))
        throw AccessError(QStringLiteral("O usuário conectado não pode excluir a si mesmo."));
    const Store &s = store();
    s.writeTransaction([&] {
        if (!s.user(name).found)
            throw AccessError(QStringLiteral("Usuário não encontrado: %1.").arg(name.trimmed()));
        // The user's rows in direitos go with it through ON DELETE CASCADE.
        s.run("DELETE FROM usuarios WHERE chave = ?", {keyOf(name)});
    });
}

void ControleAcesso::setPassword(const QString &name, const QString &password)
{
    requireAdministrator();
    checkPassword(password);
    const QString hash = hashPassword(password);
    // A single UPDATE needs no transaction of its own: zero changed rows means that no user has
    // this key.
    if (store().run("UPDATE usuarios SET senha = ? WHERE chave = ?", {hash, keyOf(name)}) == 0)
        throw AccessError(QStringLiteral("Usuário não encontrado: %1.").arg(name.trimmed()));
}

void ControleAcesso::changePassword(const QString &current, const QString &newPassword)
{
    if (m_user.isEmpty()) throw AccessError(QStringLiteral("Nenhum usuário está conectado."));
    // Read anew, because the user may have been removed or given another password since logging
    // on.
    const Store::User u = store().user(m_user);
    if (!u.found || !verifyPassword(u.hash, current))
        throw AccessError(QStringLiteral("A senha atual não confere."));
    checkPassword(newPassword);
    const QString hash = hashPassword(newPassword);
    store().run("UPDATE usuarios SET senha = ? WHERE chave = ?", {hash, keyOf(m_user)});
}

void ControleAcesso::setAdministrator(const QString &name, bool administrator)
{
    requireAdministrator();
    const Store &s = store();
    // The count and the update share the lock: with two administrators, two copies each demoting
    // one cannot both succeed, as the second finds a count of 1 and is refused.
    s.writeTransaction([&] {
        const Store::User u = s.user(name);
        if (!u.found) throw AccessError(QStringLiteral("Usuário não encontrado: %1.").arg(name.trimmed()));
        // Someone must always be able to manage the users.
        if (u.administrator && !administrator &&
            s.count("SELECT COUNT(*) FROM usuarios WHERE administrador = 1") <= 1)
            throw AccessError(QStringLiteral("O sistema precisa de pelo menos um administrador."));
        s.run("UPDATE usuarios SET administrador = ? WHERE chave = ?",
              {administrator ? "1" : "0", keyOf(name)});
    });
}

void ControleAcesso::setRight(const QString &name, const QString &area, const QString &letter, bool granted)
{
    requireAdministrator();
    const QString l = normalLetter(letter);
    if (l.isEmpty()) throw AccessError(QStringLiteral("Direito inválido: %1.").arg(letter));
    if (area.trimmed().isEmpty()) throw AccessError(QStringLiteral("Informe a área."));
    const Store &s = store();
    s.writeTransaction([&] {
        if (!s.user(name).found)
            throw AccessError(QStringLiteral("Usuário não encontrado: %1.").arg(name.trimmed()));
        // Runs for a withdrawal as well, so the area shows up in areas() either way.
        s.ensureArea(area);
        // Both branches can be repeated: granting a right twice keeps one row, and withdrawing one
        // that is not there deletes nothing.
        if (granted)
            s.run("INSERT OR IGNORE INTO direitos (usuario, area, letra) VALUES (?, ?, ?)",
                  {keyOf(name), keyOf(area), l});
        else
            s.run("DELETE FROM direitos WHERE usuario = ? AND area = ? AND letra = ?",
                  {keyOf(name), keyOf(area), l});
    });
}

bool ControleAcesso::hasRight(const QString &name, const QString &area, const QString &letter) const
{
    const QString l = normalLetter(letter);
    if (l.isEmpty()) return false;
    const Store::User u = store().user(name);
    if (!u.found) return false;
    // Administrators hold each valid letter in any area, whatever rows direitos has for them.
    if (u.administrator) return true;
    return !store().rows("SELECT 1 FROM direitos WHERE usuario = ? AND area = ? AND letra = ?",
                         {keyOf(name), keyOf(area), l})
                .isEmpty();
}

bool ControleAcesso::isAdministrator(const QString &name) const
{
    const Store::User u = store().user(name);
    return u.found && u.administrator;
}

QStringList ControleAcesso::users() const
{
    QStringList out;
    // Sorted by the case-folded key: "ana" comes before "Bia", which an ordering by the stored
    // names would reverse.
    for (const QVariantList &r : store().rows("SELECT nome FROM usuarios ORDER BY chave"))
        out << r[0].toString();
    return out;
}

QStringList ControleAcesso::areas() const
{
    QStringList out;
    for (const QVariantList &r : store().rows("SELECT nome FROM areas ORDER BY chave"))
        out << r[0].toString();
    return out;
}

void ControleAcesso::addArea(const QString &area)
{
    requireAdministrator();
    if (area.trimmed().isEmpty()) throw AccessError(QStringLiteral("Informe a área."));
    // Adding a known area is no error and changes nothing.
    store().ensureArea(area);
}

} // namespace useraccess

/*
 * Turns engine failures into EngineError exceptions that carry a number, a Portuguese description
 * and a path. Code that already knows its number goes through raise, which words it with
 * engineMessage and throws. A failed SQLite call goes through raiseSqlite, which reads the error
 * held by the connection, lets numberForSqlite pick a number and an argument, and then words and
 * throws it the same way. Text tagged by a trigger or SQL function skips the wording step and is
 * thrown as it came. The connection keeps only its latest error, so raiseSqlite has to run before
 * another call is made on it.
 */
#include "platform/db/EngineError.h"

#include <QRegularExpression>

#include "platform/db/DbInternal.h"

namespace db
{

// The inherited what() text joins number and description in UTF-8, for instance "3050 Não foi
// possível bloquear o arquivo."; the path is left out of it and is reached through path().
EngineError::EngineError(int number, const QString &description, const QString &path)
    : std::runtime_error(QStringLiteral("%1 %2").arg(number).arg(description).toStdString()),
      m_number(number), m_description(description), m_path(path)
{
}

// SQLITE_BUSY, SQLITE_LOCKED and SQLITE_CANTOPEN end up as one of these three numbers in
// numberForSqlite. InUseExclusive is not counted, although its message also speaks of a file in
// use.
bool EngineError::isRetryable() const
{
    return m_number == err::FileInUse || m_number == err::CannotOpen || m_number == err::CannotLock;
}

namespace detail
{

// The argument fills the %1 of the chosen text: a file, table, field or function name, or SQLite's
// own message, depending on the number. Texts without a %1 ignore it.
QString engineMessage(int number, const QString &a)
{
    switch (number) {
    case err::FileNotFound:
        return QStringLiteral("Não foi possível encontrar o arquivo '%1'.").arg(a);
    case err::FileInUse:
        return QStringLiteral("Não foi possível usar '%1'; o arquivo já está em uso.").arg(a);
    case err::CannotOpen:
        return QStringLiteral("Não foi possível abrir o banco de dados '%1'. Ele pode estar danificado ou "
                              "sem permissão de acesso.")
            .arg(a);
    case err::CannotLock:
        return QStringLiteral("Não foi possível bloquear o arquivo.");
    case err::Duplicate:
        return QStringLiteral(
                   "As alterações pedidas na tabela não foram feitas porque criariam valores "
                   "duplicados no índice ou na chave primária (%1). Altere os dados que se repetem "
                   "e tente novamente.")
            .arg(a);
    case err::NullInIndex:
        return QStringLiteral("O índice '%1' não pode conter um valor nulo.").arg(a);
    case err::TextTooLong:
        return QStringLiteral("O campo '%1' é pequeno demais para aceitar a quantidade de dados que você "
                              "tentou adicionar. Tente inserir menos dados.")
            .arg(a);
    case err::ZeroLength:
        return QStringLiteral("O campo '%1' não pode ser um texto de comprimento zero.").arg(a);
    // The path stands last, between apostrophes and before the full stop: the error reporter reads it there.
    case err::NotDatabase:
        return QStringLiteral("Formato de banco de dados não reconhecido '%1'.").arg(a);
    case err::ObjectExists:
        return QStringLiteral("A tabela '%1' já existe.").arg(a);
    case err::QueryExists:
        return QStringLiteral("O objeto '%1' já existe.").arg(a);
    case err::NoSuchTable:
        return QStringLiteral("Não foi possível encontrar a tabela ou consulta de entrada '%1'. Verifique se "
                              "ela existe e se o nome está escrito corretamente.")
            .arg(a);
    case err::NoSuchField:
        return QStringLiteral("Item não encontrado nesta coleção (%1).").arg(a);
    case err::FieldExists:
        return QStringLiteral("Não é possível definir o campo '%1' mais de uma vez.").arg(a);
    case err::Syntax:
        return QStringLiteral("Erro de sintaxe na expressão de consulta '%1'.").arg(a);
    case err::SyntaxStatement:
        return QStringLiteral(
            "Instrução SQL inválida; era esperado 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT' "
            "ou 'UPDATE'.");
    case err::DataTypeMismatch:
        return QStringLiteral("Tipo de dados incompatível na expressão '%1'.").arg(a);
    case err::IndexExists:
        return QStringLiteral("A tabela já tem um índice chamado '%1'.").arg(a);
    case err::NoCurrentRecord:
        return QStringLiteral("Nenhum registro atual.");
    case err::UpdateWithoutEdit:
        return QStringLiteral("Atualizar ou CancelarAtualização sem AdicionarNovo ou Editar.");
    case err::ReadOnly:
        return QStringLiteral(
                   "Não é possível atualizar. O banco de dados '%1' ou o objeto é somente leitura.")
            .arg(a);
    case err::DiskFull:
        return QStringLiteral("Os recursos do sistema foram excedidos (%1).").arg(a);
    case err::Corrupt:
        return QStringLiteral("O banco de dados '%1' já está em uso ou não pode ser usado.").arg(a);
    // Generic has the same value, 3356, so only one of the two names can be a case label here;
    // adding the other would not compile.
    case err::InUseExclusive:
        return QStringLiteral("O banco de dados '%1' está em uso por outro usuário ou programa.").arg(a);
    // The count in the text is fixed at 1; the argument is the name that could not be resolved.
    case err::TooFewParameters:
        return QStringLiteral("Parâmetros insuficientes. Era esperado 1 (%1).").arg(a);
    case err::UndefinedFunction:
        return QStringLiteral("Função '%1' indefinida na expressão.").arg(a);
    case err::DatabaseExists:
        return QStringLiteral("O banco de dados '%1' já existe.").arg(a);
    case err::InvalidOperation:
        return QStringLiteral("Operação inválida (%1).").arg(a);
    case err::InvalidFieldType:
        return QStringLiteral("Tipo de dados de campo inválido: '%1'.").arg(a);
    case err::SyntaxCreateTable:
        return QStringLiteral("Erro de sintaxe na instrução CREATE TABLE (%1).").arg(a);
    case err::SyntaxAlterTable:
        return QStringLiteral("Erro de sintaxe na instrução ALTER TABLE (%1).").arg(a);
    case err::NoTransaction:
        return QStringLiteral("Você tentou confirmar ou desfazer uma transação sem antes iniciá-la.");
    case err::DiskOrNetwork:
        return QStringLiteral("Erro de disco ou de rede (%1).").arg(a);
    // Unexpected (3000) ends here, so the text SQLite gave stays visible to the user.
    default:
        return QStringLiteral("Erro do banco de dados: %1").arg(a);
    }
}

// Does not return. The argument goes into the message only and the path into the exception only,
// so a caller that wants the file named in the text passes it as both.
void raise(int number, const QString &argument, const QString &path)
{
    throw EngineError(number, engineMessage(number, argument), path);
}

// Looks first for a tag, then at the result code, and for the general SQLITE_ERROR at the wording
// of the message. It fills description only for a tagged message and argument only where the
// message holds something worth showing; otherwise both stay as the caller set them.
int numberForSqlite(int rc, const QString &message, bool writing, QString *argument, QString *description)
{
    // A refusal raised by our triggers or functions carries its number: "#3163#description".
    static const QRegularExpression tagged(QStringLiteral("^#(\\d{4})#(.*)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    if (auto m = tagged.match(message); m.hasMatch()) {
        *description = m.captured(2);
        // "#3464#Tipo de dados..." gives 3464 with the rest as description, whatever rc says. The
        // pattern demands exactly four digits, so the conversion to a number cannot fail.
        return m.captured(1).toInt();
    }
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and
    // 2067 & 0xff is 19, SQLITE_CONSTRAINT.
    const int primary = rc & 0xff;
    // Gives the trimmed text behind the prefix, or an empty string when the prefix is absent:
    // "UNIQUE constraint failed: T.Codigo" with "failed:" gives "T.Codigo".
    auto after = [&](const char *prefix) {
        const int at = message.indexOf(QLatin1String(prefix));
        return at < 0 ? QString() : message.mid(at + int(qstrlen(prefix))).trimmed();
    };
    switch (primary) {
    // The same busy state has two numbers: a writer is told that the lock failed, a reader that
    // the file is in use. Both are retryable.
    case SQLITE_BUSY:
        return writing ? err::CannotLock : err::FileInUse;
    case SQLITE_LOCKED:
        return err::CannotLock;
    // A damaged file is reported as an unrecognised one, so that the error reporter offers its repair.
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return err::NotDatabase;
    case SQLITE_READONLY:
        return err::ReadOnly;
    case SQLITE_FULL:
        *argument = message;
        return err::DiskFull;
    case SQLITE_NOMEM:
        *argument = message;
        return err::DiskFull;
    case SQLITE_IOERR:
        *argument = message;
        return err::DiskOrNetwork;
    case SQLITE_CANTOPEN:
        return err::CannotOpen;
    case SQLITE_MISMATCH:
        *argument = message;
        return err::DataTypeMismatch;
    case SQLITE_TOOBIG:
        *argument = message;
        return err::TextTooLong;
    // The kind of constraint shows only in the extended code, so rc must come in unmasked. With
    // the bare primary code neither test below would hold and a duplicate would be reported as
    // Unexpected.
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) {
            *argument = after("failed:");
            return err::Duplicate;
        }
        if (rc == SQLITE_CONSTRAINT_NOTNULL) {
            *argument = after("failed:");
            return err::NullInIndex;
        }
        *argument = message;
        return err::Unexpected;
    // SQLite uses this one code for many faults in a statement, so only its English message tells
    // them apart. These tests depend on that wording, and the last return catches what none of
    // them recognises.
    case SQLITE_ERROR:
        if (message.startsWith(QLatin1String("no such table:"))) {
            *argument = after("no such table:");
            return err::NoSuchTable;
        }
        // An unknown name in a statement counts as a parameter without a value, hence this number
        // and not NoSuchField.
        if (message.startsWith(QLatin1String("no such column:"))) {
            *argument = after("no such column:");
            return err::TooFewParameters;
        }
        if (message.startsWith(QLatin1String("no such function:"))) {
            *argument = after("no such function:");
            return err::UndefinedFunction;
        }
        if (message.contains(QLatin1String("wrong number of arguments to function"))) {
            *argument = after("function");
            return err::UndefinedFunction;
        }
        if (message.startsWith(QLatin1String("table ")) &&
            message.endsWith(QLatin1String("already exists"))) {
            *argument = message.mid(6, message.size() - 6 - 15).trimmed();
            return err::ObjectExists;
        }
        if (message.startsWith(QLatin1String("duplicate column name:"))) {
            *argument = after("duplicate column name:");
            return err::FieldExists;
        }
        if (message.contains(QLatin1String("syntax error")) ||
            message.contains(QLatin1String("unrecognized token")) ||
            message.contains(QLatin1String("incomplete input"))) {
            *argument = message;
            return err::Syntax;
        }
        *argument = message;
        return err::Unexpected;
    default:
        *argument = message;
        return err::Unexpected;
    }
}

// Throws in every case. The db may be null, when there is no connection to ask; the message then
// comes from rc alone.
void raiseSqlite(sqlite3 *db, int rc, const QString &path, bool writing)
{
    const QString message =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // The extended code is needed to tell the constraint kinds apart; rc stands when the
    // connection has no error recorded.
    if (db) rc = sqlite3_extended_errcode(db) ? sqlite3_extended_errcode(db) : rc;
    QString argument, description;
    const int number = numberForSqlite(rc, message, writing, &argument, &description);
    // A description means the message was tagged, and its text is final; putting it through
    // engineMessage would replace it with the general wording.
    if (!description.isEmpty()) throw EngineError(number, description, path);
    // The texts of these numbers name the database file, which SQLite's message does not supply,
    // so the path takes the place of the argument.
    switch (number) {
    case err::FileInUse:
    case err::CannotOpen:
    case err::NotDatabase:
    case err::ReadOnly:
    case err::InUseExclusive:
        argument = path;
        break;
    default:
        break;
    }
    throw EngineError(number, engineMessage(number, argument), path);
}

} // namespace detail
} // namespace db

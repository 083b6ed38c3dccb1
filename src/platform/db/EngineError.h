#pragma once

#include <QString>

#include <stdexcept>

namespace db
{

// The engine's error numbers that the system tests or reports.
namespace err
{
constexpr int FileNotFound = 3024;    // "Não foi possível encontrar o arquivo ..."
constexpr int FileInUse = 3045;       // file already in use
constexpr int CannotOpen = 3049;      // database cannot be opened
constexpr int CannotLock = 3050;      // file cannot be locked
constexpr int Duplicate = 3022;       // duplicate value in a unique index
constexpr int NullInIndex = 3058;     // Null in an index that disallows it
constexpr int TextTooLong = 3163;     // text longer than the column's width
constexpr int ZeroLength = 3315;      // empty text where it is not allowed
constexpr int NotDatabase = 3343;     // unrecognised database format
constexpr int ObjectExists = 3010;    // table or query already exists
constexpr int NoSuchTable = 3078;     // table or query not found
constexpr int NoSuchField = 3265;     // item not found in this collection
constexpr int FieldExists = 3191;     // column defined twice
constexpr int Syntax = 3075;          // syntax error in an expression
constexpr int SyntaxStatement = 3129; // unrecognised SQL statement
constexpr int DataTypeMismatch = 3464;
constexpr int IndexExists = 3375; // index already exists
constexpr int NoCurrentRecord = 3021;
constexpr int UpdateWithoutEdit = 3020;
constexpr int ReadOnly = 3027;
constexpr int DiskFull = 3035;
constexpr int Corrupt = 3196;          // file in use / cannot be used (also damaged)
constexpr int Generic = 3356;          // opened exclusively by another user
constexpr int InUseExclusive = 3356;   // the same number, by its meaning
constexpr int Unexpected = 3000;       // a failure with no number of its own
constexpr int TooFewParameters = 3061; // an unknown name in a statement, or a missing parameter value
constexpr int QueryExists = 3012;      // a saved query (or other object) of that name exists
constexpr int UndefinedFunction = 3085;
constexpr int DatabaseExists = 3204; // creating a file that exists
constexpr int InvalidOperation = 3219;
constexpr int InvalidFieldType = 3259;
constexpr int SyntaxCreateTable = 3290;
constexpr int SyntaxAlterTable = 3293;
constexpr int DiskOrNetwork = 3043;
constexpr int NoTransaction = 3034; // commit or rollback with no transaction begun
} // namespace err

// A failure of the database engine: its number, a Portuguese description and,
// when one file is concerned, that file's full path.
class EngineError : public std::runtime_error
{
  public:
    EngineError(int number, const QString &description, const QString &path = {});
    int number() const { return m_number; }
    QString description() const { return m_description; }
    QString path() const { return m_path; }
    // 3045, 3049 and 3050: the file is held by someone else, worth trying again.
    bool isRetryable() const;

  private:
    int m_number;
    QString m_description;
    QString m_path;
};

} // namespace db

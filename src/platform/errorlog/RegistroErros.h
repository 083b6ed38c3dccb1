#pragma once

#include <QString>

class QWidget;

namespace errorlog
{

// The error-log component: records an unexpected error in "erros.log" of the data folder
// (UTF-8 text blocks, appended) and asks the user whether to end the program.
class RegistroErros
{
  public:
    RegistroErros() = default;
    virtual ~RegistroErros() = default;

    // The six texts in the caller's order. Answers -1 when the user chose to end the program,
    // 0 when the program goes on.
    virtual int Registra(const QString &programa, const QString &usuario, const QString &erro,
                         const QString &pastaDados, const QString &hora, const QString &contexto);

    void setParentWidget(QWidget *parent) { m_parent = parent; }

    // The log file for a data folder; before the data folder is known, the program folder's.
    static QString logPath(const QString &pastaDados);
    // The block that Registra appends, without touching any file.
    static QString formatBlock(const QString &programa, const QString &usuario, const QString &erro,
                               const QString &pastaDados, const QString &hora, const QString &contexto);
    // Appends the block in one write to the end of the file; false when the file cannot be written.
    static bool append(const QString &path, const QString &block);

  private:
    QWidget *m_parent = nullptr;
};

} // namespace errorlog

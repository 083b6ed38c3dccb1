#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace backup
{

// The outcome of a backup or a restore, with the Portuguese text the user is shown.
struct Resultado {
    enum class Estado { Feito, Cancelado, Recusado, Falhou };
    Estado estado = Estado::Falhou;
    QString mensagem;
    bool ok() const { return estado == Estado::Feito; }
};

// The backup component: copies the data folder's files into a zip archive (the databases, any
// "*.mdb", through SQLite's online backup, so a copy is never torn) and restores such an archive.
class CopiaSeguranca
{
  public:
    // Whether a file is held open by the program; empty: the database layer's own count.
    using OpenCheck = std::function<bool(const QString &path)>;
    // Asks for the archive: save is true for a backup; answers an empty text on cancel.
    using FileChooser = std::function<QString(bool save, const QString &suggested)>;

    explicit CopiaSeguranca(OpenCheck isOpen = {});
    virtual ~CopiaSeguranca() = default;

    // The calls the system makes. sistema names the archive ("TESSAR"), usuario goes into the
    // archive's comment, opcoes is reserved (the system passes 0). Both answer 0 when done,
    // 1 when cancelled or refused, -1 on failure; each shows its own windows and messages.
    virtual int Backup(const QString &sistema, const QString &pastaDados, const QString &usuario, int opcoes);
    virtual int Restaura(const QString &sistema, const QString &pastaDados, const QString &usuario,
                         int opcoes);

    // The work under the calls, without any window.
    Resultado backupTo(const QString &pastaDados, const QString &zipPath, const QString &sistema = {},
                       const QString &usuario = {});
    Resultado restoreFrom(const QString &pastaDados, const QString &zipPath);
    // The "files are open" refusal when a database of the folder is held, else an empty text.
    QString openFilesRefusal(const QString &pastaDados) const;

    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    void setParentWidget(QWidget *parent) { m_parent = parent; }

    // Whether an archive entry's name is a plain file name that stays inside the folder.
    static bool isSafeEntryName(const QString &name);

  private:
    QString choose(bool save, const QString &suggested);
    int finish(const Resultado &r, const QString &title);

    OpenCheck m_isOpen;
    FileChooser m_chooser;
    QWidget *m_parent = nullptr;
};

} // namespace backup

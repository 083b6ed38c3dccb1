#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace backup
{

// The outcome of a backup or a restore, with the Portuguese text the user is shown.
struct Resultado {
    enum class Estado { Feito, Cancelado, Recusado, Falhou };
    Estado estado = Estado::Falhou;
    QString mensagem;
    // A restore that got as far as its swap: the folder's files may no longer be those the program
    // opened, so whatever holds one of them must let it go.
    bool pastaAlterada = false;
    bool ok() const { return estado == Estado::Feito; }
};

// What a database of an archive must hold before a restore may put it in place; the system
// hands one per file name, as the component knows no table of its own.
struct Exigencia {
    QStringList tabelas;      // tables the file must hold
    QStringList comRegistros; // those of them that must hold at least one row
    bool obrigatorio = false; // an archive without the file is refused
};
// By file name, matched without regard to case.
using Exigencias = QHash<QString, Exigencia>;

struct Restauracao;

// The backup component: copies the data folder's files into a zip archive (the databases, any
// "*.mdb", through SQLite's online backup, so a copy is never torn) and restores such an archive.
class CopiaSeguranca
{
  public:
    // Whether a file is held open by the program; empty: the database layer's own count.
    using OpenCheck = std::function<bool(const QString &path)>;
    // Asks for the archive: save is true for a backup; answers an empty text on cancel.
    using FileChooser = std::function<QString(bool save, const QString &suggested)>;

    // Called after each rename of a restore's swap (counted from 1); true stops the restore there at
    // once, as if the program had been killed, so that tests can prove the swap recoverable.
    using FaultHook = std::function<bool(int rename)>;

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
    // Whether the last Restaura replaced (or may have replaced) files of the data folder.
    bool alterouPasta() const { return m_alterouPasta; }
    // The "files are open" refusal when a database of the folder is held, else an empty text.
    QString openFilesRefusal(const QString &pastaDados) const;

    // A restore left unfinished in the folder (the program ended in the middle of its swap) is
    // rolled back to the old files, or completed when every new file is already in place.
    // To be called at start-up before anything opens the folder; nullopt when there was none,
    // else what was done: Feito (the folder holds one whole set of files) or Falhou.
    static std::optional<Resultado> retomaRestauracao(const QString &pastaDados);
    // The journal a restore keeps in the data folder while it swaps the files, and the lock it holds
    // there while it runs.
    static QString journalName();
    static QString lockName();

    void setExigencias(Exigencias exigencias) { m_exigencias = std::move(exigencias); }
    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    void setFaultHook(FaultHook hook) { m_fault = std::move(hook); }
    void setParentWidget(QWidget *parent) { m_parent = parent; }

    // Whether an archive entry's name is a plain file name that stays inside the folder.
    static bool isSafeEntryName(const QString &name);

  private:
    friend struct Restauracao;
    QString choose(bool save, const QString &suggested);
    int finish(const Resultado &r, const QString &title);

    bool isDatabase(const QString &name) const;
    const Exigencia *exigencia(const QString &name) const;
    QString checkDatabase(const QString &path, const QString &name) const;

    OpenCheck m_isOpen;
    Exigencias m_exigencias;
    FileChooser m_chooser;
    FaultHook m_fault;
    QWidget *m_parent = nullptr;
    bool m_alterouPasta = false;
};

} // namespace backup

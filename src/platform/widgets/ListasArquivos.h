#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QStringList>

namespace ui
{

// The drive list of a file dialog. On this system the "drives" are the root folder and the
// mounted media (under /media, /mnt, /run/media) and /home when it is a mount of its own.
class ListaUnidades : public QComboBox
{
    Q_OBJECT
  public:
    explicit ListaUnidades(QWidget *parent = nullptr);
    // The drives, as listed (tests give their own).
    void setUnidades(const QStringList &raizes);
    QString unidade() const; // the chosen drive's root folder
    // The drive that holds the folder: the longest root that contains it.
    int indiceDe(const QString &pasta) const;
    static QStringList unidadesDoSistema();
};

// The folder list: the folders from the root down to the current one, each a step further in,
// then the current folder's subfolders. Activating an entry (double click, or Enter) makes it
// the current folder; setPath() does the same and announces it.
class ListaPastas : public QListWidget
{
    Q_OBJECT
  public:
    explicit ListaPastas(QWidget *parent = nullptr);
    QString path() const { return m_path; }
    // False, with nothing changed, when the folder cannot be read.
    bool setPath(const QString &pasta);

  signals:
    void pathChanged(const QString &pasta);

  private:
    QString m_path;
};

// The file list: the files of a folder that match the patterns, sorted by name, none selected.
// A selection made by the user or by setCurrentRow() announces itself by clicked(); a double
// click by doubleClicked().
class ListaArquivos : public QListWidget
{
    Q_OBJECT
  public:
    explicit ListaArquivos(QWidget *parent = nullptr);
    void setPatterns(const QStringList &padroes);
    QString path() const { return m_path; }
    void setPath(const QString &pasta);
    QString fileName() const; // the selected file's name; empty without a selection
    // Selects the entry of that name, as the user's click would; false when the list lacks it.
    bool selectFile(const QString &nome);

  signals:
    void fileClicked();
    void fileDoubleClicked();

  private:
    QString m_path;
    QStringList m_padroes;
};

} // namespace ui

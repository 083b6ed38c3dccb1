#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace utilities
{

// The utilities component: reorganisation of the databases of the data folder, change of the
// system date, and the support and about-the-maker windows.
class Utilitarios
{
  public:
    // Whether a file is held open by the program; empty: the database layer's own count.
    using OpenCheck = std::function<bool(const QString &path)>;
    struct RunResult {
        bool started = false;
        int exitCode = -1;
        QString output; // what the tool wrote, standard error first
    };
    // Runs a program with an argument list (never through a shell) and waits for it to end.
    using Runner = std::function<RunResult(const QString &program, const QStringList &arguments)>;

    explicit Utilitarios(OpenCheck isOpen = {}, Runner runner = {});
    virtual ~Utilitarios() = default;

    // The calls the system makes, in the order of the component's interface.
    virtual void ReorganizaBanco(const QString &pastaDados);
    virtual void AlteraDataSistema();
    virtual void ComoObterSuporte();
    virtual void SobreEmpresa();

    // The date change under the window: sets the system date to date, keeping the time of
    // day; a refusal is shown in Portuguese. True when the system's tool accepted it.
    bool alteraData(const QDate &date);
    // The system tool's arguments for a date and a time of day.
    static QStringList dateArguments(const QDate &date, const QTime &time);

    void setParentWidget(QWidget *parent) { m_parent = parent; }

    static QString supportText();
    static QString aboutText();

  private:
    void showText(const QString &title, const QString &text);

    OpenCheck m_isOpen;
    Runner m_runner;
    QWidget *m_parent = nullptr;
};

} // namespace utilities

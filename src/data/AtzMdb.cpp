#include "data/AtzMdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

#include <exception>
#include <optional>

#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/os/Os.h"
#include "shell/services/Tessar.h"
#include "data/CopiaSegura.h"

namespace AtzMdb
{

namespace
{

const QString CRLF = QStringLiteral("\r\n");
const QString Tracos = QString(80, QLatin1Char('-'));

std::function<void(const QString &)> &observador()
{
    static std::function<void(const QString &)> o;
    return o;
}

// Trim of blanks only, as the routines' name matching asks: tabs and other spaces count.
QString semBrancos(const QString &s)
{
    qsizetype ini = 0, fim = s.size();
    while (ini < fim && s.at(ini) == QLatin1Char(' '))
        ++ini;
    while (fim > ini && s.at(fim - 1) == QLatin1Char(' '))
        --fim;
    return s.mid(ini, fim - ini);
}

bool brancoOuVazio(const QString &s)
{
    return semBrancos(s).isEmpty();
}

bool mesmoNome(const QString &a, const QString &b)
{
    return semBrancos(a).toLower() == semBrancos(b).toLower();
}

// Trailing blanks, CR and LF removed.
QString semFinalDeLinha(QString s)
{
    while (!s.isEmpty() &&
           (s.endsWith(QLatin1Char(' ')) || s.endsWith(QLatin1Char('\r')) || s.endsWith(QLatin1Char('\n'))))
        s.chop(1);
    return s;
}

// Lets the window repaint at most once per screen frame: the upgrade has over two hundred
// steps, and repainting each one cost more than the steps themselves.
void atualizaTela()
{
    constexpr qint64 QuadroMs = 16;
    static QElapsedTimer desdeUltima;
    if (desdeUltima.isValid() && desdeUltima.elapsed() < QuadroMs) return;
    QCoreApplication::processEvents();
    desdeUltima.start();
}

void mostra(const QString &legenda)
{
    if (!MostraProgresso) return;
    if (LabelProgresso) {
        LabelProgresso->setText(legenda);
        if (observador()) observador()(legenda);
    }
    atualizaTela();
}

// The existing file at the path, its file name matched without regard to case.
std::optional<QString> localiza(const QString &caminho)
{
    const QFileInfo info(caminho);
    if (info.isFile()) return caminho;
    if (info.fileName().isEmpty()) return std::nullopt;
    return os::findFileNoCase(info.path(), info.fileName());
}

QString resolvido(const QString &caminho)
{
    return localiza(caminho).value_or(caminho);
}

// The engine's files carry no password, and every caller passes an empty one: the
// password arguments are accepted and have nothing to unlock.
db::Database abre(const QString &caminho)
{
    return db::Database::open(resolvido(caminho));
}

// One routine's call: its own handle on the file and the last failure of its steps.
class Chamada
{
  public:
    explicit Chamada(const QString &caminho)
    {
        try {
            m_db = abre(caminho);
        } catch (...) {
            m_erroAbertura = std::current_exception();
            registra(m_erroAbertura);
        }
    }

    // The open handle; on a file that could not be opened every use fails as the opening did.
    db::Database &db()
    {
        if (m_erroAbertura) std::rethrow_exception(m_erroAbertura);
        return m_db;
    }

    // Runs one step; a failure is remembered and the step skipped.
    template <class F> bool passo(F &&f)
    {
        try {
            f();
            return true;
        } catch (...) {
            registra(std::current_exception());
            return false;
        }
    }

    void fim()
    {
        m_db.close();
        LogErro(m_numero, m_descricao);
    }

  private:
    void registra(std::exception_ptr e)
    {
        try {
            std::rethrow_exception(e);
        } catch (const db::EngineError &erro) {
            m_numero = erro.number();
            m_descricao = erro.description();
        } catch (const std::exception &erro) {
            m_numero = 0;
            m_descricao = QString::fromLocal8Bit(erro.what());
        } catch (...) {
            m_numero = 0;
            m_descricao = QStringLiteral("Erro desconhecido.");
        }
    }

    db::Database m_db;
    std::exception_ptr m_erroAbertura;
    int m_numero = 0;
    QString m_descricao;
};

bool contemTabela(const QList<db::TableInfo> &tabelas, const QString &nome)
{
    for (const db::TableInfo &t : tabelas)
        if (mesmoNome(t.name, nome)) return true;
    return false;
}

bool contemCampo(const QList<db::FieldInfo> &campos, const QString &nome)
{
    for (const db::FieldInfo &c : campos)
        if (mesmoNome(c.name, nome)) return true;
    return false;
}

qint64 atributos(db::Database &d, const QString &tabela)
{
    for (const db::TableInfo &t : d.tables())
        if (mesmoNome(t.name, tabela)) return t.attributes;
    throw db::EngineError(db::err::NoSuchField, QStringLiteral("Item não encontrado nesta coleção."));
}

// The pending block of "err.log": a block without its closing line.
QString g_textoLog;

QStringList linhas(const QString &texto)
{
    if (texto.isEmpty()) return {};
    static const QRegularExpression fimDeLinha(QStringLiteral("\r\n|\r|\n"));
    QStringList l = texto.split(fimDeLinha);
    if (l.last().isEmpty()) // the terminator of the last line starts no further line
        l.removeLast();
    return l;
}

// Writes the pending block into "err.log" after the former content with its blank lines
// removed, through a temporary file renamed over the old one: no moment lacks the log.
void GravaErrLog()
{
    // Before start-up has set the data folder there is no folder to write to: the block stays pending.
    if (Tessar::PastaDados.isEmpty()) return;
    const QString caminho = os::pathNoCase(Tessar::PastaDados, QStringLiteral("err.log"));
    QString anterior;
    if (QFileInfo::exists(caminho)) {
        const std::optional<QString> conteudo = os::readWin1252File(caminho);
        if (!conteudo) return;
        for (const QString &linha : linhas(*conteudo)) {
            if (anterior.isEmpty()) {
                anterior = linha;
            } else {
                anterior = semFinalDeLinha(anterior);
                anterior += CRLF + linha;
            }
        }
    }
    const QString bloco = semFinalDeLinha(g_textoLog);
    if (!os::writeWin1252File(caminho, anterior + CRLF + bloco + CRLF + Tracos + CRLF)) return;
    g_textoLog.clear();
}

std::optional<QDate> comoData(const QString &texto)
{
    for (const char *formato : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(texto, QLatin1String(formato));
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

} // namespace

void setObservadorProgresso(std::function<void(const QString &)> o)
{
    observador() = std::move(o);
}

void CriaTabela(const QString &caminho, const QString &tabela, const QString &definicoes,
                const QString &senha)
{
    const QString t = tabela.toUpper();
    const QString defs = definicoes.toUpper();
    mostra(QStringLiteral("Atualizando ") + t);
    if (!localiza(caminho) || brancoOuVazio(t) || brancoOuVazio(defs)) return;
    Chamada c(caminho);
    bool existe = true; // a failed search counts as found
    c.passo([&] { existe = contemTabela(c.db().tables(), t); });
    if (!existe)
        c.passo([&] {
            c.db().execute(QStringLiteral("CREATE TABLE ") + t + QStringLiteral(" (") + defs +
                           QStringLiteral(") ;"));
        });
    c.fim();
}

void CriaCampo(const QString &caminho, const QString &tabela, const QString &campo, const QString &tipo,
               const QString &senha, bool *aceitaVazio)
{
    const QString t = tabela.toUpper();
    const QString c = campo.toUpper();
    const QString ty = tipo.toUpper();
    if (aceitaVazio) *aceitaVazio = false;
    mostra(QStringLiteral("Atualizando ") + t);
    Chamada ch(caminho);
    bool existe = true; // a missing table makes the search fail, which counts as found
    ch.passo([&] {
        const QList<db::FieldInfo> campos = ch.db().fields(t);
        existe = false;
        for (const db::FieldInfo &f : campos)
            if (mesmoNome(f.name, c)) {
                existe = true;
                if (aceitaVazio) *aceitaVazio = f.isText() && f.allowZeroLength;
                break;
            }
    });
    const bool vinculada = TabelaImportada(caminho, t);
    if (!existe && !vinculada) {
        const QString tipoLimpo = ty.trimmed();
        if (tipoLimpo == QLatin1String("BINARY") || tipoLimpo == QLatin1String("LONG BINARY")) {
            ch.passo([&] { ch.db().addLongBinaryField(t, c); });
        } else {
            const QString coluna =
                c.startsWith(QLatin1Char('[')) ? c : QLatin1Char('[') + c + QLatin1Char(']');
            ch.passo([&] {
                ch.db().execute(QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" ADD COLUMN ") + coluna +
                                QLatin1Char(' ') + ty + QLatin1Char(';'));
            });
        }
    }
    ch.fim();
}

void CriaChavePrimaria(const QString &caminho, const QString &tabela, const QString &campo,
                       const QString &indice, bool unico, const QString &senha)
{
    const QString t = tabela.toUpper();
    const QString c = campo.toUpper();
    const QString i = indice.toUpper();
    mostra(QStringLiteral("Atualizando ") + t);
    Chamada ch(caminho);
    bool temTabela = true; // a failed table or column search goes on to the next search
    ch.passo([&] { temTabela = contemTabela(ch.db().tables(), t); });
    if (temTabela) {
        bool temColuna = true;
        ch.passo([&] { temColuna = contemCampo(ch.db().fields(t), c); });
        if (temColuna) {
            bool temIndice = true; // a failed index search counts as an existing index
            ch.passo([&] {
                temIndice = false;
                for (const db::IndexInfo &x : ch.db().indexes(t))
                    if (mesmoNome(x.name, i)) temIndice = true;
            });
            const bool vinculada = TabelaImportada(caminho, t);
            if (!temIndice && !vinculada) {
                const QString sql =
                    (unico ? QStringLiteral("CREATE UNIQUE INDEX ") : QStringLiteral("CREATE INDEX ")) + i +
                    QStringLiteral(" ON ") + t + QStringLiteral(" (") + c +
                    QStringLiteral(") WITH DISALLOW NULL;");
                ch.passo([&] { ch.db().execute(sql); });
            }
        }
    }
    ch.fim();
}

namespace
{

// The saved query's stored text when it exists (nullopt inside: it exists but cannot be
// read); a failed search counts as found.
struct Busca {
    bool achou = true;
    std::optional<QString> texto;
};

Busca procuraConsulta(Chamada &ch, const QString &nome)
{
    Busca b;
    ch.passo([&] {
        b.achou = false;
        for (const db::QueryInfo &q : ch.db().queries())
            if (mesmoNome(q.name, nome)) {
                b.achou = true;
                b.texto = q.sql;
                return;
            }
    });
    return b;
}

// Blanks after the final ";" do not hide it: a text that differs only in surrounding blanks
// must compare equal to the stored one.
QString comPontoEVirgula(const QString &sql)
{
    QString fim = sql;
    while (fim.endsWith(QLatin1Char(' ')))
        fim.chop(1);
    return fim.endsWith(QLatin1Char(';')) ? sql : sql + QLatin1Char(';');
}

} // namespace

void CriaSQL(const QString &caminho, const QString &consulta, const QString &sql, const QString &senha)
{
    const QString n = consulta.toUpper();
    mostra(QStringLiteral("Atualizando ") + n);
    Chamada ch(caminho);
    const QString texto = comPontoEVirgula(sql.toUpper());
    if (!procuraConsulta(ch, n).achou) ch.passo([&] { ch.db().createQuery(n, texto); });
    ch.fim();
}

void AlteraSQL(const QString &caminho, const QString &consulta, const QString &sql, const QString &senha)
{
    const QString n = consulta.toUpper();
    mostra(QStringLiteral("Atualizando ") + n);
    Chamada ch(caminho);
    const QString texto = comPontoEVirgula(sql.toUpper());
    const Busca b = procuraConsulta(ch, n);
    if (!b.achou) {
        ch.passo([&] { ch.db().createQuery(n, texto); });
    } else if (!b.texto || semBrancos(b.texto->toLower()) != semBrancos(texto.toLower())) {
        // One transaction: when the new text is refused the old query stays.
        ch.passo([&] { ch.db().replaceQuery(n, texto); });
    }
    ch.fim();
}

bool ExisteTabela(const QString &caminho, const QString &tabela, const QString &senha)
{
    int tentativas = 0;
    mostra(QStringLiteral("Verificando ") + tabela);
    bool resultado = false;
    db::Database d;
    enum class Etapa { Abre, Procura } etapa = Etapa::Abre;
    for (;;) {
        try {
            if (etapa == Etapa::Abre) {
                d = abre(caminho);
                etapa = Etapa::Procura;
            }
            for (const db::TableInfo &t : d.tables())
                if (mesmoNome(t.name, tabela)) {
                    resultado = true;
                    break;
                }
            d.close();
            return resultado;
        } catch (const db::EngineError &e) {
            // The count holds for the whole call: 11 retries, then the twelfth failure is logged.
            if (e.isRetryable() && tentativas <= 10) {
                os::wait(0.5);
                ++tentativas;
                continue;
            }
            d.close();
            LogErro(e.number(), e.description());
            return resultado;
        } catch (const std::exception &e) {
            d.close();
            LogErro(0, QString::fromLocal8Bit(e.what()));
            return resultado;
        }
    }
}

bool TabelaImportada(const QString &caminho, const QString &tabela, const QString &senha)
{
    const QString t = tabela.toUpper();
    bool resultado = false;
    mostra(QStringLiteral("Verificando ") + t);
    Chamada ch(caminho);
    if (ExisteTabela(caminho, t, brancoOuVazio(senha) ? QString() : senha)) {
        // Whole-word equality, not bit tests: 0x10000 linked for exclusive use, 0x40000000 linked.
        // A word that cannot be read also counts as linked.
        if (!ch.passo([&] {
                const qint64 w = atributos(ch.db(), t);
                resultado = (w == 0x10000 || w == 0x40000000);
            }))
            resultado = true;
    }
    ch.fim();
    return resultado;
}

void TudoMaiusculo(const QString &caminho, const QString &senha)
{
    mostra(QStringLiteral("Conferindo e atualizando ") + caminho);
    if (caminho.size() < 3) return;
    const QString base = caminho.left(caminho.size() - 3);
    // The engine's lock file beside the database: someone has it open.
    if (localiza(base + QStringLiteral("LDB"))) return;
    if (!caminho.endsWith(QLatin1String("MDB"), Qt::CaseInsensitive)) return;
    const std::optional<QString> arquivo = localiza(caminho);
    if (!arquivo) return;
    const QString arq = *arquivo;
    const QString baseArq = arq.left(arq.size() - 3);
    if (const std::optional<QString> sobra = localiza(baseArq + QStringLiteral("LBK"))) QFile::remove(*sobra);
    // A file in use by anyone, or a copy that does not check out, stops the routine here with
    // the database untouched.
    if (!copiaIdaEVolta(arq, baseArq + QStringLiteral("LBK"))) return;

    // Upper-casing is a courtesy to old files, never a condition of the upgrade: a name that cannot be
    // changed (taken already, refused by the engine) stays as it is and the next one is tried.
    const auto seDer = [](const auto &passo) {
        try {
            passo();
        } catch (const std::exception &) {
        }
    };
    seDer([&] {
        db::Database d = db::Database::open(arq);
        QList<db::TableInfo> tabelas;
        seDer([&] { tabelas = d.tables(); });
        for (const db::TableInfo &t : tabelas) {
            if (t.name.left(4).toUpper() == QLatin1String("MSYS") || t.system) continue;
            QString nome = t.name;
            const QString novo = t.name.toUpper();
            seDer([&] {
                if (novo != nome) {
                    d.renameTable(nome, novo);
                    nome = novo;
                }
            });
            QList<db::FieldInfo> campos;
            seDer([&] { campos = d.fields(nome); });
            for (const db::FieldInfo &c : campos) {
                atualizaTela();
                seDer([&] {
                    if (c.name != c.name.toUpper()) d.renameField(nome, c.name, c.name.toUpper());
                });
            }
        }
        QList<db::QueryInfo> consultas;
        seDer([&] { consultas = d.queries(); });
        for (const db::QueryInfo &q : consultas) {
            QString nome = q.name;
            seDer([&] {
                if (nome != nome.toUpper()) {
                    d.renameQuery(nome, nome.toUpper());
                    nome = nome.toUpper();
                }
            });
            seDer([&] {
                if (q.sql != q.sql.toUpper()) d.replaceQuery(nome, q.sql.toUpper());
            });
        }
        d.close();
    });
}

bool AtualizouMDBHoje()
{
    const std::optional<QString> caminho =
        os::findFileNoCase(os::programFolder(), QStringLiteral("atualiza.log"));
    if (!caminho) return false;
    const std::optional<QString> conteudo = os::readWin1252File(*caminho);
    if (!conteudo) {
        LogErro(75, QStringLiteral("Erro de acesso ao caminho/arquivo"));
        return false;
    }
    const QStringList l = linhas(*conteudo);
    const QString ultima = l.isEmpty() ? QString() : semBrancos(l.last());
    // Compared with the run date, which makes the test a once-a-day guard.
    const std::optional<QDate> data = comoData(ultima);
    return data && *data == os::today();
}

void LogErro(int numero, const QString &descricao)
{
    if (numero == 0 && descricao.isEmpty()) return;
    const QDateTime agora = os::now();
    if (brancoOuVazio(g_textoLog))
        g_textoLog = Tracos + CRLF + QStringLiteral("Atualização automática - ") +
                     agora.toString(QStringLiteral("dd/MM/yyyy")) + CRLF;
    g_textoLog += agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" - ") +
                  QString::number(numero) + QStringLiteral(" - ") + descricao + CRLF;
    GravaErrLog();
}

} // namespace AtzMdb

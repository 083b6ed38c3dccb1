/*
 * Holds the client record's rules apart from any window: checking the entries, turning them into
 * column values and back, saving, deleting and numbering. To save, the entries go through
 * VerificaCliente, then Colunas, then GravaCliente; to load, CaixasDaLinha turns a row into
 * entries again. Codes are eight-digit, zero-padded texts, which lets the database find the
 * highest one by plain text order. ProximoCodigo and FormataCodigo depend on that width.
 */
#include "clients/Clientes.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

#include "platform/db/Currency.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/db/Recordset.h"
#include "shell/services/Documentos.h"
#include "shell/services/Rotinas.h"

namespace clientes
{

namespace
{

// The largest number that eight digits can hold; one more would break the fixed width of the
// codes.
constexpr int MaiorCodigo = 99999999;

// A masked box's text as stored: the untyped positions dropped from its end, blanks inside.
QString textoMascarado(const QString &texto)
{
    // "123.4__.___-__" becomes "123.4  .   -": the inner gaps stay as blanks, so each digit typed
    // keeps its position.
    QString t = texto;
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    return t.trimmed();
}

// An invalid QVariant stands for a database NULL, so an empty entry is stored as no value instead
// of an empty text.
QVariant textoOuNulo(const QString &texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

QString texto(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// An untouched "___.___.___-__" still leaves ".   .   -" after trimming, so testing for an empty
// text is not enough; the box is empty only when no letter or digit remains.
bool mascaraVazia(const QString &texto)
{
    return textoMascarado(texto).remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z]"))).isEmpty();
}

// The highest code among texts of eight digits; Val of anything else would make a code from a
// stray text, so only such codes count.
bool oitoDigitos(const QString &t)
{
    // Compared with '0' to '9' directly, since QChar::isDigit would also accept the digits of
    // other scripts.
    if (t.size() != 8) return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// The highest eight-digit code of a column. The plain maximum (one step down the code index, one
// pass over the cheques) is that code unless a stray text sorts above the codes; only then are the
// eight-digit texts picked out.
int maiorCodigo(db::Database &banco, const char *tabela, const char *coluna)
{
    // Table and column names cannot be bound as parameters, so they go into the text; the callers
    // here pass literals. Among texts of equal width the text maximum is also the numeric one:
    // "00001000" sorts above "00000123".
    const QString maximo = texto(banco.scalar(
        QStringLiteral("SELECT MAX(%2) FROM %1").arg(QLatin1String(tabela), QLatin1String(coluna))));
    // An empty table has no maximum, and 0 makes the numbering start at 1.
    if (maximo.isEmpty()) return 0;
    if (oitoDigitos(maximo)) return maximo.toInt();
    // With "00000041" and "X1" in the column the plain maximum is "X1"; the pattern leaves
    // "00000041", and the result is 41.
    const QString filtrado = texto(banco.scalar(
        QStringLiteral("SELECT MAX(%2) FROM %1 WHERE %2 GLOB '[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]'")
            .arg(QLatin1String(tabela), QLatin1String(coluna))));
    return oitoDigitos(filtrado) ? filtrado.toInt() : 0;
}

} // namespace

QString PerguntaExclusao(const QString &codigo, const QString &nome)
{
    return QStringLiteral("Confirma a exclusão de ") + codigo + QStringLiteral(" - ") + nome +
           QStringLiteral(" ?\r\rOs cheques deste cliente permanecem no arquivo de cheques.");
}

// An empty type has no captions to show. Any other text than exactly "J" gets the CPF set, a
// lower-case "j" included, so the type should have passed through TipoAoSair first.
std::optional<Rotulos> RotulosDoTipo(const QString &tipo)
{
    if (tipo.isEmpty()) return std::nullopt;
    if (tipo == QLatin1String("J"))
        return Rotulos{QStringLiteral("##.###.###/####-##"), QStringLiteral("&CNPJ"),
                       QStringLiteral("&Inscrição Estadual"), QStringLiteral("&Fundação"),
                       QStringLiteral("&Razão Social"), true};
    return Rotulos{QStringLiteral("###.###.###-##"), QStringLiteral("&CPF"),
                   QStringLiteral("&Carteira de Identidade"), QStringLiteral("&Nascimento"),
                   QStringLiteral("&Nome"), false};
}

QString TipoAoSair(const QString &tipo)
{
    // Only the first letter counts: "jurídica" becomes "J".
    return tipo.isEmpty() ? tipo : tipo.left(1).toUpper();
}

QString Legenda(const QString &codigo, const QString &nome)
{
    if (nome.isEmpty()) return Titulo;
    return Titulo + QStringLiteral(" - ") + codigo + QStringLiteral(" - ") + nome;
}

// Checks the entries in a fixed order and stops at the first refusal, returning its message and
// the field that should get the focus. aprovada is set only after the last check.
Verificacao VerificaCliente(const Caixas &c)
{
    Verificacao v;
    auto recusa = [&](const QString &mensagem, Campo foco) {
        v.mensagem = mensagem;
        v.foco = foco;
        return v;
    };
    if (c.tipo.isEmpty()) return recusa(MsgTipo, Campo::cboTipo);
    // Stored in the result before it is judged, so later checks and the caller work with the
    // normalised letter.
    v.tipo = TipoAoSair(c.tipo);
    if (v.tipo != QLatin1String("J") && v.tipo != QLatin1String("F")) return recusa(MsgTipo, Campo::cboTipo);
    if (c.nome.trimmed().isEmpty()) return recusa(MsgNome, Campo::txtNome);
    // The digits are checked again here: a number typed and never left by the focus is not stored.
    if (!mascaraVazia(c.cpf) && !Tessar::DocumentoValido(textoMascarado(c.cpf), c.cnpj))
        return recusa(c.cnpj ? MsgCnpjInvalido : MsgCpfInvalido, Campo::txtCNPJ);
    // The birth or foundation date may be left out; only a date that was begun has to be valid.
    if (!mascaraVazia(c.nascimento) && !Tessar::ConverteData(c.nascimento))
        return recusa(MsgDataInvalida, Campo::txtNascimento);
    // A blank limit is allowed and becomes NULL in Colunas; a text that is no amount is refused
    // here, because Colunas would drop it without a word.
    if (!c.limite.trimmed().isEmpty() && !db::Currency::fromText(c.limite))
        return recusa(QStringLiteral("O limite de crédito informado é inválido !"), Campo::txtValorFace);
    v.aprovada = true;
    return v;
}

// Expects entries that VerificaCliente has approved. It reports nothing itself: an unreadable date
// would become an empty QDate and an unreadable limit a NULL.
QList<QPair<QString, QVariant>> Colunas(const Caixas &c)
{
    QList<QPair<QString, QVariant>> r;
    auto mascarado = [](const QString &t) { return mascaraVazia(t) ? QString() : textoMascarado(t); };
    const QVariant nascimento = mascaraVazia(c.nascimento)
                                    ? QVariant()
                                    : QVariant(Tessar::ConverteData(c.nascimento).value_or(QDate()));
    QVariant limite;
    if (!c.limite.trimmed().isEmpty())
        if (const auto l = db::Currency::fromText(c.limite)) limite = QVariant::fromValue(l->toDouble());
    // GravaCliente builds its SQL from these names and binds the values in the same order. The
    // contact's numbers, INTERNET and FOTO become NULL when empty; the other texts are passed on
    // as they are. A column added here needs its counterpart in CaixasDaLinha.
    r << qMakePair(QStringLiteral("CODIGO"), QVariant(c.codigo))
      << qMakePair(QStringLiteral("TIPO"), QVariant(TipoAoSair(c.tipo)))
      << qMakePair(QStringLiteral("NOME"), QVariant(c.nome))
      << qMakePair(QStringLiteral("CPF"), QVariant(mascarado(c.cpf)))
      << qMakePair(QStringLiteral("RG"), QVariant(c.rg))
      << qMakePair(QStringLiteral("NASCIMENTO"), nascimento)
      << qMakePair(QStringLiteral("ENDERECO"), QVariant(c.endereco))
      << qMakePair(QStringLiteral("NUMERO"), QVariant(c.numero))
      << qMakePair(QStringLiteral("COMPLEMENTO"), QVariant(c.complemento))
      << qMakePair(QStringLiteral("BAIRRO"), QVariant(c.bairro))
      << qMakePair(QStringLiteral("LIMITE"), limite)
      << qMakePair(QStringLiteral("CIDADE"), QVariant(c.cidade))
      << qMakePair(QStringLiteral("CEP"), QVariant(mascarado(c.cep)))
      << qMakePair(QStringLiteral("ESTADO"), QVariant(c.estado))
      << qMakePair(QStringLiteral("TELEFONE"), QVariant(mascarado(c.telefone)))
      << qMakePair(QStringLiteral("COMERCIAL"), QVariant(mascarado(c.comercial)))
      << qMakePair(QStringLiteral("CELULAR"), QVariant(mascarado(c.celular)))
      << qMakePair(QStringLiteral("FAX"), QVariant(mascarado(c.fax)))
      << qMakePair(QStringLiteral("CONTATO"), QVariant(c.contato))
      << qMakePair(QStringLiteral("C_TELEFONE"), textoOuNulo(mascarado(c.cTelefone)))
      << qMakePair(QStringLiteral("C_FAX"), textoOuNulo(mascarado(c.cFax)))
      << qMakePair(QStringLiteral("C_CELULAR"), textoOuNulo(mascarado(c.cCelular)))
      << qMakePair(QStringLiteral("INTERNET"), textoOuNulo(c.internet))
      << qMakePair(QStringLiteral("ANOTACOES"), QVariant(c.anotacoes))
      << qMakePair(QStringLiteral("FOTO"), textoOuNulo(c.foto));
    return r;
}

// The reverse of Colunas. The row is reached through a function from column name to value, so it
// does not matter what kind of object holds it.
Caixas CaixasDaLinha(const std::function<QVariant(const QString &)> &valor)
{
    Caixas c;
    c.codigo = texto(valor(QStringLiteral("CODIGO")));
    c.tipo = texto(valor(QStringLiteral("TIPO")));
    c.nome = texto(valor(QStringLiteral("NOME")));
    c.cpf = texto(valor(QStringLiteral("CPF")));
    c.rg = texto(valor(QStringLiteral("RG")));
    const QVariant nascimento = valor(QStringLiteral("NASCIMENTO"));
    // A NULL date leaves the entry empty, which VerificaCliente accepts as no date.
    if (nascimento.isValid() && !nascimento.isNull())
        c.nascimento = nascimento.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    c.endereco = texto(valor(QStringLiteral("ENDERECO")));
    c.numero = texto(valor(QStringLiteral("NUMERO")));
    c.complemento = texto(valor(QStringLiteral("COMPLEMENTO")));
    c.bairro = texto(valor(QStringLiteral("BAIRRO")));
    c.limite = TextoLimite(valor(QStringLiteral("LIMITE")));
    c.cidade = texto(valor(QStringLiteral("CIDADE")));
    c.cep = texto(valor(QStringLiteral("CEP")));
    c.estado = texto(valor(QStringLiteral("ESTADO")));
    c.telefone = texto(valor(QStringLiteral("TELEFONE")));
    c.comercial = texto(valor(QStringLiteral("COMERCIAL")));
    c.celular = texto(valor(QStringLiteral("CELULAR")));
    c.fax = texto(valor(QStringLiteral("FAX")));
    c.contato = texto(valor(QStringLiteral("CONTATO")));
    c.cTelefone = texto(valor(QStringLiteral("C_TELEFONE")));
    c.cFax = texto(valor(QStringLiteral("C_FAX")));
    c.cCelular = texto(valor(QStringLiteral("C_CELULAR")));
    c.internet = texto(valor(QStringLiteral("INTERNET")));
    c.anotacoes = texto(valor(QStringLiteral("ANOTACOES")));
    c.foto = texto(valor(QStringLiteral("FOTO")));
    // Not a column of its own: it follows from the type and decides whether the number is checked
    // as a CNPJ or a CPF.
    c.cnpj = c.tipo == QLatin1String("J");
    return c;
}

// Inserts when codigoAlterado is unset, otherwise updates the row that has that code. CODIGO is
// among the columns too, so the row is found by the old code even if the new values change it.
// Only the values are bound; the names go straight into the SQL and must come from the program.
void GravaCliente(db::Database &banco, const QList<QPair<QString, QVariant>> &colunas,
                  const std::optional<QString> &codigoAlterado)
{
    QStringList nomes, marcas;
    QVariantList valores;
    for (const auto &[nome, valor] : colunas) {
        nomes << nome;
        marcas << QStringLiteral("?");
        valores << valor;
    }
    if (!codigoAlterado) {
        banco.execute(QStringLiteral("INSERT INTO CLIENTES (") + nomes.join(QStringLiteral(", ")) +
                          QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QStringLiteral(")"),
                      valores);
        return;
    }
    // Added last because the WHERE placeholder is the last one in the statement.
    valores << *codigoAlterado;
    // For CODIGO and TIPO the join gives "CODIGO = ?, TIPO", and the text after it supplies the
    // final " = ?" before WHERE.
    const int alterados = banco.execute(QStringLiteral("UPDATE CLIENTES SET ") +
                                            nomes.join(QStringLiteral(" = ?, ")) +
                                            QStringLiteral(" = ? WHERE CODIGO = ?"),
                                        valores);
    // No row changed means the client was deleted in the meantime; the exception keeps the lost
    // save from passing for a success.
    if (alterados == 0) throw db::EngineError(db::err::RecordDeleted, QStringLiteral("O registro foi excluído."));
}

void ExcluiCliente(db::Database &banco, const QString &codigo)
{
    // Cheques are left alone and may still name this code, which is why ProximoCodigo looks at
    // them as well.
    banco.execute(QStringLiteral("DELETE FROM CLIENTES WHERE CODIGO = ?"), {codigo});
}

QString TextoLimite(const QVariant &limite)
{
    // A missing or unconvertible limit is shown as zero.
    const db::Currency valor = db::Currency::fromVariant(limite).value_or(db::Currency{});
    return QStringLiteral("R$ ") + valor.format();
}

std::optional<int> ProximoCodigo(db::Database &banco)
{
    // Cheques can carry codes of deleted clients, and reusing one would tie old cheques to a new
    // client. With 41 as the highest client and 57 as the highest in the cheques, the next code is
    // 58.
    const int maior =
        std::max(maiorCodigo(banco, "CLIENTES", "CODIGO"), maiorCodigo(banco, "CHEQUES_RECEBIDOS", "RESPONSAVEL"));
    // No value is returned once the eight digits are used up; the caller has to handle that case.
    if (maior >= MaiorCodigo) return std::nullopt;
    return maior + 1;
}

QString FormataCodigo(int codigo)
{
    // 42 becomes "00000042". A longer number would not be cut, so the limit in ProximoCodigo is
    // what keeps the width.
    return QString::number(codigo).rightJustified(8, QLatin1Char('0'));
}

QString CarimboDataHora(const QString &anotacoes, const QDateTime &agora)
{
    // A fixed locale keeps the month in Portuguese whatever the system's language is.
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    QString mes = pt.monthName(agora.date().month(), QLocale::ShortFormat);
    if (mes.endsWith(QLatin1Char('.'))) mes.chop(1); // "dez." in the locale's data, "dez" as shown
    const QString data = QStringLiteral("%1/%2/%3")
                             .arg(agora.date().day(), 2, 10, QLatin1Char('0'))
                             .arg(mes)
                             .arg(agora.date().year(), 4, 10, QLatin1Char('0'));
    // The stamp goes after the existing notes: a blank line, a date such as "05/dez/" plus the
    // four-digit year, the time, and a rule of 82 dashes. Existing text is never altered, and the
    // time comes from the caller.
    return anotacoes + QStringLiteral("\r\n\r\n") + data + QStringLiteral(" - ") +
           agora.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("\r\n") +
           QString(82, QLatin1Char('-'));
}

} // namespace clientes

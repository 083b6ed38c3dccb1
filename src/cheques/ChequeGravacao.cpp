/*
 * Takes a cheque from the texts of its entry boxes to a row of Cheques_Recebidos and back. While
 * the user types, the look-ups answer names, limits and warnings for the window to show. A save
 * first goes through VerificaCheque, which refuses with a message and a box to focus, or
 * recalculates the values and fills a LinhaCheque. GravaNovoCheque and GravaAlteracao write that
 * row, the latter also adjusting the account entries linked to the cheque. CaixasDoCheque does the
 * reverse and records which inputs the stored values belong to, so that an unchanged cheque is not
 * recalculated at its next save.
 */
#include "cheques/ChequeGravacao.h"

#include <QRegularExpression>

#include "platform/db/Database.h"
#include "platform/os/Os.h"
#include "shell/services/Documentos.h"
#include "shell/services/Rotinas.h"
#include "shell/services/frmBusca.h"
#include "shell/services/Tessar.h"
#include "shell/services/TrataErro.h"
#include "cheques/ChequeLiquidacao.h"

namespace cheques
{

namespace
{

// Only a truly empty text becomes NULL; one made of blanks is stored as it is.
QVariant textoOuNulo(const QString &texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// Wrapping the Currency itself keeps its type in the variant, with no detour through a double or a
// text.
QVariant moeda(db::Currency valor)
{
    return QVariant::fromValue(valor);
}

// The way back from textoOuNulo: NULL reads as an empty text.
QString textoDe(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// A conversion the save cannot make: the window's trap reports it and nothing is written.
[[noreturn]] void erroConversao(const QString &caixa, const QString &texto)
{
    throw Tessar::ErroExecucao(
        13,
        QStringLiteral("Tipos incompatíveis: o valor informado em %1 (%2) não é válido.").arg(caixa, texto));
}

// A blank box counts as zero, but an unreadable one throws, so a typing error is never stored as
// 0.
db::Currency moedaOuZero(const QString &caixa, const QString &texto)
{
    if (caixaVazia(texto)) return {};
    const auto v = db::Currency::fromText(texto);
    if (!v) erroConversao(caixa, texto);
    return *v;
}

int inteiro16OuZero(const QString &caixa, const QString &texto)
{
    if (texto.trimmed().isEmpty()) return 0;
    const auto n = leInteiro16(texto);
    if (!n) erroConversao(caixa, texto);
    return *n;
}

// A rate read as the system reads a double from a box: decimal comma, thousands point.
double duploOuZero(const QString &caixa, const QString &texto)
{
    // With the percent sign and spaces dropped, "2,5 %" is read as "2,5", and a box holding just
    // "%" counts as 0.
    QString t = texto.trimmed();
    t.remove(QLatin1Char('%'));
    t.remove(QLatin1Char(' '));
    if (t.isEmpty()) return 0;
    // Read as the money boxes are, so the rate stored is the one computed with.
    const auto v = db::parseNumberText(t);
    // The error quotes the text as typed, not the stripped copy.
    if (!v) erroConversao(caixa, texto);
    return *v;
}

// The state is taken by value and returned, so the boxes rewritten before the refusal travel back
// to the window with it.
Verificacao recusa(Verificacao v, const QString &mensagem, Caixa foco, ui::Icon icone = ui::Icon::Information)
{
    v.resultado = Verificacao::Resultado::Recusada;
    v.mensagem = mensagem;
    v.foco = foco;
    v.icone = icone;
    return v;
}

} // namespace

// These are the inputs from which deságio, IOF and net are computed; the three results are left
// out on purpose of the comparison in VerificaCheque. The order must follow the fields of
// EntradasValores.
EntradasValores entradasValores(const CaixasCheque &c)
{
    return {c.dataBase, c.vencimento, c.vencimentoReal, c.dMais, c.valorFace, c.taxa, c.despesa};
}

// A box text such as "Ab" gives "AB", and a bare two-letter code, as CaixasDoCheque loads it,
// gives itself.
QString CodigoStatus(const QString &textoStatus)
{
    return textoStatus.left(2).toUpper();
}

bool EhCNPJ(const QString &cpf)
{
    return cpf.trimmed().size() > 14;
}

// --- Look-ups while typing ------------------------------------------------------------

ConsultaCliente ConsultaCodigoCliente(db::Database &banco, const QString &cliente)
{
    ConsultaCliente r;
    // The formatted code is returned even when no client has it, so the window can show what was
    // searched for.
    r.cliente = FormataCodigoCliente(cliente);
    if (r.cliente.trimmed().isEmpty()) return r;
    const db::Rows rows = banco.select(
        QStringLiteral("Select Codigo, Nome, Limite From Clientes Where Codigo = ? Order By Codigo"),
        {r.cliente});
    if (rows.count() == 0) {
        r.nomeCliente = TxtCodigoNaoCadastrado;
        return r;
    }
    const QString nome = textoDe(rows.at(0, QStringLiteral("Nome")));
    const auto limite = db::Currency::fromVariant(rows.at(0, QStringLiteral("Limite")));
    if (limite) {
        r.nomeCliente = nome + QStringLiteral(" - ") + limite->format();
        r.limiteCliente = *limite;
    } else {
        r.nomeCliente = nome + QStringLiteral(" - Limite não definido");
        // A missing limit is answered as zero, which AvisosLimite takes as no limit to check.
        r.limiteCliente = db::Currency{};
    }
    return r;
}

ConsultaDocumento ConsultaCPF(db::Database &banco, const QString &cpf, const QString &bancoAtual,
                              const QString &agenciaAtual, const QString &contaAtual)
{
    ConsultaDocumento r;
    const auto conta = [&](const char *status) {
        return banco
            .scalar(QStringLiteral("Select Count(*) From Cheques_Recebidos Where CPF = ? And Status = ?"),
                    {cpf, QString::fromLatin1(status)})
            .toLongLong();
    };
    if (const qint64 n = conta("RE"); n > 0)
        r.avisos << QStringLiteral("Existem %1 cheques retornados em aberto para este CPF/CNPJ.").arg(n);
    if (const qint64 n = conta("RA"); n > 0)
        r.avisos << QStringLiteral("Existem %1 cheques retornados e arquivados para este CPF/CNPJ.").arg(n);

    // Without an Order By, the database decides which earlier cheque supplies the data when
    // several share the number.
    const db::Rows rows = banco.select(
        QStringLiteral("Select Sacado, Banco, Agencia, Conta From Cheques_Recebidos Where CPF = ?"), {cpf});
    if (rows.count() == 0) return r;
    r.encontrado = true;
    // NULL is answered as no value, so the caller can tell a missing column from an empty text.
    const auto valor = [&](const char *coluna) -> std::optional<QString> {
        const QVariant v = rows.at(0, QString::fromLatin1(coluna));
        if (!v.isValid() || v.isNull()) return std::nullopt;
        return v.toString();
    };
    r.sacado = valor("Sacado");
    // The bank data is offered only when all three boxes are empty. One filled box is enough to
    // hold it back, so an account is never mixed from two cheques.
    if (bancoAtual.isEmpty() && agenciaAtual.isEmpty() && contaAtual.isEmpty()) {
        r.banco = valor("Banco");
        r.agencia = valor("Agencia");
        r.conta = valor("Conta");
    }
    return r;
}

QStringList AvisosLimite(db::Database &banco, const QString &cpf, const QString &cliente,
                         const QString &valorFace, db::Currency limiteCliente, db::Currency limite)
{
    QStringList avisos;
    // A client limit of zero turns off both warnings, the CPF/CNPJ one included.
    if (caixaVazia(valorFace) || limiteCliente == db::Currency{}) return avisos;
    // A face value that does not convert is the recalculation's error, reported before this.
    const auto face = db::Currency::fromText(valorFace);
    if (!face) return avisos;
    // The column name cannot be bound, so it is put into the statement from the two literals used
    // below, while the value is bound. A sum over no rows is NULL and counts as zero.
    const auto emAberto = [&](const char *coluna, const QString &valor) {
        const QVariant soma = banco.scalar(
            QStringLiteral("Select Sum(Valor) From Cheques_Recebidos Where %1 = ? And Status = 'AB'")
                .arg(QString::fromLatin1(coluna)),
            {valor});
        return db::Currency::fromVariant(soma).value_or(db::Currency{});
    };
    const auto aviso = [](const QString &quem, db::Currency lim, db::Currency aberto) {
        return QStringLiteral(
                   "Este %1 atingiu o limite proposto !\r\rLimite proposto: %2\rEm aberto deste %1: %3")
            .arg(quem, lim.format(), aberto.format());
    };
    const db::Currency abertoCpf = emAberto("CPF", cpf);
    // Reaching the limit exactly already warns: with a limit of 1.000,00 and 700,00 open, a face
    // value of 300,00 does and 299,99 does not.
    if (abertoCpf + *face >= limite) avisos << aviso(QStringLiteral("CPF/CNPJ"), limite, abertoCpf);
    const db::Currency abertoCliente = emAberto("Responsavel", cliente);
    if (abertoCliente + *face >= limiteCliente)
        avisos << aviso(QStringLiteral("cliente"), limiteCliente, abertoCliente);
    return avisos;
}

// Must run before the search dialog opens. Each entry gives a caption, a column and a width, and
// CodigoDaBuscaCliente reads the answer afterwards.
void PreparaBuscaCliente()
{
    busca::Prepara({{QStringLiteral("Cliente"), QStringLiteral("Nome"), QStringLiteral("60")},
                  {QStringLiteral("Código"), QStringLiteral("Codigo"), QStringLiteral("8")}},
                 QStringLiteral("CLIENTES"));
}

// The nothing-chosen mark and an empty answer both give no value, so the caller has a single case
// in which to leave its box alone.
std::optional<QString> CodigoDaBuscaCliente(const QString &retorno)
{
    if (retorno == Tessar::NadaEscolhido) return std::nullopt;
    const QString codigo = busca::ValorRetorno(retorno);
    if (codigo.isEmpty()) return std::nullopt;
    return codigo;
}

void PreparaBuscaSacado()
{
    // The answer is cut to this width: at the CPF's own 15 a CNPJ chosen while "&CPF" is set
    // would come back cut, so the key column is as wide as a CNPJ either way.
    busca::Prepara({{QStringLiteral("Nome"), QStringLiteral("Sacado"), QStringLiteral("50")},
                  {QStringLiteral("CPF"), QStringLiteral("CPF"), QStringLiteral("18")}},
                 QStringLiteral("qSacado"));
}

std::optional<SacadoEscolhido> CpfDaBuscaSacado(const QString &retorno)
{
    if (retorno == Tessar::NadaEscolhido) return std::nullopt;
    const QString cpf = busca::ValorRetorno(retorno);
    if (cpf.trimmed().isEmpty()) return std::nullopt;
    return SacadoEscolhido{cpf, EhCNPJ(cpf)};
}

// --- The save's checks ----------------------------------------------------------------

Verificacao VerificaCheque(db::Database &banco, const CaixasCheque &caixas, db::Currency taxaIof)
{
    Verificacao v;
    // The checks work on a copy, and c refers into the result. What is rewritten below therefore
    // reaches the caller with the result, while its own boxes stay unchanged.
    v.caixas = caixas;
    CaixasCheque &c = v.caixas;

    // The first failed check ends the verification, so their order decides which message the user
    // sees. This one needs both boxes blank: a name without a code passes and ends as
    // SemResponsavel below.
    if (c.cliente.trimmed().isEmpty() && c.nomeCliente.trimmed().isEmpty())
        return recusa(v, MsgInformeResponsavel, Caixa::txtCliente);
    if (!Tessar::DocumentoValido(c.cpf, c.cnpj))
        return recusa(v, MsgDocumentoInvalido(c.cnpj), Caixa::txtCPF);
    if (c.sacado.isEmpty()) return recusa(v, MsgInformeSacado, Caixa::txtNomeSacado);
    if (c.status.trimmed().isEmpty()) return recusa(v, MsgInformeStatus, Caixa::cboStatus);
    if (caixaVazia(c.valorFace)) return recusa(v, MsgInformeValor, Caixa::txtValorFace);
    if (caixaVazia(c.vencimento)) return recusa(v, MsgInformeVencimento, Caixa::txtVencimento);

    c.cliente = FormataCodigoCliente(c.cliente);
    if (c.cliente.trimmed().isEmpty()) {
        c.nomeCliente.clear();
        v.resultado = Verificacao::Resultado::SemResponsavel;
        return v;
    }
    const db::Rows cliente = banco.select(
        QStringLiteral("Select Codigo, Nome From Clientes Where Codigo = ? Order By Codigo"), {c.cliente});
    if (cliente.count() == 0) {
        c.nomeCliente = TxtCodigoNaoCadastrado;
        return recusa(v, MsgResponsavelInvalido, Caixa::txtCliente, ui::Icon::Exclamation);
    }
    const QVariant nome = cliente.at(0, QStringLiteral("Nome"));
    c.nomeCliente = textoDe(nome);

    // The real due date, the period and the values are derived again from the boxes as they
    // stand, so that a duplicated entry never stores the previous cheque's.
    const auto base = leData(c.dataBase);
    // CalculaVencimentoReal tolerates a missing base date, but the row and its period need one, so
    // it is refused here first.
    if (!base) return recusa(v, MsgDataInvalida, Caixa::txtDataBase);
    const TesteFeriado feriado = [&banco](const QDate &d) { return Tessar::ExisteFeriado(banco, d); };
    const VencimentoReal real = CalculaVencimentoReal(c.vencimento, c.dataBase, feriado);
    if (real.situacao == VencimentoReal::Situacao::DataInvalida)
        return recusa(v, MsgDataInvalida, Caixa::txtVencimento);
    // A due date equal to the base date is accepted; only an earlier one comes back as
    // AnteriorDataBase.
    if (real.situacao == VencimentoReal::Situacao::AnteriorDataBase)
        return recusa(v, MsgVencimentoAnterior, Caixa::txtVencimento);
    c.vencimento = real.vencimento;
    // The comparison is between texts, so it must come after the due date has been rewritten in
    // its full form. The real due date is replaced by the one just derived: if a new holiday moves
    // it, the texts differ and the values are recalculated. Without a valoresDe they are always
    // recalculated.
    const bool valoresValem = c.valoresDe && [&] {
        EntradasValores agora = entradasValores(c);
        agora.vencimentoReal = real.vencimentoReal;
        return agora == *c.valoresDe;
    }();
    c.vencimentoReal = real.vencimentoReal;
    v.legendaVencimentoReal = real.legenda;
    // Values fixed for exactly these boxes (a typed net, a loaded cheque) stand as they are.
    if (!valoresValem) {
        CaixasCalculo calc = c;
        // For example, a face value of 1.000,00 at 3 over 30 days, with no D+, expenses or IOF
        // rate, gives 30 * (0,03 * 1000 / 30) = 30,00 of deságio and 970,00 net. An empty rate
        // gives a deságio of zero.
        const Calculo r = Calc_Desagio(calc, taxaIof, feriado);
        // A failed calculation throws instead of refusing, so the caller gets no Verificacao and
        // no row to write.
        if (r.falha) throw Tessar::ErroExecucao(13, r.falha->descricao());
        aplica(calc, r);
        c.desagio = calc.desagio;
        c.iof = calc.iof;
        c.liquido = calc.liquido;
        v.prazo = r.prazo;
    }

    LinhaCheque &l = v.linha;
    l.responsavel = c.cliente;
    l.cpf = textoOuNulo(c.cpf);
    l.sacado = textoOuNulo(c.sacado);
    l.banco = textoOuNulo(c.banco);
    l.conta = textoOuNulo(c.conta);
    l.agencia = textoOuNulo(c.agencia);
    // The mask's placeholder is never a typed digit.
    l.numeroCheque = QString(c.cheque).remove(QLatin1Char('_')).trimmed();
    // A box with nothing but placeholders leaves an empty number, stored as NULL, while
    // numeroCheque keeps the plain text for the credit entry.
    l.cheque = textoOuNulo(l.numeroCheque);
    l.dtBase = *base;
    // The dereferences here and on the next line rely on both texts having been written from valid
    // dates by CalculaVencimentoReal.
    l.vencimento = *leData(c.vencimento);
    l.vencReal = *leData(c.vencimentoReal);
    // From here on a box that does not convert still throws, even though every check has passed;
    // the result becomes Aprovada only after the last conversion.
    l.valor = moedaOuZero(QStringLiteral("Valor Face"), c.valorFace);
    l.observacao = textoOuNulo(c.observacoes);
    l.status = CodigoStatus(c.status);
    l.dMais = inteiro16OuZero(QStringLiteral("D+"), c.dMais);
    l.taxa = duploOuZero(QStringLiteral("Taxa"), c.taxa);
    l.iof = moedaOuZero(QStringLiteral("IOF"), c.iof);
    l.despesa = moedaOuZero(QStringLiteral("Despesa"), c.despesa);
    l.liquido = moedaOuZero(QStringLiteral("Líquido"), c.liquido);
    l.vrDesagio = moedaOuZero(QStringLiteral("Deságio"), c.desagio);
    // This is the whole difference between face and net, so it also covers IOF and expenses,
    // unlike vrDesagio. With 1.000,00 and 970,00 it is 30,00. With an empty net box it stays
    // unset.
    if (!caixaVazia(c.valorFace) && !caixaVazia(c.liquido)) l.desconto = l.valor - l.liquido;
    // D+ is not part of the stored period: from 01/03 to a real due date of 31/03 it is 30 days,
    // whatever D+ says.
    l.prazo = int(l.dtBase.daysTo(l.vencReal));
    // The variant is kept as read, so a NULL name stays NULL in the row.
    l.nomeCliente = nome;
    v.resultado = Verificacao::Resultado::Aprovada;
    return v;
}

// --- Writing --------------------------------------------------------------------------

namespace
{

// The columns a save writes, in the order they are set, with their values; DESCONTO only when it
// was computed. The new cheque and the edit write the same mapping.
QList<std::pair<QString, QVariant>> colunasDaLinha(const LinhaCheque &l)
{
    QList<std::pair<QString, QVariant>> c{{QStringLiteral("RESPONSAVEL"), l.responsavel},
                                          {QStringLiteral("CPF"), l.cpf},
                                          {QStringLiteral("SACADO"), l.sacado},
                                          {QStringLiteral("BANCO"), l.banco},
                                          {QStringLiteral("CONTA"), l.conta},
                                          {QStringLiteral("AGENCIA"), l.agencia},
                                          {QStringLiteral("CHEQUE"), l.cheque},
                                          {QStringLiteral("DTBASE"), l.dtBase},
                                          {QStringLiteral("VENCIMENTO"), l.vencimento},
                                          {QStringLiteral("VENC_REAL"), l.vencReal},
                                          {QStringLiteral("VALOR"), moeda(l.valor)},
                                          {QStringLiteral("OBSERVACAO"), l.observacao},
                                          {QStringLiteral("STATUS"), textoOuNulo(l.status)},
                                          {QStringLiteral("DMAIS"), l.dMais},
                                          {QStringLiteral("TAXA"), l.taxa},
                                          {QStringLiteral("IOF"), moeda(l.iof)},
                                          {QStringLiteral("DESPESA"), moeda(l.despesa)},
                                          {QStringLiteral("LIQUIDO"), moeda(l.liquido)},
                                          {QStringLiteral("VRDESAGIO"), moeda(l.vrDesagio)},
                                          {QStringLiteral("PRAZO"), l.prazo}};
    // When the column is left out, an update keeps the DESCONTO already stored.
    if (l.desconto) c.append({QStringLiteral("DESCONTO"), moeda(*l.desconto)});
    return c;
}

} // namespace

int GravaNovoCheque(db::Database &banco, const LinhaCheque &l)
{
    int codigo = 0;
    db::inTransaction(banco, [&] {
        // The highest code is read in the same transaction as the insert that uses its successor.
        const QVariant maior = banco.scalar(QStringLiteral("Select Max(Codigo) From Cheques_Recebidos"));
        // Max over an empty table is NULL, so the first cheque gets 1; after 41 comes 42. The code
        // of a deleted last cheque is given out again.
        codigo = maior.isValid() && !maior.isNull() ? maior.toInt() + 1 : 1;
        QStringList nomes{QStringLiteral("CODIGO")};
        QStringList marcas{QStringLiteral("?")};
        QVariantList valores{codigo};
        // The three lists must grow together, since values are matched to columns by position.
        for (const auto &[coluna, valor] : colunasDaLinha(l)) {
            nomes << coluna;
            marcas << QStringLiteral("?");
            valores << valor;
        }
        banco.execute(QStringLiteral("Insert Into Cheques_Recebidos (%1) Values (%2)")
                          .arg(nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                      valores);
    });
    return codigo;
}

std::optional<CaixasCheque> CaixasDoCheque(db::Database &banco, int codigo)
{
    const db::Rows rows = banco.select(
        QStringLiteral(
            "Select Responsavel, CPF, Sacado, Banco, Agencia, Conta, Cheque, DtBase, Vencimento, "
            "Venc_Real, Valor, Status, Observacao, Codigo, DMAIS, VRDESAGIO, IOF, DESPESA, LIQUIDO, "
            "TAXA, DESCONTO, PRAZO From Cheques_Recebidos Where Codigo = ?"),
        {codigo});
    if (rows.count() == 0) return std::nullopt;
    const auto v = [&](const char *coluna) { return rows.at(0, QString::fromLatin1(coluna)); };
    const auto texto = [&](const char *coluna) { return textoDe(v(coluna)); };
    const auto data = [&](const char *coluna) {
        const QVariant d = v(coluna);
        // A NULL date becomes an empty box.
        if (!d.isValid() || d.isNull()) return QString();
        return textoData(d.toDate());
    };
    // The caller chooses what NULL shows: the face value stays empty, so VerificaCheque will ask
    // for it, while the other amounts show "0,00".
    const auto dinheiro = [&](const char *coluna, const QString &nulo) {
        const auto m = db::Currency::fromVariant(v(coluna));
        return m ? m->format() : nulo;
    };
    CaixasCheque c;
    c.cliente = texto("Responsavel");
    const QVariant cpf = v("CPF");
    // No stored number, or one of 18 characters or more, is a CNPJ.
    c.cnpj = !cpf.isValid() || cpf.isNull() || cpf.toString().trimmed().size() >= 18;
    c.cpf = textoDe(cpf);
    c.cheque = texto("Cheque");
    c.status = texto("Status");
    c.dataBase = data("DtBase");
    c.vencimento = data("Vencimento");
    c.vencimentoReal = data("Venc_Real");
    c.valorFace = dinheiro("Valor", QString());
    c.observacoes = texto("Observacao");
    c.sacado = texto("Sacado");
    c.banco = texto("Banco");
    c.agencia = texto("Agencia");
    c.conta = texto("Conta");
    const QVariant dMais = v("DMAIS");
    c.dMais = dMais.isValid() && !dMais.isNull() ? QString::number(dMais.toInt()) : QStringLiteral("0");
    const QVariant taxa = v("TAXA");
    // textoDuplo writes the decimal comma that duploOuZero reads, so a stored 3.2 shows as "3,2"
    // and is saved as 3.2 again.
    c.taxa = taxa.isValid() && !taxa.isNull() ? textoDuplo(taxa.toDouble()) : QStringLiteral("0");
    c.liquido = dinheiro("LIQUIDO", QStringLiteral("0,00"));
    c.desagio = dinheiro("VRDESAGIO", QStringLiteral("0,00"));
    c.iof = dinheiro("IOF", QStringLiteral("0,00"));
    c.despesa = dinheiro("DESPESA", QStringLiteral("0,00"));
    // The stored values belong to the stored boxes: a save that changes none of them keeps them.
    c.valoresDe = entradasValores(c);
    return c;
}

// There are two kinds of nothing here: no value means that the cheque does not exist, a NULL
// variant that it exists without a number.
std::optional<QVariant> NumeroDoCheque(db::Database &banco, int codigo)
{
    const db::Rows rows =
        banco.select(QStringLiteral("Select Cheque From Cheques_Recebidos Where Codigo = ?"), {codigo});
    if (rows.count() == 0) return std::nullopt;
    return rows.at(0, QStringLiteral("Cheque"));
}

QString PerguntaExclusao(const QVariant &cheque)
{
    return QStringLiteral("Tem certeza que deseja remover o cheque nº ") + textoDe(cheque) +
           QStringLiteral(" ?");
}

// LINK is compared as text, hence the quotes: code 57 gives LINK = '57'. The code is an int, so
// nothing but digits and a sign can enter the statement.
QString SqlRemoveLancamentos(int codigo)
{
    return QStringLiteral("DELETE * FROM CONTAS_FLUXO WHERE LINK = '") + QString::number(codigo) +
           QStringLiteral("'");
}

bool GravaAlteracao(db::Database &banco, int codigo, const LinhaCheque &l, const QString &conta)
{
    bool gravado = false;
    db::inTransaction(banco, [&] {
        QStringList atribuicoes;
        QVariantList valores;
        for (const auto &[coluna, valor] : colunasDaLinha(l)) {
            atribuicoes << coluna + QStringLiteral(" = ?");
            valores << valor;
        }
        const QString sql = QStringLiteral("Update Cheques_Recebidos Set ") +
                            atribuicoes.join(QStringLiteral(", ")) + QStringLiteral(" Where CODIGO = ?");
        // The code goes last because its placeholder, in the Where, follows those of the columns.
        valores << codigo;
        // No row changed means that the cheque no longer exists; the function then answers false
        // and leaves the account entries alone.
        if (banco.execute(sql, valores) == 0) return;
        // The side effect goes by the status saved alone, not by the one the cheque had.
        if (l.status == StatusAberto) {
            // The one-statement routine's statement, on this handle so that it joins the transaction.
            banco.execute(SqlRemoveLancamentos(codigo));
        } else if (l.status == StatusLiquidado && !conta.isEmpty()) {
            // The credit is posted only when an account was given; without one the cheque is saved
            // as settled with no entry. Any status other than these two leaves the entries as they
            // are.
            LancaCreditoCheque(banco, conta, codigo, l.valor, l.numeroCheque, l.nomeCliente, os::now());
        }
        gravado = true;
    });
    return gravado;
}

bool ExcluiCheque(db::Database &banco, int codigo)
{
    bool excluido = false;
    db::inTransaction(banco, [&] {
        // The existence test comes first, so that an unknown code answers false without removing
        // entries linked to it.
        if (banco.scalar(QStringLiteral("Select Count(*) From Cheques_Recebidos Where Codigo = ?"), {codigo})
                .toLongLong() == 0)
            return;
        // The linked entries and the cheque go in one transaction, so that no entry is left
        // pointing to a cheque that is gone.
        banco.execute(SqlRemoveLancamentos(codigo));
        banco.execute(QStringLiteral("Delete From Cheques_Recebidos Where Codigo = ?"), {codigo});
        excluido = true;
    });
    return excluido;
}

} // namespace cheques

#include "discount/FinanciamentoCalculos.h"

#include <cmath>

#include "platform/db/Currency.h"
#include "shell/services/Caixas.h"
#include "shell/services/TrataErro.h"

namespace discount
{

namespace
{

// A whole-number box: its number rounded to the nearest integer, halves to even.
std::optional<double> inteiro(const QString &texto)
{
    const auto n = db::parseNumberText(texto);
    if (!n) return std::nullopt;
    const double r = std::nearbyint(*n);
    if (r < -32768 || r > 32767) throw Tessar::ErroExecucao(6, QStringLiteral("Estouro de capacidade"));
    return r;
}

} // namespace

std::optional<double> CalculaPrestacao(const CaixasFinanciamento &c)
{
    for (const QString *t : {&c.liquido, &c.taxa, &c.dMais, &c.parcelas})
        if (t->trimmed().isEmpty()) return std::nullopt;
    const auto n = inteiro(c.parcelas);
    const auto d = inteiro(c.dMais);
    const auto l = db::Currency::fromText(c.liquido);
    const auto t = db::parseNumberText(c.taxa);
    if (!n || !d || !l || !t || *n <= 0) return std::nullopt;

    const double p = l->toDouble() / *n;
    double s = 0;
    for (int i = 1; i <= int(*n); ++i) {
        const double q = 1.0 - (30.0 * i + *d) * (*t / 30.0) / 100.0;
        if (q <= 0) return std::nullopt; // a share cannot be grossed up past the whole of it
        s += p / q - p;
    }
    return db::Currency::fromDouble(l->toDouble() + s).toDouble() / *n;
}

QString TextoPrestacao(double prestacao)
{
    return Tessar::formataDuplo(prestacao);
}

} // namespace discount

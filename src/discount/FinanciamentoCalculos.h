#pragma once

#include <QString>

#include <optional>

// The equal instalment of a financing paid back in monthly post-dated instalments.
namespace discount
{

// The boxes of the financing calculator, as typed.
struct CaixasFinanciamento {
    QString liquido;  // txtLiquido: the net value released
    QString taxa;     // txtTaxa: the monthly rate in percent
    QString dMais;    // txtDM: clearing days
    QString parcelas; // txtParcelas: number of instalments
};

// The mean of the n shares L / n, each grossed up by simple discount at t / 30 % a day over its
// term of 30 x i + D days: (L + S) / n, with L + S rounded to four decimals. No instalment (the
// box stays empty, without a message) when a box is empty or holds no number, when there are no
// instalments, or when a term's divisor is zero or less. D+ or a count beyond the 16-bit range
// raises Tessar::ErroExecucao (overflow).
std::optional<double> CalculaPrestacao(const CaixasFinanciamento &caixas);

// The instalment as its box shows it: "1.234,57".
QString TextoPrestacao(double prestacao);

} // namespace discount

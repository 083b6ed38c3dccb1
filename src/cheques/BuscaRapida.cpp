#include "cheques/BuscaRapida.h"

#include "platform/os/Os.h"
#include "shell/services/Tessar.h"

namespace cheques
{

std::function<void(QWidget *)> &AbreBusca()
{
    static std::function<void(QWidget *)> abre = [](QWidget *) {};
    return abre;
}

void PreparaBusca(std::initializer_list<Tessar::CampoBusca> campos, const QString &tabela)
{
    Tessar::LimpaCamposBusca();
    int n = 0;
    for (const Tessar::CampoBusca &campo : campos)
        Tessar::CamposBusca[size_t(n++)] = campo;
    Tessar::NumCamposBusca = std::int16_t(n);
    Tessar::TabelaBusca = tabela;
    Tessar::BancoBusca = Tessar::ArquivoDados();
    Tessar::RetornoBusca = Tessar::NadaEscolhido;
}

QString ValorRetornoBusca(const QString &retorno)
{
    if (retorno == Tessar::NadaEscolhido) return {};
    const qsizetype primeiro = retorno.indexOf(QLatin1Char('\''));
    const qsizetype ultimo = retorno.lastIndexOf(QLatin1Char('\''));
    // The answer doubles an apostrophe of the value for SQL; the value itself has it once.
    if (primeiro >= 0 && ultimo > primeiro)
        return retorno.mid(primeiro + 1, ultimo - primeiro - 1)
            .replace(QStringLiteral("''"), QStringLiteral("'"));
    const qsizetype igual = retorno.indexOf(QLatin1Char('='));
    if (igual < 0 || primeiro >= 0) return {};
    return retorno.mid(igual + 1).trimmed();
}

} // namespace cheques

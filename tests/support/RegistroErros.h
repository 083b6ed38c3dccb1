#pragma once

#include <QString>
#include <QStringList>

#include <exception>

#include "platform/widgets/Trap.h"

// While it lives, every error a trap reports is recorded in erros instead of shown: its context,
// and with ComMensagem the exception's text after ": ".
class RegistroErros
{
  public:
    enum Forma { SoContexto, ComMensagem };
    explicit RegistroErros(Forma forma = ComMensagem)
    {
        ui::setErrorReporter([this, forma](const QString &contexto, const std::exception &e) {
            erros << (forma == ComMensagem ? contexto + QStringLiteral(": ") + QString::fromUtf8(e.what())
                                           : contexto);
            return 0;
        });
    }
    ~RegistroErros() { ui::setErrorReporter({}); }
    RegistroErros(const RegistroErros &) = delete;
    RegistroErros &operator=(const RegistroErros &) = delete;

    QStringList erros;
};

#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/db/Currency.h"
#include "platform/db/Database.h"
#include "platform/widgets/Janela.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace db
{
class Recordset;
}
namespace ui
{
class MaskedEdit;
}

// The conversions of the configuration dialog, apart from its window.
namespace app
{

// The highest IOF rate per day saved without a question.
constexpr double IOFMaximoSemPergunta = 0.0041;

// A value as its box shows it: the decimal comma, no grouping (so that it reads back exactly),
// at least minDecimais and at most the four decimals of the currency type: "2000,00", "0,0041".
QString TextoValor(db::Currency valor, int minDecimais);

// The IOF typed in its masked box ("0,0041__") as the number typed: untyped positions count as 0;
// nullopt when no position is typed or the text is not a number. The column keeps four decimals
// of it (db::Currency::fromDouble).
std::optional<double> TaxaIOF(const QString &texto);

// The clearing days typed: a whole number within the column's range; nullopt otherwise (empty,
// "2,5", "abc", 40000).
std::optional<std::int16_t> DiasCompensacao(const QString &texto);

} // namespace app

// "Configurações do Sistema": edits the one row of CONFIG (IOF, D+, CMC7 reader, grouped
// settlement posting, clearing of the cheque filter), writing LIMITE back as it was.
class frmConfig : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmConfig(QWidget *parent = nullptr);
    ~frmConfig() override;

  public slots:
    void cmdOk_Click();
    void cmdFechar_Click();

  protected:
    void carrega() override;
    void Form_Activate() override;

  private:
    ui::MaskedEdit *m_txtIof = nullptr;
    QLineEdit *m_txtDMais = nullptr;
    QLineEdit *m_txtLimite = nullptr;
    QCheckBox *m_chkCMC7 = nullptr;
    QRadioButton *m_optAgrupar = nullptr;
    QRadioButton *m_optNaoAgrupar = nullptr;
    QCheckBox *m_chkLimparFiltroCheques = nullptr;
    QPushButton *m_cmdOk = nullptr;
    QPushButton *m_cmdFechar = nullptr;

    db::Database m_banco;
    std::unique_ptr<db::Recordset> m_Data1;
};

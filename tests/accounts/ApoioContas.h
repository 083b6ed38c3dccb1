#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "GravacaoApoio.h"
#include "Modal.h"
#include "Filho.h"
#include "platform/access/ControleAcesso.h"
#include "platform/widgets/MaskedEdit.h"

// Every row of the accounts, their movements and the cheques, as text: equal dumps, equal data.
inline QString dumpContas(db::Database &banco)
{
    return dumpTabelas(banco, {"CONTAS_TIPOS", "CONTAS_FLUXO", "CHEQUES_RECEBIDOS"});
}

// One movement of an account.
inline void movimento(db::Database &banco, const QString &conta, const QDate &data, const QString &hora,
                      const QVariant &dc, double valor, const QVariant &concilia = {},
                      const QString &descricao = QStringLiteral("MOVIMENTO"), const QVariant &link = {})
{
    banco.execute(QStringLiteral("INSERT INTO CONTAS_FLUXO (CONTA, DATA, HORA, DC, VALOR, CONCILIA, DESCRICAO, "
                                 "LINK) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {conta, data, hora, dc, valor, concilia, descricao, link});
}

// Every right granted but the letters in `negadas`.
struct AcessoLiberado : useraccess::ControleAcesso {
    static inline QStringList negadas;
    bool TemPermissao(const QString &, const QString &letra) override { return !negadas.contains(letra); }
};

// A control of a window by its object name.
template <typename T = QLineEdit> T *campo(QWidget &w, const char *nome)
{
    return filho<T>(w, QString::fromUtf8(nome));
}

inline QPushButton *botao(QWidget &w, const char *nome)
{
    return campo<QPushButton>(w, nome);
}

inline void clica(QWidget &w, const char *nome)
{
    QTest::mouseClick(botao(w, nome), Qt::LeftButton);
}

// A box's text replaced by what is typed, key by key.
inline void digita(QLineEdit *c, const QString &texto)
{
    c->setFocus();
    c->selectAll();
    QTest::keyClick(c, Qt::Key_Delete);
    if (auto *m = qobject_cast<ui::MaskedEdit *>(c)) m->setCursorPosition(0);
    QTest::keyClicks(c, texto);
}

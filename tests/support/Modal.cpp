#include "Modal.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

namespace detail
{

void aguardaModal(std::function<QDialog *(QWidget *)> acha, std::function<void(QDialog *)> passo, bool ativa)
{
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    // A step left waiting by a test that ended must not act on the next test's dialogs.
    const QByteArray teste = QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag();
    // The pending timer holds the poll; the poll itself only a weak reference, so that it is freed
    // once it stops asking again.
    const std::weak_ptr<std::function<void()>> self = poll;
    *poll = [=] {
        if (QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag() != teste) return;
        QDialog *dialog = acha(QApplication::activeModalWidget());
        if (!dialog) {
            if (++*tries < 1000)
                if (auto again = self.lock()) QTimer::singleShot(10, [again] { (*again)(); });
            return;
        }
        if (ativa) QApplication::setActiveWindow(dialog);
        passo(dialog);
        QTimer::singleShot(5000, [d = QPointer<QDialog>(dialog)] {
            if (d && d->isVisible()) d->reject();
        });
    };
    QTimer::singleShot(0, [poll] { (*poll)(); });
}

} // namespace detail

int rodaModal(QDialog &dialogo, const std::function<void(QDialog &)> &acoes)
{
    onModal([&dialogo, acoes](QDialog *d) {
        if (d == &dialogo) acoes(dialogo);
        // Whatever the actions leave open is cancelled at once: the test goes on with the answer.
        if (dialogo.isVisible()) dialogo.reject();
    });
    return dialogo.exec();
}

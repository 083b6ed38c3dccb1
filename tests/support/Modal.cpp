#include "Modal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <memory>

void onModal(std::function<void(QDialog *)> step)
{
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    // The pending timer holds the poll; the poll itself only a weak reference, so that it is freed
    // once it stops asking again.
    const std::weak_ptr<std::function<void()>> self = poll;
    *poll = [=] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (++*tries < 300)
                if (auto again = self.lock()) QTimer::singleShot(10, [again] { (*again)(); });
            return;
        }
        step(dialog);
        QTimer::singleShot(5000, [d = QPointer<QDialog>(dialog)] {
            if (d && d->isVisible()) d->reject();
        });
    };
    QTimer::singleShot(0, [poll] { (*poll)(); });
}

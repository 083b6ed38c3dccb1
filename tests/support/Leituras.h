#pragma once

#include <QTest>

#include "platform/db/Background.h"

// The reads that windows make aside (a list's total, today's totals, an entry face's lists) have
// all answered: what the window shows is complete.
inline bool leiturasRespondidas()
{
    return QTest::qWaitFor([] { return db::BackgroundRead::underWay() == 0; }, 10000);
}

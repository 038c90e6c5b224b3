#include "ui/EventHold.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <climits>

namespace qor {

EventHold::EventHold() {
    QCoreApplication::instance()->installEventFilter(this);
}

EventHold::~EventHold() {
    QCoreApplication::instance()->removeEventFilter(this);
    for (auto& [receiver, event] : held)
        if (receiver)
            QCoreApplication::postEvent(receiver, event.release());
    // Input that the platform kept back meanwhile must not wait for the next X event.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

bool EventHold::eventFilter(QObject* receiver, QEvent* event) {
    switch (event->type()) {
    case QEvent::Timer:
    case QEvent::SockAct:
        return true;
    case QEvent::Close:
    case QEvent::Shortcut:
        break;
    default:
        if (!event->isInputEvent())
            return false;
    }
    held.emplace_back(receiver, std::unique_ptr<QEvent>(event->clone()));
    return true;
}

bool awaitPlatform(const std::function<bool()>& done, QDeadlineTimer deadline) {
    if (done())
        return true;
    // The loop sleeps until the platform sends something, and a timer wakes it at the deadline
    // when nothing comes. Under an EventHold the timer's event is dropped like any other's; the
    // timer is set again on each pass, so one that fired a little early wakes the loop once more.
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    while (!done() && !deadline.hasExpired()) {
        if (!deadline.isForever())
            wake.start(int(std::clamp<qint64>(deadline.remainingTime(), 1, INT_MAX)));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
    }
    return done();
}

} // namespace qor

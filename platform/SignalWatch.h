#pragma once

#include <QObject>
#include <functional>
#include <initializer_list>
#include <vector>

namespace qor {

// Calls back on the event loop when one of some signals has arrived: once per wake-up, however
// many of that signal arrived since the last one.
//
// The signal handler only marks the signal as caught and writes a wake-up byte into a
// non-blocking self-pipe, so a storm of signals can never stall a thread in the handler. The
// handler is installed the first time a signal is watched and stays until the process ends: a
// signal that arrives while no one watches it any more (the program tearing down) is caught and
// dropped instead of taking its default action.
class SignalWatch : public QObject {
    Q_OBJECT
public:
    SignalWatch(std::initializer_list<int> signalNumbers, std::function<void(int)> onSignal,
                QObject* parent = nullptr);
    ~SignalWatch() override;

    bool watches(int signalNumber) const;
    // Whether the signal has arrived and some watch of it has yet to be given it: for a wait that
    // holds back the event loop's socket notifications and must still give way to it.
    static bool pending(int signalNumber);
    // Calls back when the signal has arrived since this watch was last given it.
    void deliverIfArrived(int signalNumber);

private:
    std::vector<int> signalNumbers;
    // For each of signalNumbers, the count of its arrivals that this watch has been given.
    std::vector<unsigned> given;
    std::function<void(int)> onSignal;
};

} // namespace qor

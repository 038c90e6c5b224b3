#pragma once

#include <QtGlobal>

namespace qor::test {

// Whether a thread of the process waits in the opening of a named pipe for its other end: how a
// test that stalls a look-up on a pipe knows that the look-up has reached it.
bool aThreadWaitsOnAPipe(qint64 pid);

} // namespace qor::test

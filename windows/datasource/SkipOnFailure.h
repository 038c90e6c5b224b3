#pragma once

#include "base/Failure.h"

namespace qor::skipOnFailure {

// Operations in skip-on-failure mode run their statements one after the other; a failure inside
// a statement abandons the rest of that statement and is neither shown nor passed on.

// An action that fails goes on as if it had done nothing.
template <typename Action> void attempt(Action&& act) {
    try {
        act();
    } catch (const Failure&) {
    }
}

// A condition whose test fails counts as holding: the code it guards runs.
template <typename Condition> bool holds(Condition&& condition) {
    try {
        return condition();
    } catch (const Failure&) {
        return true;
    }
}

} // namespace qor::skipOnFailure

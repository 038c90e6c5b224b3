#pragma once

#include "platform/SharedLibrary.h"

#include <QByteArray>
#include <QString>
#include <mutex>
#include <optional>
#include <utility>

namespace qor {

// A library's functions, loaded the first time they are asked for and then kept. Functions is
// the table of them: made from the SharedLibrary, its constructor looks each one up there by name.
// When the library or one of its functions cannot be found, functions() is null and error() says
// why, for good: a failed load is not tried again. Safe to ask from any thread.
template <typename Functions> class RunTimeLibrary {
public:
    explicit RunTimeLibrary(QByteArray fileName) : fileName_(std::move(fileName)) {}

    const Functions* functions() const {
        load();
        return library_->isUsable() ? &*functions_ : nullptr;
    }
    // Why functions() is null, beginning with the library's file name (SharedLibrary::error);
    // empty while it is not.
    const QString& error() const {
        load();
        return library_->error();
    }

private:
    void load() const {
        std::call_once(loaded_, [this] {
            library_.emplace(fileName_);
            functions_.emplace(*library_);
        });
    }

    QByteArray fileName_;
    // Filled on the first question, which the owner may ask through a const reference: the
    // load is how the answer is found, not a change that the owner makes.
    mutable std::once_flag loaded_;
    mutable std::optional<SharedLibrary> library_;
    mutable std::optional<Functions> functions_;
};

} // namespace qor

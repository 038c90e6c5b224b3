#include "platform/launcher/ResolverThread.h"

#include "base/Failure.h"
#include "platform/launcher/CommandLine.h"
#include "ui/EventHold.h"

#include <QCoreApplication>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace qor {

namespace {

// One look-up, shared by the thread that answers it and the caller that may stop waiting.
struct Job {
    SplitCommandLine commandLine;
    std::atomic_bool done{false};
    std::optional<ResolvedProgram> program;
    std::exception_ptr failure;
};

} // namespace

struct ResolverThread::Shared {
    std::shared_ptr<const ProgramResolver> resolver;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable answered;
    std::deque<std::shared_ptr<Job>> jobs;
    bool stopping = false;

    void answer(Job& job) {
        try {
            job.program = resolver->resolve(job.commandLine);
        } catch (...) {
            job.failure = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        job.done.store(true);
        answered.notify_all();
    }
};

ResolverThread::ResolverThread(std::shared_ptr<const ProgramResolver> resolver)
    : shared_(std::make_shared<Shared>()) {
    shared_->resolver = std::move(resolver);
    std::thread([shared = shared_] {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(shared->mutex);
                shared->wake.wait(lock, [&] { return shared->stopping || !shared->jobs.empty(); });
                if (shared->stopping)
                    return;
                job = std::move(shared->jobs.front());
                shared->jobs.pop_front();
            }
            shared->answer(*job);
        }
    }).detach();
}

ResolverThread::~ResolverThread() {
    const std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
    shared_->wake.notify_one();
}

ResolvedProgram ResolverThread::resolve(const SplitCommandLine& commandLine,
                                        QDeadlineTimer deadline,
                                        const std::function<bool()>& abandon) {
    auto job = std::make_shared<Job>();
    job->commandLine = commandLine;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->jobs.push_back(job);
        shared_->wake.notify_one();
    }
    {
        // No handler runs before the click's own has its answer; the windows still paint. The
        // event loop is taken in between short waits for the answer rather than waited on: the
        // hold keeps socket notifications from their receivers, and a socket that stays readable
        // (a child's end, a signal) would wake a waiting loop again and again.
        const EventHold hold;
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (job->done.load() || abandon() || deadline.hasExpired())
                break;
            std::unique_lock lock(shared_->mutex);
            shared_->answered.wait_for(lock, std::chrono::milliseconds(1),
                                       [&] { return job->done.load(); });
        }
    }
    if (!job->done.load()) {
        if (abandon())
            throw LaunchAbandoned();
        throw LaunchFailure(QStringLiteral("Cannot start: %1\nThe desktop's applications could "
                                           "not be read in time: an application folder is slow "
                                           "to answer. QOR goes on reading them; try again in a "
                                           "moment.")
                                .arg(commandLine.program)
                                .toStdString());
    }
    if (job->failure)
        std::rethrow_exception(job->failure);
    return *job->program;
}

} // namespace qor

/*
 * Hands every job but the first to Qt's pool, takes back whatever the pool has not begun, and
 * waits on a semaphore that each handed-out job releases once.
 */
#include "paint/pooljobs.h"

#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>

#include <memory>
#include <vector>

void RunPoolJobs(int count, const std::function<void(int)>& job)
{
    if (count <= 0)
        return;
    QThreadPool* pool = QThreadPool::globalInstance();
    QSemaphore done;
    std::vector<std::unique_ptr<QRunnable>> tasks;
    tasks.reserve(size_t(count - 1));
    for (int i = 1; i < count; ++i) {
        tasks.emplace_back(QRunnable::create([&job, &done, i]() {
            job(i);
            done.release();
        }));
        // The vector owns the tasks, so the pool must not delete them.
        tasks.back()->setAutoDelete(false);
        pool->start(tasks.back().get());
    }
    job(0);
    for (auto& task : tasks) {
        if (pool->tryTake(task.get())) // not started yet: run here
            task->run();
    }
    done.acquire(count - 1);
}

// Jobs run at the same time on the threads of Qt's global pool, for the parts of a repaint.
#pragma once

#include <functional>

// Runs job(0) to job(count - 1), each once: job 0 on this thread, the others on the pool, and any
// the pool has not started by the time this thread is done is run here. Returns when all are done.
void RunPoolJobs(int count, const std::function<void(int)>& job);

// Lets a recursive walk over nested values go to any depth on a bounded stack. A step that would nest too deeply is
// put off, reports success, and is done before the outermost step returns; so this suits walks whose steps may come
// in any order and whose result is the conjunction of them all.
#pragma once

#include <vector>

template<typename Job, bool (*step)(Job)>
class VxBoundedRecursion {
public:
    static bool run(Job job)
    {
        if (depth == 0)
            return runOutermost(job);
        if (depth == kMaximumDepth) {
            putOff->push_back(job);
            return true;
        }
        ++depth;
        const bool succeeded = step(job);
        --depth;
        return succeeded;
    }

private:
    static constexpr int kMaximumDepth = 48;

    static bool runOutermost(Job job)
    {
        std::vector<Job> jobs;
        putOff = &jobs;
        depth = 1;
        bool succeeded = step(job);
        while (succeeded && !jobs.empty()) {
            const Job next = jobs.back();
            jobs.pop_back();
            succeeded = step(next);
        }
        depth = 0;
        putOff = nullptr;
        return succeeded;
    }

    static inline int depth = 0;
    static inline std::vector<Job>* putOff = nullptr;
};

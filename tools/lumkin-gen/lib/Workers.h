#pragma once
// Runs independent jobs on every core, in forked worker processes rather than threads, so that no
// job can share state with another (the literal hint search keeps a static scratch list). Results
// come back by index, so the outcome does not depend on the number of workers.

#include <functional>
#include <string>
#include <vector>

namespace lumkin::gen {

// The number of cores, at least 1.
int CoreCount();

// Runs job(i) for every i in [0, count) spread over workers processes and returns the results in
// index order. progress(done) is called in this process now and then while the jobs run. A worker
// that fails ends the run with an exception naming the job.
std::vector<std::string> RunInWorkers(int count, int workers, const std::function<std::string(int)>& job,
                                      const std::function<void(int)>& progress);

}  // namespace lumkin::gen

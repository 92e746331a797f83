#pragma once
// Runs independent jobs on every core. The hint solver keeps one static scratch list and so allows
// one search per process; the jobs therefore run in forked worker processes, not threads. Results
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

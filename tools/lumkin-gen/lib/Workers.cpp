/*
 * Runs numbered jobs in forked processes and gathers their text results in the parent. Each worker
 * computes its share of the indexes from its own number, so no jobs are handed out while it runs.
 * It sends each result through its own pipe as an index, a length and the bytes. The parent polls
 * the pipes until all have closed, files the results by index and then waits for the children; a
 * failed worker or a missing result ends in an exception.
 */
#include "tools/lumkin-gen/lib/Workers.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace lumkin::gen {
namespace {

// Jobs are dealt out in small blocks so that slow and fast stretches of indices even out.
constexpr int BLOCK = 4;

// A write may take only part of the data, so the loop goes on from where it stopped and repeats a
// call that a signal interrupted.
bool writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Takes every workers-th block: with 3 workers, worker 1 gets blocks 1, 4 and 7, which are jobs 4
// to 7, 16 to 19 and 28 to 31. It never returns, or the child would carry on with the parent's
// code.
[[noreturn]] void runWorker(int fd, int worker, int workers, int count, const std::function<std::string(int)>& job) {
    int status = 0;
    try {
        for (int block = worker; block * BLOCK < count; block += workers) {
            for (int i = block * BLOCK; i < count && i < (block + 1) * BLOCK; ++i) {
                const std::string result = job(i);
                // The header is in the machine's own byte order, which is fine because both ends
                // run on the same machine.
                const uint32_t header[2] = {static_cast<uint32_t>(i), static_cast<uint32_t>(result.size())};
                if (!writeAll(fd, header, sizeof header) || !writeAll(fd, result.data(), result.size())) {
                    status = 2;
                    break;
                }
            }
            // The break above leaves only the inner loop, so the status has to stop the outer one
            // too.
            if (status != 0) break;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "worker %d: %s\n", worker, e.what());
        status = 3;
    }
    ::close(fd);
    // _exit skips the parent's exit handlers and static destructors, and flushes nothing, so
    // stderr is flushed by hand.
    std::fflush(stderr);
    ::_exit(status);
}

}  // namespace

int CoreCount() {
    // The library returns 0 when it cannot tell the number of cores.
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

// Results stand in job order, whichever worker finishes first. Progress runs in the parent after
// each round of polling, so it may get the same number twice.
std::vector<std::string> RunInWorkers(int count, int workers, const std::function<std::string(int)>& job,
                                      const std::function<void(int)>& progress) {
    std::vector<std::string> results(static_cast<size_t>(count));
    if (count <= 0) return results;
    if (workers < 1) workers = 1;
    // Rounded up: 10 jobs make 3 blocks, and a fourth worker would have nothing to do.
    const int blocks = (count + BLOCK - 1) / BLOCK;
    if (workers > blocks) workers = blocks;

    // Text still buffered at the fork would be copied into each child and could be printed more
    // than once.
    std::fflush(stdout);
    std::fflush(stderr);
    struct Child {
        pid_t pid = -1;
        int fd = -1;
        std::string buffer;
    };
    std::vector<Child> children(static_cast<size_t>(workers));
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        const pid_t pid = ::fork();
        if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
        if (pid == 0) {
            ::close(fds[0]);
            // The child inherits the read ends of earlier pipes. Left open, they would keep a
            // sibling's pipe writable after the parent has gone.
            for (int earlier = 0; earlier < w; ++earlier) ::close(children[earlier].fd);
            runWorker(fds[1], w, workers, count, job);
        }
        ::close(fds[1]);
        // With the parent's write end closed, reading meets the end of the pipe once the worker is
        // gone; left open, the loop below would not finish.
        children[w].pid = pid;
        children[w].fd = fds[0];
    }

    int done = 0;
    int open = workers;
    std::vector<char> chunk(1 << 16);
    while (open > 0) {
        std::vector<pollfd> polls;
        std::vector<int> which;
        for (int w = 0; w < workers; ++w) {
            if (children[w].fd >= 0) {
                polls.push_back({children[w].fd, POLLIN, 0});
                which.push_back(w);
            }
        }
        // After an interrupted poll the revents are still 0, so the round below reads nothing and
        // the loop polls again.
        if (::poll(polls.data(), polls.size(), 500) < 0 && errno != EINTR) {
            throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
        }
        for (size_t k = 0; k < polls.size(); ++k) {
            // A closed pipe also sets revents, and the read then returns 0.
            if (polls[k].revents == 0) continue;
            Child& child = children[which[k]];
            const ssize_t n = ::read(child.fd, chunk.data(), chunk.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ::close(child.fd);
                child.fd = -1;
                --open;
                continue;
            }
            child.buffer.append(chunk.data(), static_cast<size_t>(n));
            // One read may bring several records or part of one. A result of 5 bytes needs 13 in
            // the buffer; until then the rest waits for the next read.
            while (child.buffer.size() >= 8) {
                uint32_t header[2];
                std::memcpy(header, child.buffer.data(), sizeof header);
                if (child.buffer.size() < 8 + header[1]) break;
                if (header[0] < results.size()) results[header[0]] = child.buffer.substr(8, header[1]);
                child.buffer.erase(0, 8 + header[1]);
                ++done;
            }
        }
        if (progress) progress(done);
    }
    bool failed = false;
    for (auto& child : children) {
        int status = 0;
        while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {}
        // A child killed by a signal counts as failed, just like one with a nonzero status.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
    }
    if (failed || done != count) {
        throw std::runtime_error("a worker failed after " + std::to_string(done) + " of " + std::to_string(count) +
                                 " jobs");
    }
    return results;
}

}  // namespace lumkin::gen

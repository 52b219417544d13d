/*
 * Starts programs through posix_spawnp, passing the argument vector directly so that no shell
 * parses it, and with standard input taken from /dev/null. StartDetached forks a middle process
 * that spawns the program and exits at once. Any spawn error text comes back to the caller through
 * a close-on-exec pipe, and the program is reparented away from the caller when the middle process
 * exits. RunAndWait spawns the program directly. It can capture the program's standard output
 * through a pipe, reads that pipe to its end, and then reaps the child.
 */
#include "platform/ProcessLauncher.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The pointers point into the strings of `argv`, so `argv` must outlive the result; the trailing
// null is the terminator that the spawn call requires.
std::vector<char*> MakeArgv(const std::vector<std::string>& argv)
{
    std::vector<char*> result;
    result.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        result.push_back(const_cast<char*>(arg.c_str()));
    result.push_back(nullptr);
    return result;
}

bool Spawn(const std::vector<std::string>& argv, int stdoutFd, pid_t* pid, std::string* error)
{
    if (argv.empty() || argv[0].empty()) {
        if (error)
            *error = "no program given";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input comes from /dev/null so that the program never reads the caller's terminal or
    // input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // With a descriptor given, it becomes the program's standard output; -1 leaves the caller's
    // own standard output in place.
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    std::vector<char*> args = MakeArgv(argv);
    // posix_spawnp returns the error number instead of setting errno, hence strerror(rc) below.
    const int rc = posix_spawnp(pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        if (error)
            *error = argv[0] + ": " + std::strerror(rc);
        return false;
    }
    return true;
}

} // namespace

bool ProcessLauncher::StartDetached(const std::vector<std::string>& argv, std::string* error)
{
    // Double fork so the started program is not left as our zombie child.
    int pipeFds[2];
    // Close-on-exec keeps the write end out of the spawned program, so the caller sees end-of-file
    // as soon as the middle process exits, not when the program ends.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        if (error)
            *error = std::strerror(errno);
        return false;
    }
    const pid_t middle = fork();
    if (middle < 0) {
        if (error)
            *error = std::strerror(errno);
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (middle == 0) {
        close(pipeFds[0]);
        pid_t child = 0;
        std::string spawnError;
        const bool ok = Spawn(argv, -1, &child, &spawnError);
        const std::string message = ok ? std::string() : spawnError;
        // Only a failure writes anything, so an empty pipe tells the caller the spawn worked.
        if (!message.empty())
            (void)!write(pipeFds[1], message.data(), message.size());
        // _exit skips atexit handlers and the stdio buffers copied from the parent by fork.
        _exit(ok ? 0 : 1);
    }
    close(pipeFds[1]);
    std::string message;
    char buffer[256];
    ssize_t got;
    // This blocks until the middle process exits and its write end closes.
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, static_cast<std::size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok && error)
        *error = message.empty() ? std::string("could not start ") + argv.front() : message;
    return ok;
}

bool ProcessLauncher::RunAndWait(const std::vector<std::string>& argv, std::string* output, std::string* error)
{
    int pipeFds[2] = {-1, -1};
    if (output && pipe2(pipeFds, O_CLOEXEC) != 0) {
        if (error)
            *error = std::strerror(errno);
        return false;
    }
    pid_t pid = 0;
    const bool started = Spawn(argv, output ? pipeFds[1] : -1, &pid, error);
    if (output) {
        // The parent's copy of the write end must close, or the read below would never see
        // end-of-file.
        close(pipeFds[1]);
        if (started) {
            char buffer[4096];
            ssize_t got;
            // The loop retries after EINTR and stops at end-of-file or on any other error.
            while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
                if (got > 0)
                    output->append(buffer, static_cast<std::size_t>(got));
        }
        close(pipeFds[0]);
    }
    // Spawn has already filled `error`, and both pipe ends are closed above.
    if (!started)
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A non-zero exit status or death by a signal both count as failure.
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok && error)
        *error = argv.front() + " failed";
    return ok;
}

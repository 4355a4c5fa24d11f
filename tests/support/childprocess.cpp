/*
 * Forks; the child runs the body, and the parent aborts unless the child exited normally with
 * status 0.
 */
#include "support/childprocess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <iostream>

namespace Korvan::TestSupport {

void runInChildProcess(const std::function<void()>& body)
{
    const pid_t child = fork();
    if (child < 0)
        std::abort();
    if (child == 0) {
        try {
            body();
        } catch (const std::exception& error) {
            std::cerr << error.what() << "\n";
            // std::_Exit ends the child without running the exit handlers or static destructors it
            // inherited from the parent.
            std::_Exit(1);
        }
        std::_Exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal counts as a failure, as does one that exited with a non-zero
    // status.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
}

} // namespace Korvan::TestSupport

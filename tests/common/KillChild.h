#pragma once
// Forks a child running `body`, which reports numbers through a pipe; hands
// the reports to `onReport` until it answers false, then kills the child with
// SIGKILL, as a power cut or a killed process would end a write.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

namespace test_common {

template <class Body, class OnReport>
void RunAndKill(Body body, OnReport onReport) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        try {
            body(fds[1]);
        } catch (...) {
            _exit(2);
        }
        _exit(1);  // bodies run until killed
    }
    close(fds[1]);
    int32_t value = 0;
    bool killed = false;
    while (read(fds[0], &value, sizeof value) == sizeof value) {
        if (!onReport(value)) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
    }
    close(fds[0]);
    if (!killed) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(killed) << "the child ended on its own, status " << status;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

}  // namespace test_common

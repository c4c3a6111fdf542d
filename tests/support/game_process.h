// Starting a program with its standard input and output on pipes to us, as
// another program drives the headless game.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace gameprocess {

struct Piped {
    pid_t pid = -1;
    int to = -1;    // the program's standard input
    int from = -1;  // its standard output
};

// Starts args[0] with the arguments after it; its standard error goes to
// `errFd`, or nowhere when that is -1. A failed start gives pid -1.
inline Piped startPiped(std::vector<std::string> args, int errFd = -1) {
    Piped p;
    int in[2], out[2];
    if (pipe(in) != 0) return p;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return p;
    }
    p.pid = fork();
    if (p.pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        const int err = errFd >= 0 ? errFd : ::open("/dev/null", O_WRONLY);
        if (err >= 0) dup2(err, 2);
        close(in[1]);
        close(out[0]);
        std::vector<char *> argv;
        for (auto &a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    p.to = in[1];
    p.from = out[0];
    return p;
}

}  // namespace gameprocess

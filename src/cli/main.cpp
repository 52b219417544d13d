/*
 * Passes the arguments after the program name to RunCli with the standard streams, and returns its
 * exit code.
 */
#include "cli/RunCli.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RunCli(args, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}

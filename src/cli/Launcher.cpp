// kantorel-cli itself: answers --help and mistakes, and hands every command to
// the program beside it that runs it (see CommandTable.h). It links neither Qt
// nor the core, so that handing over costs about a millisecond.

#include "cli/CommandTable.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

using namespace kantorel::cli;

namespace {

// The folder of this executable (symbolic links resolved), never a search path:
// the runner that is started is always the one installed beside it.
std::string ownFolder()
{
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    std::string p(path, size_t(n));
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

} // namespace

int main(int argc, char** argv)
{
    // Asked for, the usage is the output; as the answer to a mistake, it is an error.
    if (argc < 2) {
        printUsage(stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "--help") == 0) {
        printUsage(stdout);
        return 0;
    }
    const CommandEntry* command = findCommand(argv[1]);
    if (!command) {
        std::fprintf(stderr, "kantorel-cli: unknown command \"%s\"\n", argv[1]);
        printUsage(stderr);
        return 2;
    }
    const std::string folder = ownFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "kantorel-cli %s: cannot find the folder of the program\n", command->name);
        return 1;
    }
    // A page picture is a few megabytes written once: in huge pages the kernel
    // maps it with a few faults instead of a thousand, which is a tenth of the
    // time of drawing one page. Settings of the user's own are left alone.
    ::setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 0);
    std::string runner = folder + '/' + runnerFile(command->runner);
    argv[0] = runner.data();
    ::execv(runner.c_str(), argv);
    std::fprintf(stderr, "kantorel-cli %s: cannot start %s: %s\n", command->name, runner.c_str(), std::strerror(errno));
    return 1;
}

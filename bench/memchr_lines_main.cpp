// corvane-memchr-lines FILE: the lines of a file counted with memchr, read 128 KiB at a time; the
// reference a capture import is measured against (bench/import_ratio.sh). It pays the system's
// copy of each block; the import maps a regular file instead and takes its bytes in place.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvane-memchr-lines FILE\n");
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    static char block[1 << 17];
    unsigned long long lines = 0;
    for (ssize_t n; (n = read(fd, block, sizeof block)) > 0;) {
        const char* p = block;
        const char* const end = block + n;
        while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr) {
            ++lines;
            ++p;
        }
    }
    close(fd);
    std::printf("%llu\n", lines);
    return 0;
}

// The floor for reading a file whole: map it and touch every page once. The
// command-line program's time on the same file is measured against this.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: map_touch FILE\n");
        return 2;
    }
    int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size == 0) return 1;
    const size_t size = size_t(st.st_size);
    void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (at == MAP_FAILED) return 1;
    const auto* bytes = static_cast<const volatile unsigned char*>(at);
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    unsigned sum = 0;
    for (size_t i = 0; i < size; i += page) sum += bytes[i];
    std::printf("%u\n", sum);
    return 0;
}

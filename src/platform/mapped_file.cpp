#include "platform/mapped_file.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>

namespace corvane {

namespace {

// The live mappings, where the fault handler looks for a faulting address; lock-free atomics
// only, as a signal handler may read them. A mapping that finds no free slot is not made.
struct Slot {
    std::atomic<bool> taken{false};
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::size_t> length{0};   // whole pages
    std::atomic<bool> lost{false};
};
Slot gSlots[8];

std::mutex gInstalling;
struct sigaction gPrevious {};
std::atomic<std::size_t> gPageSize{0};

void OnBusError(int signal, siginfo_t* info, void*) {
    // A fault (the system's, not one sent by a program) in a live mapping: the file got shorter.
    // Zero pages stand in for the lost part, from the faulting page to the mapping's end, and the
    // read is made again on them.
    if (info->si_code > 0) {
        const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
        const std::uintptr_t page = address & ~(gPageSize.load() - 1);
        for (Slot& slot : gSlots) {
            const std::uintptr_t begin = slot.begin.load();
            const std::size_t length = slot.length.load();
            if (begin == 0 || address < begin || address - begin >= length) continue;
            void* zeros = ::mmap(reinterpret_cast<void*>(page), begin + length - page, PROT_READ,
                                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
            if (zeros == MAP_FAILED) break;
            slot.lost.store(true);
            return;
        }
    }
    // Anything else is handled as it was before: a fault repeats once the handler returns, a
    // signal sent by a program is sent again.
    ::sigaction(signal, &gPrevious, nullptr);
    if (info->si_code <= 0) ::raise(signal);
}

// Puts the handler in place, also after another one took its place since.
bool InstallHandler() {
    const std::lock_guard<std::mutex> hold(gInstalling);
    struct sigaction current {};
    if (::sigaction(SIGBUS, nullptr, &current) != 0) return false;
    if ((current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == OnBusError) return true;
    gPageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    gPrevious = current;
    return ::sigaction(SIGBUS, &action, nullptr) == 0;
}

}  // namespace

std::unique_ptr<MappedFile> MappedFile::Map(std::FILE* file, std::size_t atLeast) {
    // A 32-bit address space has no room for a large capture; it is read instead.
    if (sizeof(void*) < 8) return nullptr;
    const int fd = ::fileno(file);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size == 0 || size < atLeast || !InstallHandler()) return nullptr;
    int slot = 0;
    for (bool free = false; slot < static_cast<int>(std::size(gSlots)); ++slot, free = false)
        if (gSlots[slot].taken.compare_exchange_strong(free, true)) break;
    if (slot == static_cast<int>(std::size(gSlots))) return nullptr;
    Slot& s = gSlots[slot];
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED) {
        s.taken = false;
        return nullptr;
    }
    // Read once, from start to end: the system may read further ahead.
    ::madvise(data, size, MADV_SEQUENTIAL);
    const std::size_t page = gPageSize;
    s.lost = false;
    s.length = (size + page - 1) / page * page;
    s.begin = reinterpret_cast<std::uintptr_t>(data);
    return std::unique_ptr<MappedFile>(new MappedFile(fd, static_cast<const char*>(data), size, slot, &s.lost));
}

std::size_t MappedFile::SizeNow() const {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

MappedFile::~MappedFile() {
    Slot& s = gSlots[slot_];
    s.begin = 0;
    s.length = 0;
    ::munmap(const_cast<char*>(data_), size_);
    s.taken = false;
}

}  // namespace corvane

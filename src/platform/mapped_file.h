#pragma once
// A regular file's bytes mapped into memory for reading, so a long read takes them in place
// instead of having the system copy them. A file made shorter while it is mapped would end the
// program with SIGBUS at the first byte read past its new end; here one process-wide handler maps
// zero pages over the lost part instead and marks the mapping lost, and the reader, asking Lost(),
// ends the file there.

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <memory>

namespace corvane {

class MappedFile {
public:
    // Maps the regular file open as file, as long as it is now, when that is at least atLeast
    // bytes; nullptr for anything else (a pipe, a stream in memory, a shorter file) and where the
    // system refuses (a file system that cannot map, the address space): the caller reads the
    // file instead then. The file must stay open while it is mapped.
    static std::unique_ptr<MappedFile> Map(std::FILE* file, std::size_t atLeast);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    // True once a page lost to a cut (or one the system could not read) was read: from that page
    // to the end, the bytes read are zeros.
    bool Lost() const { return lost_->load(std::memory_order_relaxed); }
    // How long the file is now (it may have been cut or have grown since it was mapped); 0 when
    // that cannot be told.
    std::size_t SizeNow() const;

private:
    MappedFile(int fd, const char* data, std::size_t size, int slot, const std::atomic<bool>* lost)
        : fd_(fd), data_(data), size_(size), slot_(slot), lost_(lost) {}

    int fd_;
    const char* data_;
    std::size_t size_;
    int slot_;   // where the fault handler finds the mapping
    const std::atomic<bool>* lost_;
};

}  // namespace corvane

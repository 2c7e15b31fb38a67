#pragma once
// The result of an operation that can fail on outside input: OK, or a kind and a one-line message
// for the user. Callers ask the kind (IsNotFound(), ...), never errno.

#include <string>
#include <utility>

namespace corvane {

class Status {
public:
    enum class Kind {
        Ok,
        NotFound,     // no such file (or folder on its path)
        IsDirectory,  // a folder where a file was wanted
        NotAFile,     // a device, a socket or another special file where a file was wanted
        Corrupt,      // the contents break their format
        IoError,      // the system refused or failed a read or write
        Invalid,      // a value outside what the operation accepts
    };

    static Status Ok() { return Status(); }
    static Status NotFound(std::string message) { return Status(Kind::NotFound, std::move(message)); }
    static Status IsDirectory(std::string message) { return Status(Kind::IsDirectory, std::move(message)); }
    static Status NotAFile(std::string message) { return Status(Kind::NotAFile, std::move(message)); }
    static Status Corrupt(std::string message) { return Status(Kind::Corrupt, std::move(message)); }
    static Status IoError(std::string message) { return Status(Kind::IoError, std::move(message)); }
    static Status Invalid(std::string message) { return Status(Kind::Invalid, std::move(message)); }

    bool ok() const { return kind_ == Kind::Ok; }
    explicit operator bool() const { return ok(); }
    Kind kind() const { return kind_; }
    bool IsNotFound() const { return kind_ == Kind::NotFound; }
    bool IsDirectory() const { return kind_ == Kind::IsDirectory; }
    bool IsNotAFile() const { return kind_ == Kind::NotAFile; }
    bool IsCorrupt() const { return kind_ == Kind::Corrupt; }
    bool IsIoError() const { return kind_ == Kind::IoError; }
    bool IsInvalid() const { return kind_ == Kind::Invalid; }
    const std::string& message() const { return message_; }

    // The same kind told in other words, such as the file's name put in front of the reason.
    Status Reworded(std::string message) const { return ok() ? *this : Status(kind_, std::move(message)); }

private:
    Status() = default;
    Status(Kind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

    Kind kind_ = Kind::Ok;
    std::string message_;
};

}  // namespace corvane

#pragma once
// The result of an operation that can fail on outside input: OK, or a kind and a one-line message
// for the user. Callers ask the kind (IsNotFound(), IsCancelled(), ...), never errno or the text.
//
// A failure has two parts: its reason ("Permission denied", from the system or the check that
// failed) and, once a caller says what failed, its subject ("Could not save game.crv"). They are
// joined here alone, so no caller concatenates them or guesses whether a message names its file.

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
        Cancelled,    // the user gave up (a key while waiting): nothing to tell
        Locked,       // another program holds the file for writing
        Changed,      // the file on disk is no longer the one that was read
    };

    static Status Ok() { return Status(); }
    static Status NotFound(std::string reason) { return Status(Kind::NotFound, std::move(reason)); }
    static Status IsDirectory(std::string reason) { return Status(Kind::IsDirectory, std::move(reason)); }
    static Status NotAFile(std::string reason) { return Status(Kind::NotAFile, std::move(reason)); }
    static Status Corrupt(std::string reason) { return Status(Kind::Corrupt, std::move(reason)); }
    static Status IoError(std::string reason) { return Status(Kind::IoError, std::move(reason)); }
    static Status Invalid(std::string reason) { return Status(Kind::Invalid, std::move(reason)); }
    static Status Cancelled() { return Status(Kind::Cancelled, {}); }
    static Status Locked(std::string reason) { return Status(Kind::Locked, std::move(reason)); }
    static Status Changed(std::string reason) { return Status(Kind::Changed, std::move(reason)); }

    bool ok() const { return kind_ == Kind::Ok; }
    explicit operator bool() const { return ok(); }
    Kind kind() const { return kind_; }
    bool IsNotFound() const { return kind_ == Kind::NotFound; }
    bool IsDirectory() const { return kind_ == Kind::IsDirectory; }
    bool IsNotAFile() const { return kind_ == Kind::NotAFile; }
    bool IsCorrupt() const { return kind_ == Kind::Corrupt; }
    bool IsIoError() const { return kind_ == Kind::IoError; }
    bool IsInvalid() const { return kind_ == Kind::Invalid; }
    bool IsCancelled() const { return kind_ == Kind::Cancelled; }
    bool IsLocked() const { return kind_ == Kind::Locked; }
    bool IsChanged() const { return kind_ == Kind::Changed; }

    // Why it failed, alone: "Permission denied".
    const std::string& reason() const { return reason_; }
    // What failed, naming its file: "Could not save game.crv"; empty until a caller says.
    const std::string& subject() const { return subject_; }

    // The one line for the user: "SUBJECT: REASON." ("Could not save game.crv: Permission
    // denied."); a broken format as "SUBJECT (REASON)."; a subject alone as "SUBJECT."; the
    // reason alone while there is no subject.
    std::string message() const {
        if (subject_.empty()) return reason_;
        if (reason_.empty()) return subject_ + ".";
        if (kind_ == Kind::Corrupt) return subject_ + " (" + reason_ + ").";
        return subject_ + ": " + reason_ + ".";
    }

    // The same failure, now saying what failed. An OK status stays OK.
    Status About(std::string subject) const {
        Status named = *this;
        if (!ok()) named.subject_ = std::move(subject);
        return named;
    }
    // The same kind, with no reason of its own: the subject tells it all ("NAME is not a regular file").
    Status Only(std::string subject) const {
        Status named = About(std::move(subject));
        if (!ok()) named.reason_.clear();
        return named;
    }

private:
    Status() = default;
    Status(Kind kind, std::string reason) : kind_(kind), reason_(std::move(reason)) {}

    Kind kind_ = Kind::Ok;
    std::string reason_;
    std::string subject_;
};

}  // namespace corvane

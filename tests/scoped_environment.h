#pragma once
// HOME, another variable or the character locale changed for the span of a scope, and put back
// afterwards.

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace corvane::testing {

// An environment variable set (or, with no value, unset) for the span of a scope.
class ScopedVariable {
public:
    ScopedVariable(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        if (value) ::setenv(name_.c_str(), value->c_str(), 1);
        else ::unsetenv(name_.c_str());
    }
    ~ScopedVariable() {
        if (old_) ::setenv(name_.c_str(), old_->c_str(), 1);
        else ::unsetenv(name_.c_str());
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

class ScopedHome : public ScopedVariable {
public:
    explicit ScopedHome(const std::string& home) : ScopedVariable("HOME", home) {}
};

class ScopedLocale {
public:
    explicit ScopedLocale(const char* name) : old_(std::setlocale(LC_CTYPE, nullptr)) {
        ok_ = std::setlocale(LC_CTYPE, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_CTYPE, old_.c_str()); }
    bool ok() const { return ok_; }

private:
    std::string old_;
    bool ok_ = false;
};

}  // namespace corvane::testing

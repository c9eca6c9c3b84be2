#pragma once
// A limit on the size of the files this process writes, for the life of the object: a save stopped by it fails
// as one that a full disk stops, part way through. The program itself ignores SIGXFSZ (its start does), so
// that such a save is reported by its own check of the bytes written; a test of code that does not start the
// program asks the limit to ignore the signal for its life (IgnoreSignal::Yes), and one that tests the
// program's own handling leaves it as it is.
//   { FileSizeLimit limit(64, FileSizeLimit::IgnoreSignal::Yes); QVERIFY(limit.set()); save(); }

#include <sys/resource.h>

#include <csignal>
#include <cstdint>

class FileSizeLimit {
public:
    enum class IgnoreSignal { No, Yes };
    FileSizeLimit(std::int64_t bytes, IgnoreSignal ignore)
    {
        if (::getrlimit(RLIMIT_FSIZE, &was_) != 0)
            return;
        if (ignore == IgnoreSignal::Yes) {
            oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
            signalSet_ = true;
        }
        rlimit small = was_;
        small.rlim_cur = rlim_t(bytes);
        set_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        if (set_)
            ::setrlimit(RLIMIT_FSIZE, &was_);
        if (signalSet_)
            std::signal(SIGXFSZ, oldSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool set() const { return set_; }

private:
    rlimit was_{};
    void (*oldSignal_)(int) = SIG_DFL;
    bool signalSet_ = false;
    bool set_ = false;
};

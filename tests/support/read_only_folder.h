// Test support: a folder in which nothing can be created, renamed or removed
// while the guard lives. Permissions do not bind the superuser, so when the
// tests run as root the folder also gets the file system's immutable
// attribute. Tests check Is_Read_Only and skip where neither works.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace brindle::test {

class TRead_Only_Folder {
public:
    explicit TRead_Only_Folder(std::string path) : Path(std::move(path)) {
        struct stat status {};
        if (::stat(Path.c_str(), &status) == 0) Mode = status.st_mode & 07777;
        ::chmod(Path.c_str(), 0555);
        if (::geteuid() == 0) Immutable = Set_Immutable(true);
    }
    ~TRead_Only_Folder() {
        if (Immutable) Set_Immutable(false);
        ::chmod(Path.c_str(), Mode);
    }
    TRead_Only_Folder(const TRead_Only_Folder&) = delete;
    TRead_Only_Folder& operator=(const TRead_Only_Folder&) = delete;

    /// A file cannot be made in the folder.
    bool Is_Read_Only() const {
        const std::string probe = Path + "/.brindle-probe";
        const int file = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (file < 0) return true;
        ::close(file);
        ::unlink(probe.c_str());
        return false;
    }

private:
    bool Set_Immutable(bool on) const {
        const int folder = ::open(Path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) return false;
        int flags = 0;
        bool done = ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(folder, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(folder);
        return done;
    }

    std::string Path;
    mode_t Mode = 0755;
    bool Immutable = false;
};

}  // namespace brindle::test

// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and safely replacing the player's files.
#include "runtime/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace mv {
namespace {

constexpr int kMostLinks = 40;  // as the kernel follows at most
// A temporary younger than this may be another copy of the game saving right now.
constexpr std::time_t kStaleSeconds = 60;
// A save's temporary is `.<name>.marovant-XXXXXX` beside its file: hidden, and by a name
// no one else gives a file, so that only the game's own are ever cleared away.
constexpr const char* kTempMark = ".marovant-";

// Only whole mebibytes are shortened: 67108864 gives "64 MiB", while 1572864 stays "1572864
// bytes".
std::string size_text(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

// "save.txt" gives ".", "/save.txt" gives "/" and "a/b.txt" gives "a", so the result can be opened
// as a directory in each case.
std::string dir_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// write() may take only part of the text, so the loop goes on from `done`; a call interrupted by a
// signal is repeated.
bool write_all(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Temporaries of this file that a save cut short left behind: only files the game can
// tell are its own (its name for them, a regular file of the player's with one link, not
// touched for a minute); anything else by a like name is the player's and is left alone.
void remove_stale_temporaries(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  const std::string prefix = "." + name + kTempMark;
  const std::time_t now = std::time(nullptr);
  while (const dirent* e = ::readdir(d)) {
    const std::string f = e->d_name;
    if (f.size() != prefix.size() + 6 || f.compare(0, prefix.size(), prefix) != 0) continue;
    struct stat st {};
    const std::string p = dir + "/" + f;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != ::geteuid())
      continue;
    if (now - st.st_mtime < kStaleSeconds) continue;
    ::unlink(p.c_str());
  }
  ::closedir(d);
}

// The mask can only be read by setting it, so it is set to 0 and put back at once. A mask of 022
// gives 0644.
mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

// `out` holds the whole file on Ok and is empty otherwise. A missing file leaves `error`
// untouched, so callers can tell it from a failure. A file of exactly `most_bytes` is accepted.
ReadResult read_regular_file(const std::string& path, std::size_t most_bytes, std::string& out,
                             std::string& error) {
  out.clear();
  // Without blocking: opening a FIFO for reading would wait for a writer for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::Missing;
    error = std::strerror(errno);
    return ReadResult::Failed;
  }
  struct stat st {};
  ReadResult result = ReadResult::Ok;
  if (::fstat(fd, &st) != 0) {
    error = std::strerror(errno);
    result = ReadResult::Failed;
  } else if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? "is a directory" : "not a regular file";
    result = ReadResult::Failed;
  } else if (static_cast<unsigned long long>(st.st_size) > most_bytes) {
    error = "larger than " + size_text(most_bytes);
    result = ReadResult::Failed;
  } else {
    std::vector<char> buf(64 * 1024);
    for (;;) {
      const ssize_t n = ::read(fd, buf.data(), buf.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        error = std::strerror(errno);
        result = ReadResult::Failed;
        break;
      }
      if (n == 0) break;
      out.append(buf.data(), static_cast<size_t>(n));
      if (out.size() > most_bytes) {  // it grew while being read
        error = "larger than " + size_text(most_bytes);
        result = ReadResult::Failed;
        break;
      }
    }
  }
  ::close(fd);
  if (result != ReadResult::Ok) out.clear();
  return result;
}

// The file is opened without O_TRUNC and emptied only after fstat has shown it to be regular. The
// caller owns the returned descriptor, which blocks again as usual; -1 means failure.
int open_regular_for_writing(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    // A FIFO that no one reads answers "No such device or address": say what it is.
    struct stat st {};
    error = errno == ENXIO && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? "not a regular file"
                                                                                     : std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? "is a directory" : "not a regular file";
    ::close(fd);
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (::ftruncate(fd, 0) != 0 || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

// Follows the last part of the path link by link. A name that does not exist is a success, so a
// new file can be created there, also through a dangling link.
bool resolve_links(const std::string& path, std::string& target, std::string& error) {
  std::string p = path;
  // The extra pass looks at what the fortieth link points to; if that is yet another link, the
  // loop runs out and gives ELOOP.
  for (int i = 0; i <= kMostLinks; ++i) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) {
      if (errno == ENOENT) {
        target = p;
        return true;
      }
      error = std::strerror(errno);
      return false;
    }
    if (!S_ISLNK(st.st_mode)) {
      target = p;
      return true;
    }
    std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size());
    if (n < 0) {
      error = std::strerror(errno);
      return false;
    }
    std::string link(buf.data(), static_cast<size_t>(n));
    if (link.empty()) {
      error = std::strerror(ENOENT);
      return false;
    }
    // A relative link counts from the folder holding the link: "/a/b" pointing to "c" becomes
    // "/a/c".
    p = link.front() == '/' ? link : dir_of(p) + "/" + link;
  }
  error = std::strerror(ELOOP);
  return false;
}

int begin_replacing(const std::string& path, Replacement& r, std::string& error, Links links) {
  r = Replacement{};
  std::string target = path;
  if (links == Links::Follow && !resolve_links(path, target, error)) return -1;
  const std::string dir = dir_of(target);
  const std::string name = name_of(target);
  remove_stale_temporaries(dir, name);

  mode_t mode = new_file_mode();
  struct stat st {};
  const bool replaced_link =
      links == Links::Replace && ::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  if (!replaced_link && ::stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      error = S_ISDIR(st.st_mode) ? "is a directory" : "not a regular file";
      return -1;
    }
    // A file the player made read-only is one they want left as it is.
    if ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) {
      error = "the file is read-only";
      return -1;
    }
    mode = st.st_mode & 07777;
  }

  std::string temp = dir + "/." + name + kTempMark + "XXXXXX";
  // mkostemp creates with O_EXCL: it never opens what is already there, symlink or not.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0 || ::fchmod(fd, mode) != 0) {
    error = std::strerror(errno);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(temp.c_str());
    }
    return -1;
  }
  r.temp = temp;
  r.target = target;
  r.dir = dir;
  return fd;
}

bool finish_replacing(int fd, const Replacement& r, int write_error, std::string& error) {
  int saved = write_error;
  bool ok = write_error == 0 && ::fsync(fd) == 0;
  if (write_error == 0 && !ok) saved = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && ::rename(r.temp.c_str(), r.target.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    error = std::strerror(saved ? saved : EIO);
    ::unlink(r.temp.c_str());
    return false;
  }
  // The rename itself lasts only once the directory is on disk.
  const int dfd = ::open(r.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool replace_file(const std::string& path, const std::string& text, std::string& error, Links links) {
  Replacement r;
  const int fd = begin_replacing(path, r, error, links);
  if (fd < 0) return false;
  const int write_error = write_all(fd, text) ? 0 : (errno ? errno : EIO);
  return finish_replacing(fd, r, write_error, error);
}

std::string home_dir() {
  // An empty HOME counts as unset, and the user database is asked instead.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(static_cast<size_t>(size > 0 ? size : 16384));
  struct passwd pw {};
  struct passwd* found = nullptr;
  // ERANGE means the buffer was too small. It doubles until it reaches 1 MiB, which from 16384
  // takes six steps, and is tried once more at that size.
  while (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == ERANGE && buf.size() < (1u << 20))
    buf.resize(buf.size() * 2);
  if (found && found->pw_dir && *found->pw_dir) return found->pw_dir;
  return {};
}

std::string user_dir(UserDir kind) {
  struct Place {
    const char* variable;
    const char* under_home;
  };
  static constexpr Place kPlaces[] = {{"XDG_CONFIG_HOME", "/.config"},
                                      {"XDG_DATA_HOME", "/.local/share"},
                                      {"XDG_STATE_HOME", "/.local/state"},
                                      {"XDG_CACHE_HOME", "/.cache"}};
  const Place& p = kPlaces[static_cast<int>(kind)];
  if (const char* xdg = std::getenv(p.variable); xdg && *xdg == '/') return std::string(xdg) + "/marovant";
  const std::string home = home_dir();
  return home.empty() ? std::string() : home + p.under_home + "/marovant";
}

std::string escape_for_terminal(std::string_view s) {
  static const char* kDigits = "0123456789abcdef";
  std::string out;
  out.reserve(s.size());
  for (const unsigned char c : s) {
    // The backslash is escaped too, so that a literal \x0a in the input cannot be mistaken for an
    // escaped newline. Bytes are handled singly, so a UTF-8 é comes out as \xc3\xa9.
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      out += "\\x";
      out.push_back(kDigits[c >> 4]);
      out.push_back(kDigits[c & 15]);
    }
  }
  return out;
}

}  // namespace mv

// The kept names of folders for the case-blind lookup, and their change notices.
#include "platform/fs/folder_names.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <list>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/fs/name_match.h"

namespace plat::fs {
namespace {

// Folders whose names are kept at most; the one looked up least recently goes first.
constexpr size_t kMostFolders = 16;
// The notices that change a folder's names, and those that end the watch of it.
constexpr uint32_t kNameChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t kWatchEnds = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;

// The name as EqualsCaseBlind compares it.
std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = FoldAscii(c);
  return folded;
}

// The names of one folder, grouped by their case-blind form.
class Names {
 public:
  void Add(std::string_view name) {
    std::vector<std::string>& same = by_folded_[Folded(name)];
    if (std::find(same.begin(), same.end(), name) == same.end()) same.emplace_back(name);
  }
  void Remove(std::string_view name) {
    const auto it = by_folded_.find(Folded(name));
    if (it == by_folded_.end()) return;
    std::vector<std::string>& same = it->second;
    same.erase(std::remove(same.begin(), same.end(), name), same.end());
    if (same.empty()) by_folded_.erase(it);
  }
  std::string Unique(std::string_view name) const {
    const auto it = by_folded_.find(Folded(name));
    return it != by_folded_.end() && it->second.size() == 1 ? it->second[0] : std::string();
  }

 private:
  std::unordered_map<std::string, std::vector<std::string>> by_folded_;
};

// Every name of a folder (a Linux path, empty for the current folder); false when it
// cannot be listed.
bool ListNames(const std::string& folder, Names* names) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return false;
  while (const dirent* e = readdir(dir)) names->Add(e->d_name);
  closedir(dir);
  return true;
}

std::string ListedMatch(const std::string& folder, std::string_view name) {
  Names names;
  return ListNames(folder, &names) ? names.Unique(name) : std::string();
}

struct Watched {
  std::string folder;  // as first watched, ending in '/'
  dev_t device = 0;
  ino_t inode = 0;
  Names names;
};

// The kept folders. Each is watched for changes of its names; a notice that the watch
// ended, or that notices were lost, forgets it.
class FolderNames {
 public:
  std::string Match(const std::string& folder, std::string_view name) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A child process shares the notices of its parent's descriptor: it must neither take
    // them from the parent nor trust names kept before it began.
    if (owner_ != getpid()) Restart();
    // Relative folders change with the current folder: listed each time.
    if (notices_ < 0 || folder.empty() || folder[0] != '/') return ListedMatch(folder, name);
    TakeNotices();
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      Forget(folder);
      return ListedMatch(folder, name);
    }
    if (Watched* w = Find(folder); w != nullptr && w->device == st.st_dev && w->inode == st.st_ino) {
      return w->names.Unique(name);
    }
    Forget(folder);
    // The watch comes before the listing, so that a change during the listing leaves its
    // notice; the notices are applied to the names whether the listing saw the change or not.
    const int wd = inotify_add_watch(notices_, folder.c_str(), kNameChanges | kWatchEnds | IN_ONLYDIR);
    if (wd < 0) return ListedMatch(folder, name);
    Watched& w = watched_[wd];
    const bool shared = std::any_of(paths_.begin(), paths_.end(),
                                    [wd](const auto& p) { return p.second == wd; });
    if (!shared) {
      w = Watched{};
      struct stat listed;
      if (!ListNames(folder, &w.names) || stat(folder.c_str(), &listed) != 0 ||
          listed.st_dev != st.st_dev || listed.st_ino != st.st_ino) {
        // Replaced meanwhile: nothing kept.
        watched_.erase(wd);
        inotify_rm_watch(notices_, wd);
        return ListedMatch(folder, name);
      }
      w.folder = folder;
      w.device = st.st_dev;
      w.inode = st.st_ino;
    }
    paths_.emplace_front(folder, wd);
    if (paths_.size() > kMostFolders) {
      const int oldest = paths_.back().second;
      paths_.pop_back();
      Unwatch(oldest);
    }
    return watched_[wd].names.Unique(name);
  }

  void ForgetAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [wd, w] : watched_) inotify_rm_watch(notices_, wd);
    watched_.clear();
    paths_.clear();
  }

 private:
  // The kept folder of `folder`, made the most recently looked up.
  Watched* Find(const std::string& folder) {
    const auto it = std::find_if(paths_.begin(), paths_.end(),
                                 [&folder](const auto& p) { return p.first == folder; });
    if (it == paths_.end()) return nullptr;
    paths_.splice(paths_.begin(), paths_, it);
    const auto w = watched_.find(it->second);
    return w != watched_.end() ? &w->second : nullptr;
  }

  void Forget(const std::string& folder) {
    const auto it = std::find_if(paths_.begin(), paths_.end(),
                                 [&folder](const auto& p) { return p.first == folder; });
    if (it == paths_.end()) return;
    const int wd = it->second;
    paths_.erase(it);
    Unwatch(wd);
  }

  // Ends the watch `wd` once no kept path names its folder.
  void Unwatch(int wd) {
    if (std::any_of(paths_.begin(), paths_.end(), [wd](const auto& p) { return p.second == wd; })) {
      return;
    }
    if (watched_.erase(wd) != 0) inotify_rm_watch(notices_, wd);
  }

  void Drop(int wd) {
    watched_.erase(wd);
    paths_.remove_if([wd](const auto& p) { return p.second == wd; });
  }

  void TakeNotices() {
    alignas(inotify_event) char buffer[1 << 14];
    for (;;) {
      const ssize_t got = read(notices_, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return;  // none waiting (EAGAIN)
      for (ssize_t at = 0; at < got;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        if ((e->mask & IN_Q_OVERFLOW) != 0) {
          // Notices were lost: no kept name can be trusted.
          for (const auto& [wd, w] : watched_) inotify_rm_watch(notices_, wd);
          watched_.clear();
          paths_.clear();
          continue;
        }
        const auto w = watched_.find(e->wd);
        if (w == watched_.end()) continue;
        if ((e->mask & kWatchEnds) != 0) {
          if ((e->mask & IN_IGNORED) == 0) inotify_rm_watch(notices_, e->wd);
          Drop(e->wd);
        } else if (e->len > 0) {
          // The name is looked at as it is now: the notices of one change do not always say
          // what it left (an exchange of two names gives a move each way).
          const std::string_view name(e->name);
          struct stat st;
          if (lstat((w->second.folder + e->name).c_str(), &st) == 0) {
            w->second.names.Add(name);
          } else {
            w->second.names.Remove(name);
          }
        }
      }
    }
  }

  void Restart() {
    if (notices_ >= 0) close(notices_);
    watched_.clear();
    paths_.clear();
    owner_ = getpid();
    notices_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  }

  std::mutex mutex_;
  pid_t owner_ = -1;
  int notices_ = -1;  // the inotify descriptor; -1 where the system gives none
  std::unordered_map<int, Watched> watched_;   // by watch descriptor
  std::list<std::pair<std::string, int>> paths_;  // folder path and its watch, latest first
};

FolderNames& Kept() {
  static FolderNames* kept = new FolderNames();  // never destroyed: used until the exit
  return *kept;
}

}  // namespace

std::string UniqueCaseBlindMatch(const std::string& folder, std::string_view name) {
  return Kept().Match(folder, name);
}

void ForgetFolderNames() {
  Kept().ForgetAll();
}

}  // namespace plat::fs

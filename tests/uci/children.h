// What the tests check after every run of an external program: that none
// of our children is left, running or as a zombie.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The processes whose parent is this one, zombies included.
inline std::vector<pid_t> ChildProcesses() {
  std::vector<pid_t> children;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return children;
  const pid_t self = getpid();
  while (dirent* entry = readdir(proc)) {
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    // Read with plain read(): a process that ends between readdir and the
    // read makes it fail with ESRCH, which a stream reports by throwing.
    std::string text;
    const int fd = open((std::string("/proc/") + entry->d_name + "/stat").c_str(), O_RDONLY);
    if (fd < 0) continue;
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, std::size_t(got));
    ::close(fd);
    // "pid (name) state ppid ...": the name may hold anything, up to the last ")".
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(text.substr(close + 1));
    std::string state;
    pid_t parent = 0;
    rest >> state >> parent;
    if (parent == self) children.push_back(pid_t(std::stoi(entry->d_name)));
  }
  closedir(proc);
  return children;
}

// Whether a process of that id still exists (a zombie counts).
inline bool ProcessExists(pid_t pid) {
  return pid > 0 && access(("/proc/" + std::to_string(pid)).c_str(), F_OK) == 0;
}

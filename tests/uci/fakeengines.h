// The misbehaving test engine under the names that choose its behaviour,
// as symbolic links in a folder of the test's own.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class TFakeEngines {
 public:
  TFakeEngines() {
    char pattern[] = "/tmp/tq-fake-engines-XXXXXX";
    if (mkdtemp(pattern) != nullptr) FFolder = pattern;
  }
  ~TFakeEngines() {
    std::error_code ignored;
    if (!FFolder.empty()) std::filesystem::remove_all(FFolder, ignored);
  }
  TFakeEngines(const TFakeEngines&) = delete;
  TFakeEngines& operator=(const TFakeEngines&) = delete;

  // The path that runs the test engine in that mode ("line", "hang" ...).
  std::string Path(const std::string& mode) const {
    const std::string link = FFolder + "/fake-" + mode;
    if (access(link.c_str(), F_OK) != 0) std::filesystem::create_symlink(TQ_FAKE_ENGINE, link);
    return link;
  }
  // A file of the folder that is no program.
  std::string File(const std::string& name, const std::string& text, bool executable) const {
    const std::string path = FFolder + "/" + name;
    FILE* f = fopen(path.c_str(), "w");
    if (f != nullptr) {
      fputs(text.c_str(), f);
      fclose(f);
    }
    chmod(path.c_str(), executable ? 0755 : 0644);
    return path;
  }
  const std::string& Folder() const { return FFolder; }

 private:
  std::string FFolder;
};

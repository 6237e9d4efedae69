#pragma once
// A scratch directory mapped as drive C for a test's lifetime (holding out\beleg.pdf), and the
// tree helpers the file tests share: both work with *at calls so that PATH_MAX does not stop them.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/Files.h"

namespace test_common {

// Removes the contents of a directory tree whose paths may exceed PATH_MAX.
inline void removeTree(int dirfd) {
  const int fd = ::openat(dirfd, ".", O_RDONLY | O_DIRECTORY);
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(fd), ::closedir);
  if (!dir) {
    if (fd >= 0) ::close(fd);
    return;
  }
  while (dirent* e = ::readdir(dir.get())) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (e->d_type == DT_DIR) {
      const int sub = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
      removeTree(sub);
      ::close(sub);
      ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
    } else {
      ::unlinkat(fd, name.c_str(), 0);
    }
  }
}

// Builds root/<segment>/<segment>/... until the relative part is longer than `length`, creates
// the file `leaf` in the deepest directory and returns the relative part ("/<segment>...").
inline std::string makeDeepTree(const std::string& root, std::size_t length, std::size_t segmentLength = 200,
                                const std::string& leaf = "leaf.txt") {
  const std::string segment(segmentLength, 'd');
  std::string rel;
  int fd = ::open(root.c_str(), O_PATH | O_DIRECTORY);
  while (rel.size() <= length) {
    ::mkdirat(fd, segment.c_str(), 0755);
    const int next = ::openat(fd, segment.c_str(), O_PATH | O_DIRECTORY);
    ::close(fd);
    fd = next;
    rel += "/" + segment;
  }
  const int file = ::openat(fd, leaf.c_str(), O_CREAT | O_WRONLY, 0644);
  ::close(file);
  ::close(fd);
  return rel;
}

class ScratchDriveTest : public ::testing::Test {
 protected:
  // `tag` names the scratch directory: /tmp/<tag>.XXXXXX
  explicit ScratchDriveTest(std::string tag) : tag_(std::move(tag)) {}
  void SetUp() override {
    std::string tmpl = "/tmp/" + tag_ + ".XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    platform::setDriveDirectory('C', root_);
    std::filesystem::create_directories(root_ + "/out");
    std::ofstream(root_ + "/out/beleg.pdf") << "x";
  }
  void TearDown() override {
    platform::clearDriveDirectories();
    if (root_.empty()) return;
    const int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
      removeTree(fd);
      ::close(fd);
    }
    ::rmdir(root_.c_str());
  }
  std::string root_;

 private:
  std::string tag_;
};

}  // namespace test_common

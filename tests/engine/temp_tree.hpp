// A fresh directory tree under the system's temporary directory, removed
// when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vornask::testing {

// The directory is named after the process id and the running test, so parallel processes do not
// collide. Create it inside a running test, and only one at a time: a second would get the same
// name and clear the first.
class TempTree {
 public:
  TempTree() {
    root_ = std::filesystem::temp_directory_path() /
            ("vornask-capi-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  ~TempTree() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  std::filesystem::path dir(const std::string& name) const {
    std::filesystem::create_directories(root_ / name);
    return root_ / name;
  }
  std::filesystem::path file(const std::string& name, const std::string& text) const {
    std::filesystem::path p = root_ / name;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, before the path is returned.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace vornask::testing

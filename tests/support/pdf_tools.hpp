// Writing a rendered file and reading it back with the tools users check
// PDFs with (qpdf, poppler's utilities).
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace vornask::testing {

struct ToolRun {
  int status;
  std::string out;  // stdout and stderr
};

inline ToolRun run_tool(const std::string& command) {
  ToolRun r{0, {}};
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return {-1, "popen failed"};
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
  r.status = ::pclose(pipe);
  return r;
}

// Whether the named program is on the PATH.
inline bool tool_available(const std::string& name) {
  return run_tool("command -v '" + name + "' >/dev/null").status == 0;
}

// A rendered file on disk for the tools.
class PdfFile {
 public:
  explicit PdfFile(const std::vector<std::uint8_t>& bytes) {
    path_ = dir_.path() / "out.pdf";
    std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<std::streamsize>(bytes.size()));
  }
  // The tool run on the file, its arguments before the path.
  ToolRun tool(const std::string& name, const std::string& args = "") const {
    return run_tool(name + " " + args + " '" + path_.string() + "'");
  }
  // The file's text as pdftotext extracts it with `args`, UTF-8; empty when
  // it fails.
  std::string text(const std::string& args = "") const {
    if (tool("pdftotext", args + " -enc UTF-8").status != 0) return {};
    std::ifstream in(dir_.path() / "out.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  const std::filesystem::path& path() const { return path_; }
  const std::filesystem::path& dir() const { return dir_.path(); }

 private:
  vornask::testing::TempDir dir_;
  std::filesystem::path path_;
};

}  // namespace vornask::testing

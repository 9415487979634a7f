// The commands of vornask-author. Each takes its arguments after the
// command words and returns the exit status: 0 clean, 1 findings (one per
// line on stdout), 2 bad usage or unreadable input (one line on stderr).
#pragma once

#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace vornask::author {

namespace fs = std::filesystem;

using Args = std::span<const std::string_view>;

inline constexpr int clean = 0;
inline constexpr int findings = 1;
inline constexpr int refused = 2;

struct Streams {
  std::ostream& out;
  std::ostream& err;

  // One line on stderr and the refusal status.
  int refuse(std::string_view message) const;
};

int tables_generate(Args args, const Streams& io);
int tables_audit(Args args, const Streams& io);
int pages_audit(Args args, const Streams& io);
int annotations_audit(Args args, const Streams& io);
int catalog(Args args, const Streams& io);
int formats(Args args, const Streams& io);

}  // namespace vornask::author

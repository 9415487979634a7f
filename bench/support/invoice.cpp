/*
 * Makes the inputs of the document benchmarks and measures the peak memory of the process. The
 * template and definitions are read from files under bench/invoice, while the params are generated
 * from a fixed seed, so the same line count gives the same text on each run. request_json then
 * puts these texts into one JSON request. The two memory functions work as a pair: the reset goes
 * before the measured work and the reading after it.
 */
#include "invoice.hpp"

#include <sys/resource.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "platform/json/json.hpp"

namespace vornask::bench {

namespace json = platform::json;

namespace {

// Throws when the file cannot be opened, so a benchmark does not go on with an empty template.
std::string read_file(const std::string& name) {
  std::ifstream in(std::string(VORNASK_BENCH_DIR) + "/invoice/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read bench/invoice/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// splitmix64: a fixed sequence that needs no library and no seed state.
class Sequence {
 public:
  // between takes a remainder by high - low, so high must be greater than low; equal bounds would
  // divide by zero.
  explicit Sequence(std::uint64_t seed) : state_(seed) {}
  // A number in [low, high).
  std::uint64_t between(std::uint64_t low, std::uint64_t high) { return low + next() % (high - low); }

 private:
  // The sums and products wrap modulo 2^64, which is defined for unsigned integers, so a seed
  // gives the same numbers on every platform.
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  std::uint64_t state_;
};

constexpr std::array<std::string_view, 20> words = {
    "audit",       "shipping",     "review",   "analysis",     "integration",   "subscription", "design",
    "maintenance", "migration",    "licence",  "consulting",   "support",       "deployment",   "software",
    "installation", "testing",     "training", "hardware",     "handling",      "implementation"};

}  // namespace

std::filesystem::path source_dir() { return VORNASK_SOURCE_DIR; }

std::string invoice_template() { return read_file("template.yml"); }
std::string invoice_definitions() { return read_file("definitions.yml"); }

std::string invoice_params(std::size_t lines) {
  // All draws come from this one sequence, so adding, removing or reordering a draw changes every
  // value after it and makes earlier timings hard to compare.
  Sequence seq(20261227);
  json::Array rows;
  rows.reserve(lines + 1);
  std::uint64_t total_cents = 0;
  for (std::size_t i = 1; i <= lines; ++i) {
    std::string desc = "Line " + std::to_string(i) + ":";
    // The upper bound is excluded, so a description has 8 to 15 words.
    const std::uint64_t count = seq.between(8, 16);
    for (std::uint64_t k = 0; k < count; ++k) {
      desc += ' ';
      // The step of 7 and a draw of 0 to 2 put neighbouring words 5 to 9 places apart, so no word
      // follows itself. For i = 1, k = 2 and a draw of 1 the index is 16, "training".
      desc += words[(i + k * 7 + seq.between(0, 3)) % words.size()];
    }
    const std::uint64_t qty = seq.between(1, 10);
    const std::uint64_t price_cents = seq.between(100, 2000);
    // Summed in whole cents and divided by 100 only when written, so no rounding error builds up
    // over many lines. Three at 1250 cents add 3750 and are written as 37.5.
    total_cents += qty * price_cents;
    json::Object row;
    row.emplace("desc", std::move(desc));
    row.emplace("qty", qty);
    row.emplace("price", static_cast<double>(price_cents) / 100);
    row.emplace("amount", static_cast<double>(qty * price_cents) / 100);
    rows.emplace_back(std::move(row));
  }
  // The total is one more row of the same list, marked by isTotal, with null where a sum has no
  // quantity or price. With zero lines it is the only row.
  json::Object total;
  total.emplace("desc", "Total");
  total.emplace("qty", nullptr);
  total.emplace("price", nullptr);
  total.emplace("amount", static_cast<double>(total_cents) / 100);
  total.emplace("isTotal", true);
  rows.emplace_back(std::move(total));
  json::Object params;
  params.emplace("invoiceNo", "INV-2026-0042");
  params.emplace("billTo", "Example Trading Co., 1-2-3 Marunouchi, Tokyo");
  params.emplace("issueDate", "2026-12-01");
  params.emplace("dueDate", "2026-12-31");
  params.emplace("lines", std::move(rows));
  return json::write(params);
}

// Adds whole items until the text has at least the wanted bytes. Bottom margins cycle through 0 to
// 6 and font sizes through 8 to 12, so neighbouring items differ in style.
std::string large_template(std::size_t bytes) {
  std::string out =
      "version: 1\nname: large\npage:\n  size: A4\n  margin: 40\nsections:\n  body:\n    type: flow\n    items:\n";
  for (std::size_t i = 0; out.size() < bytes; ++i) {
    const std::string n = std::to_string(i);
    out += "      - type: text\n        id: item" + n + "\n";
    out += "        text: \"Line {invoiceNo} number " + n + " with a few words\"\n";
    out += "        box: {margin: {bottom: " + std::to_string(i % 7) + "}, padding: 2}\n";
    out += "        style: {fontSize: " + std::to_string(8 + i % 5) + ", textAlign: right, color: '#333333'}\n";
  }
  return out;
}

std::string request_json(const RequestParts& parts) {
  json::Object request;
  request.emplace("template", parts.template_);
  request.emplace("definitions", parts.definitions);
  request.emplace("params", parts.params);
  request.emplace("lang", "en-US");
  json::Array font_dirs;
  font_dirs.emplace_back((source_dir() / "packs/fonts").string());
  request.emplace("fontDirs", std::move(font_dirs));
  // Only a preview request carries a scale and a page; index 0 is the first page.
  if (parts.preview) {
    request.emplace("scale", 2.0);
    request.emplace("pageIndex", 0);
  }
  return json::write(request);
}

// The temporary stream is closed at the end of the statement, which flushes the write, so the
// reset is done before the function returns. If the file cannot be opened, the old peak stays.
void reset_peak_rss() {
  // "5" resets the peak the kernel reports as VmHWM.
  std::ofstream("/proc/self/clear_refs") << "5";
}

double peak_rss_mib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The label is six characters long; stod skips the blanks after it and stops at the unit. The
    // kernel counts in kB, so 204800 gives 200 MiB.
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
  }
  // Used only when the status file has no such line; on Linux ru_maxrss is in kilobytes too, hence
  // the same division.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace vornask::bench

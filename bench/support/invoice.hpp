// The benchmark invoice: its template and data schema (bench/invoice/), its
// params for any number of lines, and the requests of the C interface.
// Everything is deterministic: the same arguments give the same bytes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace vornask::bench {

// The project's source folder.
std::filesystem::path source_dir();

// The committed template and data schema.
std::string invoice_template();
std::string invoice_definitions();

// Params JSON with `lines` invoice lines and a closing total row.
std::string invoice_params(std::size_t lines);

// A template of at least `bytes` bytes that validates clean: a flow body of
// text items with boxes and styles.
std::string large_template(std::size_t bytes);

struct RequestParts {
  std::string template_;
  std::string definitions;
  std::string params;
  bool preview = false;
};

// The request JSON for validate, render or preview (page 1 at scale 2), with
// the project's font packs as the font directory.
std::string request_json(const RequestParts& parts);

// Peak resident memory of this process, in MiB: since the last
// `reset_peak_rss` where the kernel allows resetting it, else since start.
void reset_peak_rss();
double peak_rss_mib();

}  // namespace vornask::bench

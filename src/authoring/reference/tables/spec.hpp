// The tables spec: one YAML mapping from table id to the declaration of a
// generated reference table (its page, what its rows stand for, columns,
// rows, and what the audit holds it to).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/yaml/error.hpp"

namespace vornask::authoring::reference::tables::spec {

// Where a column's cells come from: the row's label or keys, the severity of
// the row's diagnostic code, or the text the row authors.
enum class Cell : std::uint8_t { key, severity, authored };
// What the rows' keys are: keys of the reference catalog or diagnostic codes.
enum class Source : std::uint8_t { catalog, diagnostics };
// How completely the rows must cover the node's keys.
enum class Coverage : std::uint8_t { full, subset, none };

inline constexpr std::array<std::string_view, 3> cell_words{"key", "severity", "authored"};
inline constexpr std::array<std::string_view, 2> source_words{"catalog", "diagnostics"};
inline constexpr std::array<std::string_view, 3> coverage_words{"full", "subset", "none"};

struct Column {
  std::string header;  // also the key under which rows author its cells
  Cell from = Cell::authored;

  friend bool operator==(const Column&, const Column&) = default;
};

struct Row {
  std::vector<std::string> keys;  // the first one names the row in messages
  std::optional<std::string> label;
  std::map<std::string, std::string> cells;  // by column header
  std::optional<std::string> reason;

  // The first key, or the empty text for a row without keys.
  std::string_view name() const { return keys.empty() ? std::string_view() : std::string_view(keys.front()); }

  friend bool operator==(const Row&, const Row&) = default;
};

struct Table {
  std::string page;
  Source source = Source::catalog;
  std::optional<std::string> node;
  std::vector<Column> columns;
  std::vector<Row> rows;
  Coverage coverage = Coverage::full;
  std::optional<std::string> subset;
  std::map<std::string, std::string> omitted;  // key to the reason

  friend bool operator==(const Table&, const Table&) = default;
};

// Table id to table, ids in byte order.
using Tables = std::map<std::string, Table>;

// The spec text read whole; the first failure of the YAML layer ends it
// (unknown, repeated or missing keys, unknown words, wrong kinds, a text
// that is empty, not YAML or of several documents).
platform::yaml::Result<Tables> parse(std::string_view text);

}  // namespace vornask::authoring::reference::tables::spec

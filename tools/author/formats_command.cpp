/*
 * Turns the command's flags, an optional template and a locale pack into one JSON object on
 * stdout, listing format types with their variants, the outcome of each pattern probe, and the
 * locale's facts. Control runs in one direction: parse the flags, check the number of probes, read
 * the template, settle the locale, load its pack, then build and print. Each failing step returns
 * through the refusal helper before anything goes to stdout, so a refused run leaves no partial
 * JSON there.
 */
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "authoring/formats/facts.hpp"
#include "authoring/formats/format_catalog.hpp"
#include "commands.hpp"
#include "platform/json/indented.hpp"
#include "pipeline/fs.hpp"
#include "pipeline/locale.hpp"
#include "io.hpp"
#include "parse/parse.hpp"

namespace vornask::author {

namespace {

namespace fmt = authoring::formats;
namespace json = platform::json;
using platform::json::IndentedWriter;

constexpr std::string_view formats_usage =
    "usage: vornask-author formats [--template FILE] [--lang ID] [--locale-dir DIR]... "
    "[--probe date:PATTERN | datetime:PATTERN]...";

// These words are part of the JSON output, so changing one changes what consumers read. The switch
// has no default, which lets a compiler warn about an unhandled enumerator; the return after it
// covers a value outside the three cases.
std::string_view origin_word(fmt::FormatOrigin origin) {
  switch (origin) {
    case fmt::FormatOrigin::Builtin: return "builtin";
    case fmt::FormatOrigin::LocalePack: return "localePack";
    case fmt::FormatOrigin::Registry: return "registry";
  }
  return "builtin";
}

std::string_view outcome_word(fmt::ProbeOutcome outcome) {
  switch (outcome) {
    case fmt::ProbeOutcome::PatternTooLong: return "patternTooLong";
    case fmt::ProbeOutcome::Skipped: return "skipped";
    case fmt::ProbeOutcome::Answered: return "answered";
  }
  return "answered";
}

void member(IndentedWriter& w, std::string_view key, const json::Value& value) {
  w.key(key);
  w.value(value);
}

void texts(IndentedWriter& w, std::string_view key, const std::vector<std::string>& items) {
  w.key(key);
  w.begin_array();
  for (const auto& item : items) w.value(json::Value(item));
  w.end_array();
}

// The writer is driven strictly in order: a key comes before its value, and each begin needs its
// matching end. Types, variants and probes keep the order they have in the catalog.
std::string catalog_json(const fmt::FormatCatalog& catalog, const fmt::LocaleFacts& facts) {
  IndentedWriter w;
  w.begin_object();
  w.key("types");
  w.begin_array();
  for (const auto& entry : catalog.types) {
    w.begin_object();
    member(w, "type", json::Value(entry.type_name));
    member(w, "defaultOnly", json::Value(entry.default_only));
    w.key("variants");
    w.begin_array();
    for (const auto& variant : entry.variants) {
      w.begin_object();
      member(w, "name", json::Value(variant.name));
      member(w, "origin", json::Value(origin_word(variant.origin)));
      texts(w, "examples", variant.examples);
      member(w, "dropsTime", json::Value(variant.drops_time));
      w.end_object();
    }
    w.end_array();
    w.end_object();
  }
  w.end_array();
  w.key("probes");
  w.begin_array();
  for (const auto& probe : catalog.probes) {
    w.begin_object();
    member(w, "text", json::Value(probe.text));
    // An absent warning leaves the key out instead of writing null, so readers must test for its
    // presence; currency below works the same way.
    if (probe.warning) member(w, "warning", json::Value(*probe.warning));
    member(w, "outcome", json::Value(outcome_word(probe.outcome)));
    w.end_object();
  }
  w.end_array();
  w.key("facts");
  w.begin_object();
  member(w, "locale", json::Value(facts.locale));
  member(w, "date", json::Value(facts.date));
  member(w, "number", json::Value(facts.number));
  if (facts.currency) member(w, "currency", json::Value(*facts.currency));
  member(w, "money", json::Value(facts.money));
  w.end_object();
  w.end_object();
  return w.take() + "\n";
}

}  // namespace

int formats(Args args, const Streams& io) {
  std::optional<fs::path> template_path;
  std::optional<std::string> lang;
  pipeline::Dirs locale_dirs;
  std::vector<fmt::pattern::PatternProbe> probes;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view flag = args[i];
    // Every flag takes a value, so a flag in last place is refused before its name is looked at.
    // The value is taken as it stands: `--lang --probe` sets the language to "--probe".
    if (i + 1 == args.size()) return io.refuse(formats_usage);
    const std::string_view value = args[++i];
    if (flag == "--template") {
      // A repeated --template or --lang replaces the earlier value, while --locale-dir and --probe
      // accumulate in argument order.
      template_path = fs::path(value);
    } else if (flag == "--lang") {
      lang = std::string(value);
    } else if (flag == "--locale-dir") {
      locale_dirs.emplace_back(value);
    } else if (flag == "--probe") {
      // Only the first colon separates, so a pattern may hold more: "datetime:HH:mm" gives type
      // "datetime" and pattern "HH:mm".
      const auto colon = value.find(':');
      if (colon == std::string_view::npos) return io.refuse(formats_usage);
      const std::string_view type = value.substr(0, colon);
      const auto probe_type = fmt::pattern::ProbeType::from_name(type);
      if (!probe_type) {
        return io.refuse(fmt::pattern::ProbeError{fmt::pattern::ProbeError::Kind::NoPatternForm,
                                                      std::string(type), 0}
                             .text());
      }
      probes.push_back({std::string(value.substr(colon + 1)), *probe_type});
    } else {
      return io.refuse(formats_usage);
    }
  }
  // Checked after the loop so that the message can carry the full number of probes given, and
  // before any file is read.
  if (probes.size() > fmt::pattern::max_probes) {
    return io.refuse(
        fmt::pattern::ProbeError{fmt::pattern::ProbeError::Kind::TooManyProbes, {}, probes.size()}.text());
  }

  std::optional<model::Template> tmpl;
  if (template_path) {
    auto text = read_input(*template_path);
    if (!text) return io.refuse(text.error());
    auto parsed = parse::parse_template_checked(*text);
    if (!parsed) return io.refuse(quoted(*template_path) + ": " + parsed.error().to_string());
    tmpl = std::move(*parsed);
  }
  const std::string id = pipeline::resolve_locale_id(lang, tmpl ? tmpl->defaults.locale : std::nullopt);
  auto pack = pipeline::load_locale_pack(id, pipeline::resolve_locale_dir(locale_dirs));
  if (!pack) return io.refuse(pack.error().message());

  // Points into tmpl, which must stay alive and unmoved through both calls below; null means no
  // template was given.
  const model::Template* t = tmpl ? &*tmpl : nullptr;
  const auto catalog = fmt::format_catalog(t, *pack, probes);
  io.out << catalog_json(catalog, fmt::facts::locale_facts(t, *pack));
  return clean;
}

}  // namespace vornask::author

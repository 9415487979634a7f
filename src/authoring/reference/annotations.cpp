/*
 * Turns the catalog's $defs into dotted node paths and checks an annotation map against them.
 * listing is the single source of paths: nodes hands them to audit, and descriptions uses them to
 * key the catalog's own texts. It splits a oneOf with branches and anonymous, which both rest on
 * discriminator. Schemas are passed around as borrowed pointers, so the catalog must outlive what
 * listing, branches and anonymous return.
 */
#include "authoring/reference/annotations.hpp"

#include <set>

#include "authoring/reference/closed.hpp"
#include "authoring/reference/text.hpp"
#include "platform/yaml/yaml.hpp"

namespace vornask::authoring::reference::annotations {

namespace {

namespace yaml = platform::yaml;

using Kind = Problem::Kind;

// The default of a missing `properties` member, built once on first use and
// only read afterwards.
const json::Object& empty_object() {
  static const json::Object empty;
  return empty;
}

// A properties member that is absent or not an object reads as empty, so callers can loop over the
// result without a check.
const json::Object& properties_of(const json::Value& schema) {
  const auto* properties = as_object(member(schema, "properties"));
  return properties != nullptr ? *properties : empty_object();
}

const json::Array* one_of(const json::Value& def) { return as_array(member(def, "oneOf")); }

struct Node {
  std::string path;
  const json::Value* schema;
};

// A def Shape with a key w and a branch tagged circle that holds r gives Shape, Shape.w,
// Shape.circle, Shape.circle.type and Shape.circle.r, since the type key that carries the tag is a
// node as well.
std::vector<Node> listing(const json::Value& catalog) {
  std::vector<Node> out;
  const auto* defs = as_object(member(catalog, "$defs"));
  if (defs == nullptr) return out;
  for (const auto& [name, def] : *defs) {
    out.push_back({name, &def});
    for (const auto& [key, schema] : properties_of(def)) out.push_back({name + "." + key, &schema});
    for (const auto& [tag, branch] : branches(def)) {
      const std::string prefix = name + "." + tag;
      out.push_back({prefix, branch});
      for (const auto& [key, schema] : properties_of(*branch)) out.push_back({prefix + "." + key, &schema});
    }
    // Keys of unnamed branches sit directly under the def, so two such branches sharing a key
    // yield one path twice, which audit reports as Ambiguous.
    for (const auto* branch : anonymous(def)) {
      for (const auto& [key, schema] : properties_of(*branch)) out.push_back({name + "." + key, &schema});
    }
  }
  return out;
}

}  // namespace

std::string Problem::text() const {
  const std::string name = "`" + path + "`";
  switch (kind) {
    case Kind::Missing: return name + " has no annotation";
    case Kind::Unattached: return "annotation " + name + " names no node in the catalog";
    case Kind::Ambiguous: return name + " addresses more than one key in the catalog";
    case Kind::Blank: return name + " is annotated with blank text";
    case Kind::Stub: return name + " is annotated with " + std::to_string(count) + " chars \u2014 a stub";
    case Kind::UnnamedValue: return name + " accepts `" + value + "` and its annotation never names it";
  }
  return name;
}

yaml::Result<Annotations> parse(std::string_view text) {
  auto doc = yaml::parse(text);
  if (!doc) return yaml::fail(std::move(doc.error()));
  // An untagged null root gets its own message before the map reader runs; a tagged null goes on
  // to that reader.
  if (doc->root().kind() == yaml::Kind::Null && !doc->root().tagged()) {
    return yaml::fail("the annotations are empty; expected a map of node paths to texts");
  }
  return yaml::read_stream(*doc, yaml::map(yaml::text));
}

std::optional<std::string> discriminator(const json::Value& branch) {
  // The variable steps from properties to properties.type; a missing step, or a const that is not
  // text, ends in no tag.
  const auto* type = member(branch, "properties");
  type = type != nullptr ? member(*type, "type") : nullptr;
  const auto* tag = type != nullptr ? as_string(member(*type, "const")) : nullptr;
  if (tag == nullptr) return std::nullopt;
  return *tag;
}

std::vector<std::pair<std::string, const json::Value*>> branches(const json::Value& def) {
  std::vector<std::pair<std::string, const json::Value*>> out;
  if (const auto* list = one_of(def)) {
    for (const auto& branch : *list) {
      if (auto tag = discriminator(branch)) out.emplace_back(std::move(*tag), &branch);
    }
  }
  return out;
}

std::vector<const json::Value*> anonymous(const json::Value& def) {
  std::vector<const json::Value*> out;
  if (const auto* list = one_of(def)) {
    for (const auto& branch : *list) {
      // A branch without properties, such as a plain enum, is in neither this list nor the one
      // from branches.
      if (member(branch, "properties") != nullptr && !discriminator(branch)) out.push_back(&branch);
    }
  }
  return out;
}

AnonymousCount anonymous_branches(const json::Value& catalog) {
  AnonymousCount count;
  if (const auto* defs = as_object(member(catalog, "$defs"))) {
    for (const auto& [name, def] : *defs) {
      for (const auto* branch : anonymous(def)) {
        ++count.branches;
        // Counted per branch: a key held by two branches counts twice.
        count.keys += properties_of(*branch).size();
      }
    }
  }
  return count;
}

std::vector<std::string> nodes(const json::Value& catalog) {
  std::vector<std::string> out;
  for (auto& node : listing(catalog)) out.push_back(std::move(node.path));
  return out;
}

std::vector<Problem> audit(const json::Value& catalog, const Annotations& annotations) {
  std::vector<Problem> problems;
  std::set<std::string> seen;
  for (const auto& path : nodes(catalog)) {
    // A repeated path gets only Ambiguous here, because its annotation was already judged at the
    // first meeting.
    if (!seen.insert(path).second) {
      problems.push_back({Kind::Ambiguous, path, 0, {}});
      continue;
    }
    const auto it = annotations.find(path);
    if (it == annotations.end()) {
      problems.push_back({Kind::Missing, path, 0, {}});
      continue;
    }
    // Length is taken after trimming: 23 characters make a Stub with count 23, while 24 pass.
    const std::string_view text = trim_white_space(it->second);
    const std::size_t chars = char_count(text);
    if (chars == 0) {
      problems.push_back({Kind::Blank, path, 0, {}});
    } else if (chars < min_annotation_chars) {
      problems.push_back({Kind::Stub, path, chars, {}});
    }
  }
  for (const auto& [path, text] : annotations) {
    if (!seen.contains(path)) problems.push_back({Kind::Unattached, path, 0, {}});
  }
  if (const auto* defs = as_object(member(catalog, "$defs"))) {
    for (const auto& [name, def] : *defs) {
      const auto values = closed::literal_values(def);
      const auto it = annotations.find(name);
      // A def without an annotation was already reported as Missing, so its values are not
      // reported as well.
      if (!values || it == annotations.end()) continue;
      for (const auto& value : *values) {
        // The value must stand alone between backquotes; the bare word in the text does not count.
        if (it->second.find("`" + value + "`") == std::string::npos) {
          problems.push_back({Kind::UnnamedValue, name, 0, value});
        }
      }
    }
  }
  return problems;
}

Annotations descriptions(const json::Value& catalog) {
  Annotations out;
  for (const auto& node : listing(catalog)) {
    if (const auto* text = as_string(member(*node.schema, "description"))) out.emplace(node.path, *text);
  }
  return out;
}

}  // namespace vornask::authoring::reference::annotations

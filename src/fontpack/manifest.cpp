/*
 * Reads a font pack manifest from YAML, writes it back, and turns its faces into the records the
 * font store takes. Two record tables tie the keys to the members; from_yaml checks the size of
 * the text and then lets the tables drive the parse. to_yaml does not use the tables but spells
 * out the same keys by hand, so a key added or renamed in one place has to be changed in the
 * other. face_specs fills in the defaults through variant and joins each file name to the pack
 * directory.
 */
#include "fontpack/manifest.hpp"

#include "fontpack/pack_file.hpp"
#include "platform/yaml/write.hpp"
#include "platform/yaml/yaml.hpp"

namespace vornask::fontpack {

namespace {

namespace yaml = platform::yaml;
using yaml::text_value;

constexpr auto weight_keyword = yaml::Keywords<FontWeight, 2>{style::font_weight_keywords};
constexpr auto style_keyword = yaml::Keywords<FontStyle, 2>{style::font_style_keywords};

constexpr auto face_decl = yaml::record<FontFaceDecl>(
    "FontFaceDecl", yaml::required("id", &FontFaceDecl::id, text_value),
    yaml::required("file", &FontFaceDecl::file, text_value),
    yaml::required("sha256", &FontFaceDecl::sha256, text_value), yaml::optional("url", &FontFaceDecl::url, yaml::text),
    yaml::optional("family", &FontFaceDecl::family, yaml::text),
    yaml::optional("weight", &FontFaceDecl::weight, weight_keyword),
    yaml::optional("style", &FontFaceDecl::style, style_keyword));

constexpr auto manifest = yaml::record<PackManifest>(
    "PackManifest", yaml::required("version", &PackManifest::version, yaml::u32),
    yaml::required("license", &PackManifest::license, text_value),
    yaml::defaulted("redistributable", &PackManifest::redistributable, yaml::boolean),
    yaml::defaulted("embeddingAttested", &PackManifest::embedding_attested, yaml::boolean),
    yaml::required("faces", &PackManifest::faces, yaml::list(face_decl)));

void append_key(std::string& out, std::string_view indent, std::string_view key) {
  out += indent;
  out += key;
  out += ": ";
}

void append_text(std::string& out, std::string_view indent, std::string_view key, std::string_view value) {
  append_key(out, indent, key);
  platform::yaml::append_quoted(out, value);
  out += '\n';
}

}  // namespace

std::tuple<std::string, FontWeight, FontStyle> FontFaceDecl::variant() const {
  return {family.value_or(id), weight.value_or(FontWeight::normal), style.value_or(FontStyle::normal)};
}

yaml::Result<PackManifest> PackManifest::from_yaml(std::string_view text) {
  // Tested before the parser sees the text: 16,777,216 bytes still pass, one more is refused.
  if (text.size() > pack_input_cap) {
    return yaml::fail(over_cap_message(text.size()));
  }
  return yaml::from_text(text, manifest);
}

std::string PackManifest::to_yaml() const {
  std::string out;
  append_key(out, "", "version");
  out += std::to_string(version);
  out += '\n';
  append_text(out, "", "license", license);
  if (redistributable) {
    out += "redistributable: true\n";
  }
  if (embedding_attested) {
    out += "embeddingAttested: true\n";
  }
  // A bare "faces:" would read as null in YAML, and the key is required, so an empty list is
  // written out as "[]".
  out += faces.empty() ? "faces: []\n" : "faces:\n";
  for (const FontFaceDecl& face : faces) {
    // The dash opens the list item; its prefix is four characters wide, so the keys below,
    // indented by four spaces, fall into the same mapping.
    append_text(out, "  - ", "id", face.id);
    append_text(out, "    ", "file", face.file);
    append_text(out, "    ", "sha256", face.sha256);
    if (face.url) {
      append_text(out, "    ", "url", *face.url);
    }
    if (face.family) {
      append_text(out, "    ", "family", *face.family);
    }
    if (face.weight) {
      append_key(out, "    ", "weight");
      out += style::keyword(*face.weight);
      out += '\n';
    }
    if (face.style) {
      append_key(out, "    ", "style");
      out += style::keyword(*face.style);
      out += '\n';
    }
  }
  return out;
}

std::vector<FaceSpec> PackManifest::face_specs(std::string_view pack_id, const std::filesystem::path& pack_dir) const {
  std::vector<FaceSpec> specs;
  specs.reserve(faces.size());
  for (const FontFaceDecl& face : faces) {
    auto [family, weight, style] = face.variant();
    // operator/ drops pack_dir when face.file is absolute, so resolve_face_specs_with passes each
    // file name through confine before it asks for the specs.
    specs.push_back({face.id, std::move(family), weight, style, pack_dir / face.file, face.sha256, face.url,
                     std::string(pack_id), embedding_attested});
  }
  return specs;
}

}  // namespace vornask::fontpack

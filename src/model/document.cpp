/*
 * Turns a YAML node into a DocumentMeta: the constexpr table pairs each key with the field it
 * fills and the reader for its value, and read_document_meta exposes that table, which is local to
 * here.
 */
#include "model/document.hpp"

#include "model/read_fields.hpp"
#include "model/readers.hpp"

namespace vornask::model {
namespace {

namespace yaml = platform::yaml;

constexpr auto document_record = yaml::record<DocumentMeta>(
    "DocumentMeta", yaml::optional("title", &DocumentMeta::title, yaml::text),
    yaml::optional("description", &DocumentMeta::description, yaml::text),
    yaml::defaulted("keywords", &DocumentMeta::keywords, text_list),
    yaml::optional("language", &DocumentMeta::language, yaml::text),
    yaml::defaulted("authors", &DocumentMeta::authors, text_list));

}  // namespace

yaml::Result<DocumentMeta> read_document_meta(yaml::Input in) { return document_record(in); }

}  // namespace vornask::model

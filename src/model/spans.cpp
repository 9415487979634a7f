/*
 * Reads rich text spans, ruby pairs and links, each by running its constant field table on the
 * input.
 */
#include "model/spans.hpp"

#include "model/read_fields.hpp"
#include "model/link.hpp"
#include "model/ruby.hpp"
#include "model/readers.hpp"

namespace vornask::model {
namespace {

namespace yaml = platform::yaml;

// `text<Span>()` is a field helper shared between records, unlike `yaml::text` below, which reads
// a string value.
constexpr auto span_record = yaml::record<Span>("Span", text<Span>(), data<Span>(),
                                                style_names<Span>(), style<Span>(),
                                                link<Span>());

// Both strings are required, so a pair missing either one fails instead of arriving with an empty
// base or reading.
constexpr auto ruby_record = yaml::record<RubyPair>("RubyPair", yaml::required("base", &RubyPair::base, yaml::text),
                                                    yaml::required("text", &RubyPair::text, yaml::text));

constexpr auto link_record = yaml::record<Link>("Link", yaml::required("url", &Link::url, yaml::text));

}  // namespace

yaml::Result<Span> read_span(yaml::Input in) { return span_record(in); }
yaml::Result<RubyPair> read_ruby_pair(yaml::Input in) { return ruby_record(in); }
yaml::Result<Link> read_link(yaml::Input in) { return link_record(in); }

}  // namespace vornask::model

/*
 * Reads the small parts of inline text, namely spans, ruby pairs and links, each through a record
 * built at compile time. The code sits in the parent namespace so that it can define readers
 * declared in three sibling namespaces by their qualified names.
 */
#include "core/model/spans.hpp"

#include "core/model/fields.hpp"
#include "core/model/link.hpp"
#include "core/model/ruby.hpp"

namespace vornask::core::template_ {
namespace {

namespace yaml = platform::yaml;
using link::Link;
using ruby::RubyPair;
using spans::Span;

// No `id` or `visible` here: a span is a part of a text item, not an item itself.
constexpr auto span_record = yaml::record<Span>("Span", fields::text<Span>(), fields::data<Span>(),
                                                fields::style_names<Span>(), fields::style<Span>(),
                                                fields::link<Span>());

// Both halves are required, so a pair with only one of them fails to read.
constexpr auto ruby_record = yaml::record<RubyPair>("RubyPair", yaml::required("base", &RubyPair::base, yaml::text),
                                                    yaml::required("text", &RubyPair::text, yaml::text));

constexpr auto link_record = yaml::record<Link>("Link", yaml::required("url", &Link::url, yaml::text));

}  // namespace

yaml::Result<Span> spans::read_span(yaml::Input in) { return span_record(in); }
yaml::Result<RubyPair> ruby::read_ruby_pair(yaml::Input in) { return ruby_record(in); }
yaml::Result<Link> link::read_link(yaml::Input in) { return link_record(in); }
// Null gives none, but a link that is written must still have its `url`.
yaml::Result<std::optional<Link>> link::read_option_link(yaml::Input in) { return yaml::option(link_record)(in); }

}  // namespace vornask::core::template_

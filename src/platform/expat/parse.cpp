/*
 * Feeds a document to expat in pieces and passes namespace-split element events to a Handler. All
 * callbacks share one State, reached through expat's user data pointer, which also records why the
 * parse was stopped. A reason from the handler or from the entity check goes through State::stop,
 * and the loop in parse then reports it with its position. Faults found by expat itself take the
 * same exit with expat's own message.
 */
#include "platform/expat/parse.hpp"

// The system library is built with DTD support; this declares its guards.
#define XML_DTD
#include <expat.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vornask::platform::expat {
namespace {

constexpr char separator = '|';
constexpr std::size_t chunk = std::size_t{1} << 20;

Name split(const XML_Char* qualified) {
  // Expat joins the namespace and local name with the separator: "urn:a|b" splits into "urn:a" and
  // "b", and a name without a bar has no namespace.
  const std::string_view s(qualified);
  const auto bar = s.find(separator);
  if (bar == std::string_view::npos) return {{}, s};
  return {s.substr(0, bar), s.substr(bar + 1)};
}

struct ParserFree {
  void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};

struct State {
  XML_Parser parser;
  Handler& handler;
  std::optional<std::string> stopped;  // our reason, when a handler or a check stopped the parse
  std::vector<Attribute> attributes;

  void stop(std::string reason) {
    // The first reason wins. XML_FALSE makes the stop final, not a pause that could be resumed.
    if (stopped) return;
    stopped = std::move(reason);
    XML_StopParser(parser, XML_FALSE);
  }
};

void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** atts) {
  auto& st = *static_cast<State*>(data);
  // Expat may still deliver a few callbacks after XML_StopParser, so each element callback checks
  // this before it reaches the handler.
  if (st.stopped) return;
  st.attributes.clear();
  // atts alternates names and values and ends with a null. The views point into expat's memory, so
  // a handler must copy what it wants to keep beyond the call.
  for (const XML_Char** a = atts; a[0] != nullptr; a += 2) st.attributes.push_back({split(a[0]), a[1]});
  if (auto reason = st.handler.start_element(split(name), st.attributes)) st.stop(std::move(*reason));
}

void XMLCALL on_end(void* data, const XML_Char* name) {
  auto& st = *static_cast<State*>(data);
  if (!st.stopped) st.handler.end_element(split(name));
}

void XMLCALL on_entity(void* data, const XML_Char* name, int is_parameter, const XML_Char* value, int value_length,
                       const XML_Char*, const XML_Char* system_id, const XML_Char*, const XML_Char*) {
  auto& st = *static_cast<State*>(data);
  const std::string quoted = "`" + std::string(name) + "`";
  if (is_parameter != 0) {
    st.stop("the document declares the parameter entity " + quoted + ", which is not supported");
  } else if (value == nullptr || system_id != nullptr) {
    st.stop("the document declares the external entity " + quoted + ", which is never loaded");
  } else if (std::string_view(value, static_cast<std::size_t>(value_length)).find_first_of("&%") !=
             std::string_view::npos) {
    st.stop("the entity " + quoted + " refers to other entities, which is not supported");
  }
}

}  // namespace

std::expected<void, Error> parse(std::span<const std::uint8_t> document, Handler& handler) {
  const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreateNS(nullptr, separator));
  if (!parser) throw std::runtime_error("expat parser could not be created");
  XML_Parser p = parser.get();
  State st{p, handler, std::nullopt, {}};
  // Expat keeps only the address, so st must stay in place until the loop is done.
  XML_SetUserData(p, &st);
  XML_SetElementHandler(p, on_start, on_end);
  XML_SetEntityDeclHandler(p, on_entity);
  XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);
  // The guard acts only once 65,536 bytes have been processed; after that, growth beyond 16 times
  // the direct input fails the parse.
  XML_SetBillionLaughsAttackProtectionActivationThreshold(p, 1 << 16);
  XML_SetBillionLaughsAttackProtectionMaximumAmplification(p, 16.0f);

  std::size_t pos = 0;
  // The body runs once even for an empty document, so expat gets its final call and reports the
  // missing root element. Pieces of at most 1 MiB keep n within int.
  do {
    const std::size_t n = std::min(chunk, document.size() - pos);
    const bool last = pos + n == document.size();
    const auto status =
        XML_Parse(p, reinterpret_cast<const char*>(document.data() + pos), static_cast<int>(n), last ? 1 : 0);
    pos += n;
    if (status != XML_STATUS_OK || st.stopped) {
      // Our own reason comes first, because after a stop expat would only say that parsing was
      // aborted. Its columns count from 0, hence the + 1.
      Error error{st.stopped ? *st.stopped : XML_ErrorString(XML_GetErrorCode(p)), XML_GetCurrentLineNumber(p),
                  XML_GetCurrentColumnNumber(p) + 1};
      return std::unexpected(std::move(error));
    }
  } while (pos < document.size());
  return {};
}

}  // namespace vornask::platform::expat

/*
 * Writes the error record as JSON and cuts message text down to `message_clip` characters.
 */
#include "capi/wire.hpp"

#include "diagnostics/echo.hpp"
#include "platform/json/json.hpp"

namespace vornask::capi {

std::string clip(std::string_view text) { return diagnostics::sanitize(text, message_clip); }

std::string error_record(std::string_view kind, std::string_view message, std::string_view step) {
  platform::json::Object record;
  record.emplace("step", step);
  record.emplace("kind", kind);
  // Only the message is clipped; step and kind go in as given.
  record.emplace("message", clip(message));
  return platform::json::write(platform::json::Value(std::move(record)));
}

}  // namespace vornask::capi

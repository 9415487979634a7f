#pragma once
// Loading one image source into an asset: classify it, read or decode its
// bytes, sniff the format, check its size against the policy before any
// pixel is decoded, then validate the data with one full decode (raster) or
// turn it into paths (SVG). Failures and SVG warnings become diagnostics.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "diagnostics/diagnostic.hpp"
#include "image/asset.hpp"
#include "image/files.hpp"

namespace vornask::image {

// Who wrote the source: a template's is part of the document (its failures
// are errors), a params value is data (its failures are warnings).
enum class Origin : std::uint8_t { template_, params };

class Loader {
 public:
  // `files` is null when no assets directory is configured.
  Loader(const AssetPolicy& policy, const Files* files) : policy_(policy), files_(files) {}

  // The asset, or null after the diagnostics saying why were appended to
  // `out`. A file is read and checked once, whatever path names it; later
  // loads of it repeat its failure but not its warnings.
  std::shared_ptr<const Asset> load(std::string_view source, Origin origin, diagnostics::Diagnostics& out);

 private:
  // What a load came to, independent of who asked.
  struct Outcome {
    std::shared_ptr<const Asset> asset;
    // A failure (no asset): a code with its one argument, or when `code` is
    // empty the invalid-image code that the origin picks, whose detail is
    // "image `{label}`" followed by `why` (`why` alone without a label).
    std::optional<diagnostics::DiagnosticCode> code;
    std::string arg_name, arg;
    std::string label, why;
    std::vector<std::string> warnings;  // svg_unsupported details

    static Outcome refused(diagnostics::DiagnosticCode code, std::string name, std::string arg) {
      return {nullptr, code, std::move(name), std::move(arg), {}, {}, {}};
    }
    static Outcome invalid(std::string label, std::string why) {
      return {nullptr, std::nullopt, {}, {}, std::move(label), std::move(why), {}};
    }
    static Outcome loaded(Asset asset, std::vector<std::string> warnings = {}) {
      return {std::make_shared<const Asset>(std::move(asset)), std::nullopt, {}, {}, {}, {}, std::move(warnings)};
    }
  };

  Outcome load_uncached(std::string_view source);
  Outcome from_bytes(const Bytes& bytes, const std::string& label);
  Outcome load_file(std::string_view path);

  const AssetPolicy& policy_;
  const Files* files_;
  std::map<std::string, Outcome, std::less<>> files_seen_;  // by file identity
};

}  // namespace vornask::image

// The request of the document operations (validate, render, preview): one
// JSON object (or array) of twelve keys, read into `Request`.
#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/asset.hpp"
#include "pipeline/outcome.hpp"

namespace vornask::pipeline {

// Fields are named as the request's keys.
struct Request {
  static constexpr std::size_t list_cap = 256;
  static constexpr double scale_max = 10.0;

  std::string template_;
  std::optional<std::string> definitions;
  std::optional<std::string> params;
  std::optional<std::string> lang;
  std::vector<std::filesystem::path> fontDirs;
  std::vector<std::filesystem::path> localeDirs;
  std::optional<std::filesystem::path> assetsDir;
  std::optional<std::string> assetMode;
  std::vector<std::string> allowDynamicImage;
  std::vector<std::string> denyDynamicImage;
  std::optional<double> scale;
  std::optional<std::size_t> pageIndex;

  // Reads a request text (already known to be UTF-8).
  static std::expected<Request, InvalidRequest> parse(std::string_view text);

  std::expected<std::string_view, InvalidRequest> require_params() const;
  std::vector<std::filesystem::path> font_dirs() const;
  std::vector<std::filesystem::path> locale_dirs() const;
  std::expected<image::AssetPolicy, InvalidRequest> asset_policy() const;
};

}  // namespace vornask::pipeline
